#include "engine/frontend/Gui.h"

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
};
// The id counter, the scale and the claims outlive a player.
State& S() {
    static PerRun<State> s{[] { return State{}; }, [](State& st) {
                               st.handlers.clear();
                               st.commands.clear();
                               st.inPass = false;
                               st.hotIndex = -1;
                               st.hookedPlayer = nullptr;
                           }};
    return *s;
}

void EnsureHooked() {
    State& s = S();
    Player* player = Player::Current();
    if (player && s.hookedPlayer != player) {
        s.hookedPlayer = player;
        player->AddHook(FramePhase::Gui, hook_order::kDefault, [] { Gui::RunPass(); });
    }
}

Rect ToPixels(Rect r) {
    Vector2 m = S().scale;
    return {r.x * m.x, r.y * m.y, r.width * m.x, r.height * m.y};
}

void Record(Gui::Kind kind, Rect rect, std::string_view text, const GuiStyle& style, bool held = false) {
    State& s = S();
    if (!s.inPass) return;
    GuiStyle scaled = style;
    scaled.fontSize = std::max(1, static_cast<int>(std::lround(style.fontSize * s.scale.y)));
    s.commands.push_back({kind, ToPixels(rect), std::string(text), scaled, held});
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
    for (auto& h : S().handlers)
        if (h.id == id) h.fn = nullptr;
}

void Gui::Box(Rect rect, std::string_view text, const GuiStyle& style) { Record(Kind::Box, rect, text, style); }

void Gui::Label(Rect rect, std::string_view text, const GuiStyle& style) { Record(Kind::Label, rect, text, style); }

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
        bool inside = pixels.Contains(GuiPixel(e.position));
        if (e.phase == PointerPhase::Down && inside && !s.downClaimed[i]) {
            s.downClaimed[i] = true;
            s.hotIndex = index;
            s.hotRect = pixels;
        } else if (e.phase == PointerPhase::Up && s.hotIndex == index) {
            clicked = clicked || (inside && s.hotRect == pixels);
            s.hotIndex = -1;
        }
    }
    bool held = s.hotIndex == index && Input::GetMouseButton(0) &&
                pixels.Contains(GuiPixel(Input::mousePosition()));
    Record(Kind::Button, rect, text, style, held);
    return clicked;
}

Vector2 Gui::matrix() { return S().scale; }
void Gui::SetMatrix(Vector2 scale) { S().scale = scale; }

const std::vector<Gui::Command>& Gui::commands() { return S().commands; }

void Gui::RunPass() {
    EnsureHooked();
    State& s = S();
    if (s.inPass) return;
    s.commands.clear();
    s.scale = {1, 1};
    s.buttonIndex = 0;
    s.downClaimed.assign(Input::pointerEvents().size(), false);
    s.inPass = true;
    for (size_t i = 0; i < s.handlers.size(); ++i) {
        auto fn = s.handlers[i].fn;  // a handler may add handlers
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in GUI pass: ") + e.what());
        }
    }
    s.inPass = false;
    // A press released where no button took it ends the press.
    if (s.hotIndex >= 0 && !Input::GetMouseButton(0)) s.hotIndex = -1;
    std::erase_if(s.handlers, [](const Handler& h) { return !h.fn; });
}

}  // namespace engine
