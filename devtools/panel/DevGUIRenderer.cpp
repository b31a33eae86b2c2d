/*
 * Holds the page tree, the current page and the open flag in one per-run state. Init builds the
 * tree through the registered pages, the buttons switch the current page through SetPannel, and
 * OnGUI draws that page under a scaled matrix. Opening or closing also updates whether the game
 * beneath gets the pointer.
 */
#include "devtools/panel/DevGUIRenderer.h"

#include <algorithm>

#include "devtools/panel/DevButtonBack.h"
#include "devtools/panel/DevDrawStyle.h"
#include "devtools/panel/DevLogViewer.h"
#include "devtools/panel/DevPannel.h"
#include "devtools/panel/DevUtility.h"
#include "devtools/panel/DevelopeButtonRegister.h"
#include "engine/core/Application.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/frontend/Gui.h"
#include "engine/input/Input.h"

namespace Kestrel::Develope {

namespace {
struct State {
    std::shared_ptr<DevPannel> root;
    std::shared_ptr<IDevGUIContainer> current;
    engine::Vector2 originMatrix{1, 1};
    bool isOpen = false;
};
State& S() {
    static engine::PerRun<State> s{[] { return State{}; }, [](State& st) {
                                       st = State{};
                                       // Styles belong to the run that built them, so they are
                                       // rebuilt along with the state.
                                       DevDrawStyle::built = false;
                                   }};
    return *s;
}
}  // namespace

void DevGUIRenderer::Init() {
    State& s = S();
    // The root must exist before any page's Init: DevViewMaker drops entries while it is null.
    s.root = std::make_shared<DevPannel>("Root");
    // The empty link makes this button close the panel.
    s.root->AddContent(std::make_shared<DevButtonBack>("关闭", std::weak_ptr<IDevGUIContainer>()));
    s.current = s.root;
    auto pages = DevUtility::CreateInherit();
    // Stable, so pages with equal index keep their listing order.
    std::stable_sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    // The page objects die when Init returns, while their entries live on in the tree; entry
    // callbacks must not capture the page itself.
    for (auto& page : pages) page->Init();
    s.current = s.root;
}

void DevGUIRenderer::OnGUI() {
    State& s = S();
    if (!s.isOpen || !s.current) return;
    DevDrawStyle::EnsureBuilt();
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Drawn before the matrix is scaled, because w and h are in screen pixels.
    engine::Gui::Box({0, 0, w, h});
    SetMatrix();
    // The copy keeps the page alive while it draws, as a click inside may replace s.current.
    auto page = s.current;
    page->OnGUI({0, 0, w, h});
    BackMatrix();
}

void DevGUIRenderer::SetPannel(std::shared_ptr<IDevGUIContainer> pannel) {
    if (pannel) S().current = std::move(pannel);
}

void DevGUIRenderer::ToggleVisible(bool visible) {
    S().isOpen = visible;
    RefreshPointerBlock();
}

void DevGUIRenderer::RefreshPointerBlock() {
    // The open panel or viewer owns the pointer: nothing of the game beneath reacts to it.
    engine::Input::SetGamePointersBlocked(S().isOpen || DevLogViewer::IsShown());
}

engine::Vector2 DevGUIRenderer::ReferenceSize() {
    bool landscape = engine::Screen::width() > engine::Screen::height();
    // A square screen counts as portrait.
    return landscape ? engine::Vector2{1138, 640} : engine::Vector2{640, 1138};
}

void DevGUIRenderer::SetMatrix() {
    S().originMatrix = engine::Gui::matrix();
    engine::Vector2 ref = ReferenceSize();
    // Each axis scales on its own: a 1280 by 2276 screen gives 2 and 2.
    engine::Gui::SetMatrix({static_cast<float>(engine::Screen::width()) / ref.x, static_cast<float>(engine::Screen::height()) / ref.y});
}

void DevGUIRenderer::BackMatrix() { engine::Gui::SetMatrix(S().originMatrix); }

std::shared_ptr<DevPannel> DevGUIRenderer::root() { return S().root; }
std::shared_ptr<IDevGUIContainer> DevGUIRenderer::m_CurrentContainer() { return S().current; }
bool DevGUIRenderer::IsOpen() { return S().isOpen; }

}  // namespace Kestrel::Develope
