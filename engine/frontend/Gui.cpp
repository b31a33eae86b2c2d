/*
 * Keeps an immediate-mode GUI in which widgets are calls, not objects. RunPass, hooked into the
 * player's GUI phase, resets the per-pass counters and runs the handlers; their calls read this
 * frame's pointer events and append pixel-space commands through Record. Everything sits in one
 * shared State. Presses, focus and drags are remembered between passes by call order, so handlers
 * need to issue the same widgets in the same order from pass to pass.
 */
#include "engine/frontend/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
struct Handler {
    Gui::HandlerId id;
    std::function<void()> fn;
};

struct State {
    std::vector<Handler> handlers;
    Gui::HandlerId nextId = 1;
    std::vector<Gui::Command> commands;
    bool inPass = false;
    Vector2 scale{1, 1};
    int buttonIndex = 0;
    std::vector<bool> downClaimed;  // per pointer event of this frame
    // The button a press began on, by its call order in the pass and its place.
    int hotIndex = -1;
    Rect hotRect;
    Player* hookedPlayer = nullptr;
    int focusIndex = -1;  // the focused text field, by its call order among text fields
    int fieldIndex = 0;
    struct View {
        Vector2 offset;  // GUI units added to rects inside
        Rect clip;       // pixels
        Vector2 scroll;
        Vector2 maxScroll;
    };
    std::vector<View> views;
    int dragView = -1;  // the scroll view a press began in, by its call order
    int viewIndex = 0;
    Vector2 dragLast;
};
// The id counter, the scale and the claims outlive a player.
State& S() {
    static PerRun<State> s{[] { return State{}; }, [](State& st) {
                               st.handlers.clear();
                               st.commands.clear();
                               st.inPass = false;
                               st.hotIndex = -1;
                               st.focusIndex = -1;
                               st.dragView = -1;
                               st.views.clear();
                               // Forgetting the player lets EnsureHooked hook the next one even if
                               // it is created at the same address.
                               st.hookedPlayer = nullptr;
                           }};
    return *s;
}

// Adds the pass hook once per player. With no current player it does nothing, and a later
// AddHandler or RunPass tries again.
void EnsureHooked() {
    State& s = S();
    Player* player = Player::Current();
    if (player && s.hookedPlayer != player) {
        s.hookedPlayer = player;
        player->AddHook(FramePhase::Gui, hook_order::kDefault, [] { Gui::RunPass(); });
    }
}

// The view offset is in GUI units, so it is added before scaling: x 10 with offset 5 and scale 2
// becomes pixel 30.
Rect ToPixels(Rect r) {
    const State& s = S();
    Vector2 m = s.scale;
    Vector2 o = s.views.empty() ? Vector2{} : s.views.back().offset;
    return {(r.x + o.x) * m.x, (r.y + o.y) * m.y, r.width * m.x, r.height * m.y};
}

void Record(Gui::Kind kind, Rect rect, std::string_view text, const GuiStyle& style, bool held = false) {
    State& s = S();
    if (!s.inPass) return;
    GuiStyle scaled = style;
    // Fonts follow the vertical scale and never drop below 1: size 15 at scale 1.5 is 22.5,
    // rounded to 23.
    scaled.fontSize = std::max(1, static_cast<int>(std::lround(style.fontSize * s.scale.y)));
    Gui::Command cmd{kind, ToPixels(rect), std::string(text), scaled, held, false, {}};
    if (!s.views.empty()) {
        cmd.clipped = true;
        cmd.clip = s.views.back().clip;
    }
    s.commands.push_back(std::move(cmd));
}

// Inside a scroll view only the visible part takes presses.
bool Visible(Vector2 pixel) {
    const State& s = S();
    return s.views.empty() || s.views.back().clip.Contains(pixel);
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that do not meet give zero size, not a negative one: spans 0 to 10 and 20 to 30 give
    // width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Drops UTF-8 continuation bytes (10xxxxxx) until the lead byte is gone too, so a two-byte letter
// such as C3 A9 leaves whole. Empty text stays empty.
void PopLastCodePoint(std::string& text) {
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Input reports pointers from the bottom-left; the GUI counts from the top-left.
Vector2 GuiPixel(Vector2 input) { return {input.x, static_cast<float>(Screen::height()) - input.y}; }
}  // namespace

GuiStyle GuiStyle::Box() { return {Color{0, 0, 0, 0.6f}, Color::white(), 15, TextAnchor::UpperCenter}; }
GuiStyle GuiStyle::Label() { return {Color::clear(), Color::white(), 15, TextAnchor::UpperLeft}; }
GuiStyle GuiStyle::Button() {
    return {Color{0.3f, 0.3f, 0.3f, 0.9f}, Color::white(), 15, TextAnchor::MiddleCenter};
}

Gui::HandlerId Gui::AddHandler(std::function<void()> onGui) {
    EnsureHooked();
    State& s = S();
    s.handlers.push_back({s.nextId, std::move(onGui)});
    return s.nextId++;
}

void Gui::RemoveHandler(HandlerId id) {
    // Only the function is cleared; RunPass erases the entry after its loop, so removing a handler
    // during a pass does not shift the indexes it is walking.
    for (auto& h : S().handlers)
        if (h.id == id) h.fn = nullptr;
}

void Gui::Box(Rect rect, std::string_view text, const GuiStyle& style) { Record(Kind::Box, rect, text, style); }

void Gui::Label(Rect rect, std::string_view text, const GuiStyle& style) { Record(Kind::Label, rect, text, style); }

// Replays the frame's events in order, so a press and release that arrive in the same frame still
// make a click.
bool Gui::Button(Rect rect, std::string_view text, const GuiStyle& style) {
    State& s = S();
    if (!s.inPass) return false;
    int index = s.buttonIndex++;
    Rect pixels = ToPixels(rect);
    const auto& events = Input::pointerEvents();
    bool clicked = false;
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerInput& e = events[i];
        if (e.pointerId != 0) continue;
        bool inside = pixels.Contains(GuiPixel(e.position)) && Visible(GuiPixel(e.position));
        // The first button called under a press claims it, so overlapping buttons do not both
        // react. The claim is indexed by event, matching the size set in RunPass.
        if (e.phase == PointerPhase::Down && inside && !s.downClaimed[i]) {
            s.downClaimed[i] = true;
            s.hotIndex = index;
            s.hotRect = pixels;
        } else if (e.phase == PointerPhase::Up && s.hotIndex == index) {
            // The rect must also match the one pressed: if the layout changed in between, the same
            // index may now be a different button.
            clicked = clicked || (inside && s.hotRect == pixels);
            s.hotIndex = -1;
        }
    }
    bool held = s.hotIndex == index && Input::GetMouseButton(0) &&
                pixels.Contains(GuiPixel(Input::mousePosition()));
    Record(Kind::Button, rect, text, style, held);
    return clicked;
}

// The field stores no text; the caller must pass the returned string back in the next pass or the
// edits are lost.
std::string Gui::TextField(Rect rect, std::string_view text, const GuiStyle& style) {
    State& s = S();
    std::string result(text);
    if (!s.inPass) return result;
    int index = s.fieldIndex++;
    Rect pixels = ToPixels(rect);
    for (const PointerInput& e : Input::pointerEvents()) {
        if (e.pointerId != 0 || e.phase != PointerPhase::Down) continue;
        Vector2 at = GuiPixel(e.position);
        if (pixels.Contains(at) && Visible(at))
            s.focusIndex = index;
        else if (s.focusIndex == index)
            s.focusIndex = -1;
    }
    bool focused = s.focusIndex == index;
    if (focused) {
        // Backspace acts on the old text before this frame's typing is added.
        if (Input::GetKeyDown(KeyCode::Backspace)) PopLastCodePoint(result);
        result += Input::inputString();
    }
    GuiStyle shown = style;
    shown.alignment = TextAnchor::MiddleLeft;
    Record(Kind::TextField, rect, result, shown, focused);
    return result;
}

Vector2 Gui::BeginScrollView(Rect position, Vector2 scroll, Rect content) {
    State& s = S();
    if (!s.inPass) return scroll;
    int index = s.viewIndex++;
    Rect pixels = ToPixels(position);
    Rect clip = s.views.empty() ? pixels : Intersect(pixels, s.views.back().clip);
    // Content 300 high in a view 100 high can scroll by 200; content that fits cannot scroll.
    Vector2 maxScroll{std::max(0.f, content.width - position.width), std::max(0.f, content.height - position.height)};
    for (const PointerInput& e : Input::pointerEvents()) {
        if (e.pointerId != 0) continue;
        Vector2 at = GuiPixel(e.position);
        if (e.phase == PointerPhase::Down && clip.Contains(at)) {
            // In nested views the inner call comes later and overwrites the outer one's claim, so
            // the inner view gets the drag.
            s.dragView = index;
            s.dragLast = at;
        } else if (e.phase == PointerPhase::Move && s.dragView == index) {
            Vector2 m = s.scale;
            // Content follows the pointer: at scale 2, moving 20 pixels up adds 10 units to
            // scroll.y. A zero scale divides by 1 instead.
            scroll.x -= (at.x - s.dragLast.x) / (m.x != 0 ? m.x : 1);
            scroll.y -= (at.y - s.dragLast.y) / (m.y != 0 ? m.y : 1);
            s.dragLast = at;
        } else if (e.phase == PointerPhase::Up && s.dragView == index) {
            s.dragView = -1;
        }
    }
    scroll.x = std::clamp(scroll.x, 0.f, maxScroll.x);
    scroll.y = std::clamp(scroll.y, 0.f, maxScroll.y);
    Vector2 base = s.views.empty() ? Vector2{} : s.views.back().offset;
    s.views.push_back({{base.x + position.x + content.x - scroll.x, base.y + position.y + content.y - scroll.y},
                       clip, scroll, maxScroll});
    return scroll;
}

void Gui::EndScrollView() {
    State& s = S();
    // The check covers an End without a Begin, and one outside a pass, where Begin pushed nothing.
    if (!s.views.empty()) s.views.pop_back();
}

Vector2 Gui::matrix() { return S().scale; }
// Rects are converted when recorded, so a new scale affects only the calls after it.
void Gui::SetMatrix(Vector2 scale) { S().scale = scale; }

const std::vector<Gui::Command>& Gui::commands() { return S().commands; }

void Gui::RunPass() {
    EnsureHooked();
    State& s = S();
    // A handler that calls RunPass returns here, before the running pass's record is cleared.
    if (s.inPass) return;
    s.commands.clear();
    s.scale = {1, 1};
    s.buttonIndex = 0;
    s.fieldIndex = 0;
    s.viewIndex = 0;
    s.views.clear();
    s.downClaimed.assign(Input::pointerEvents().size(), false);
    s.inPass = true;
    for (size_t i = 0; i < s.handlers.size(); ++i) {
        // Adding may reallocate the vector, so a copy is run. The size is read again each round,
        // so a handler added now runs in this same pass.
        auto fn = s.handlers[i].fn;  // a handler may add handlers
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            // A handler that throws a std::exception is logged, and the ones after it still run.
            Debug::LogError(std::string("Exception in GUI pass: ") + e.what());
        }
    }
    s.inPass = false;
    s.views.clear();  // a handler that did not end its view leaves no offset behind
    // A press released where no button took it ends the press.
    if (s.hotIndex >= 0 && !Input::GetMouseButton(0)) s.hotIndex = -1;
    std::erase_if(s.handlers, [](const Handler& h) { return !h.fn; });
}

}  // namespace engine
