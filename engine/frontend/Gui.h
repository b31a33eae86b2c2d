#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// How a GUI box, label or button looks.
struct GuiStyle {
    Color background = Color::clear();  // clear: no background
    Color textColor = Color::white();
    int fontSize = 15;
    TextAnchor alignment = TextAnchor::UpperLeft;

    static GuiStyle Box();     // dark translucent, text centred at the top
    static GuiStyle Label();   // no background, text at the top left
    static GuiStyle Button();  // grey, text centred
};

// Immediate-mode drawing for tools. Once a frame, in the render phase, the GUI pass runs every
// handler; handlers call Box, Label and Button, which are recorded in call order (later ones on
// top). Headless runs keep only the record; the window draws it over the canvas.
// Coordinates are GUI units from the top-left of the screen, y down, mapped to pixels by the
// matrix (a pure scale).
class Gui {
public:
    enum class Kind { Box, Label, Button, TextField };
    struct Command {
        Kind kind;
        Rect rect;  // screen pixels from the top-left, y down
        std::string text;
        GuiStyle style;  // font size already scaled by the matrix
        bool held = false;  // a button under a pointer that pressed it, or the focused text field
        bool clipped = false;  // drawn only inside clip (screen pixels), as in a scroll view
        Rect clip;
    };

    using HandlerId = uint64_t;
    static HandlerId AddHandler(std::function<void()> onGui);
    static void RemoveHandler(HandlerId id);

    // Valid inside a handler only; outside a pass they draw nothing (and buttons report no click).
    static void Box(Rect rect, std::string_view text = {}, const GuiStyle& style = GuiStyle::Box());
    static void Label(Rect rect, std::string_view text, const GuiStyle& style = GuiStyle::Label());
    // True in the frame a press that began on this button is released over it.
    static bool Button(Rect rect, std::string_view text, const GuiStyle& style = GuiStyle::Button());

    // A one-line text field; a tap focuses it, typed text and Backspace edit it. Returns the text.
    static std::string TextField(Rect rect, std::string_view text, const GuiStyle& style = GuiStyle::Box());

    // Calls between Begin and End place their rects in content coordinates, offset by the scroll
    // position and clipped to `position`. A drag inside the view scrolls it; returns the position
    // to keep for the next pass, clamped to the content.
    static Vector2 BeginScrollView(Rect position, Vector2 scroll, Rect content);
    static void EndScrollView();

    // GUI units to pixels; the pass starts at (1, 1).
    static Vector2 matrix();
    static void SetMatrix(Vector2 scale);

    // The last pass's drawing, in order.
    static const std::vector<Command>& commands();
    // Runs a pass now; the render phase calls it every frame.
    static void RunPass();
};

}  // namespace engine
