/*
 * Paints or wipes a picture by changing the alpha of a working copy, while the source texture
 * stays as the reference. Pressing with the needed item selected starts a stroke, Update extends
 * it each frame, and lifting the pointer tests whether enough is done. Pointer positions go from
 * screen to box to texture pixels, with y counted upwards. Init must build the working texture
 * first, since Dab does nothing without it. Complete serves both a fresh finish and an operation
 * found already done.
 */
#include "game/puzzles/operations/UIDETB.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(UIDETB, OperationBase)

void UIDETB::Reflect(engine::TypeBuilder<UIDETB>& t) {
    t.Field("m_DrawShape", &UIDETB::m_DrawShape)
        .Field("m_DrawType", &UIDETB::m_DrawType)
        .Field("m_BrushScale", &UIDETB::m_BrushScale)
        .Field("m_CompleteRate", &UIDETB::m_CompleteRate);
}

namespace {
// Texture rows run top to bottom; the painting maths count y upwards.
size_t PixelIndex(const engine::Texture2D& tex, int x, int y) {
    // Four bytes per pixel, rows flipped: in a texture 10 wide and 5 high, x 2 and y 0 lie in
    // stored row 4, so the index is (4 * 10 + 2) * 4 = 168.
    return (static_cast<size_t>(tex.height - 1 - y) * static_cast<size_t>(tex.width) + static_cast<size_t>(x)) * 4;
}
}  // namespace

void UIDETB::Init() {
    m_Bag = Bag();
    m_Image = GetComponent<engine::Image>();
    m_trans = engine::RectTransform::Of(gameObject());
    m_regionTex = m_Image && m_Image->sprite ? m_Image->sprite->texture : nullptr;
    // This comes after m_Image and m_regionTex are set because Complete uses them both.
    if (m_Value() == 1) {
        Complete();
        return;
    }
    if (!m_Image || !m_regionTex || !m_trans || m_regionTex->width <= 0 || m_regionTex->height <= 0) {
        engine::Debug::LogError("UIDETB " + m_OperationName + " has no readable picture");
        return;
    }
    m_radius = m_BrushScale / 2;
    m_sqrtRadius = m_radius * m_radius;
    const engine::Vector2 size = m_trans->sizeDelta();
    m_halfSizedelta = {size.x / 2, size.y / 2};
    if (UIRoot* root = UIRoot::Instance->get()) m_canvas = root->m_Canvas;
    // Texture pixels per box unit: 512 pixels across a box of 256 give 2. A side of zero gives 0
    // instead of a division by zero.
    m_Ratio = {size.x != 0 ? m_regionTex->width / size.x : 0.f, size.y != 0 ? m_regionTex->height / size.y : 0.f};

    m_nowTex = std::make_shared<engine::Texture2D>();
    m_nowTex->width = m_regionTex->width;
    m_nowTex->height = m_regionTex->height;
    m_nowTex->pixels = m_regionTex->pixels;
    m_nowTex->pixels.resize(static_cast<size_t>(m_nowTex->width) * static_cast<size_t>(m_nowTex->height) * 4);
    m_maxAlpha = 0;
    // The start pass is the other paint function: Draw starts transparent, Eraser whole.
    for (size_t i = 3; i < m_nowTex->pixels.size(); i += 4) {
        // The original alpha must be added up before the next line clears it, as this total is
        // what Coverage divides by.
        m_maxAlpha += m_nowTex->pixels[i] / 255.0;
        if (m_DrawType == DrawType::Draw) m_nowTex->pixels[i] = 0;
    }
    m_nowTex->Apply();
    m_Image->overrideTexture = m_nowTex;
}

// Writes fixed values rather than blending, so passing over a pixel again leaves it unchanged and
// overlapping dabs do no harm.
void UIDETB::Paint(int x, int y) {
    const size_t i = PixelIndex(*m_nowTex, x, y);
    for (int c = 0; c < 3; ++c) m_nowTex->pixels[i + c] = m_regionTex->pixels[i + c];
    m_nowTex->pixels[i + 3] = m_DrawType == DrawType::Draw ? m_regionTex->pixels[i + 3] : 0;
}

void UIDETB::Dab(engine::Vector2 local, bool chosenShape) {
    if (!m_nowTex || m_Completed) return;
    // The pivot is the centre, so half the size shifts the origin to the lower left corner: in a
    // box 200 wide at ratio 2, local x -50 becomes pixel 100.
    const int cx = static_cast<int>((local.x + m_halfSizedelta.x) * m_Ratio.x);
    const int cy = static_cast<int>((local.y + m_halfSizedelta.y) * m_Ratio.y);
    const bool disc = chosenShape && m_DrawShape == DrawShape::Circle;
    const int w = m_nowTex->width, h = m_nowTex->height, r = m_radius;
    // The clamps keep PixelIndex within the texture when a dab hangs over the edge. The bottom row
    // and the first and last columns are never painted, yet their alpha still counts in Coverage.
    for (int y = std::max(cy - r, 1); y <= std::min(cy + r, h - 1); ++y)
        for (int x = std::max(cx - r, 1); x <= std::min(cx + r, w - 2); ++x) {
            const int dx = x - cx, dy = y - cy;
            // The rim itself is left out: with radius 40, an offset of 24 and 32 gives 1600, equal
            // to the squared radius, and is skipped.
            if (disc && dx * dx + dy * dy >= m_sqrtRadius) continue;
            Paint(x, y);
        }
    m_nowTex->Apply();
    if (m_Image) m_Image->overrideTexture = m_nowTex;
}

double UIDETB::Coverage() const {
    if (!m_nowTex || m_maxAlpha <= 0) return 0;
    double sum = 0;
    for (size_t i = 3; i < m_nowTex->pixels.size(); i += 4) sum += m_nowTex->pixels[i] / 255.0;
    return sum / m_maxAlpha;
}

bool UIDETB::IsDone() const {
    // A picture without alpha can never change its coverage: nothing to paint, nothing to wipe.
    if (m_maxAlpha <= 0) return false;
    const double coverage = Coverage();
    // With a rate of 0.75, drawing is done above 0.75 coverage and erasing below 0.25.
    return m_DrawType == DrawType::Draw ? coverage > m_CompleteRate : coverage < 1.0 - m_CompleteRate;
}

bool UIDETB::MapPointer(engine::Vector2 screen, engine::Vector2& local) const {
    return m_trans && m_trans->ScreenPointToLocalPoint(screen, local);
}

void UIDETB::OnPointerDown(engine::PointerEventData& eventData) {
    if (m_Completed) return;
    if (!m_Bag) m_Bag = Bag();
    if (!m_Bag || !m_Bag->IsSelect(m_NeedItemName)) {
        ShowFloatingText();
        return;
    }
    engine::Vector2 local;
    if (!MapPointer(eventData.position, local)) return;
    // The first touch uses the chosen shape, while the dabs that Update adds are squares.
    Dab(local, true);
    m_startPos = local;
    m_isEnter = true;
}

void UIDETB::Update() {
    if (!m_isEnter) return;
    // A stroke ends with its item or its touch.
    if (!m_Bag || !m_Bag->IsSelect(m_NeedItemName) || !engine::Input::GetMouseButton(0)) {
        EndStroke();
        return;
    }
    if (!MapPointer(engine::Input::mousePosition(), m_endPos)) return;
    Dab(m_endPos, false);
    // The extra dab halfway narrows the gap a fast pointer leaves: moving from x 0 to x 60 in one
    // frame dabs at 60 and at 30.
    Dab({(m_startPos.x + m_endPos.x) / 2, (m_startPos.y + m_endPos.y) / 2}, false);
    m_startPos = m_endPos;
}

void UIDETB::OnPointerUp(engine::PointerEventData&) {
    // Read before EndStroke clears it, so lifting a pointer that never began a stroke cannot
    // finish the operation.
    const bool stroking = m_isEnter;
    EndStroke();
    if (!stroking || m_Completed || !m_Bag || !m_Bag->IsSelect(m_NeedItemName) || !IsDone()) return;
    GameDataManager::SaveOperationData(m_OperationName);
    m_Bag->UseItem(m_ItemDestroy);
    CallMissionAction(m_OperationName);
    Complete();
}

void UIDETB::Complete() {
    m_Completed = true;
    m_isEnter = false;
    SetEnabled(false);
    if (!m_Image) return;
    m_Image->raycastTarget = false;
    // Covers what the player left undone: drawing switches to the full source picture, and erasing
    // hides the image with any remains.
    if (m_DrawType == DrawType::Draw)
        m_Image->overrideTexture = m_regionTex;
    else
        m_Image->SetEnabled(false);
}
