/*
 * Turns a drag into a magnified view. Init takes the lens's starting position as the centre and
 * sets the inherited limits from the picture and mask sizes. OnDrag then moves the mask with the
 * lens and shifts the picture the opposite way, scaled by m_PixelRate.
 */
#include "game/puzzles/drags/MagnifierBase.h"

ENGINE_REGISTER_TYPE(MagnifierBase, DragBase)

void MagnifierBase::Reflect(engine::TypeBuilder<MagnifierBase>& t) {
    t.Field("m_MaskTrans", &MagnifierBase::m_MaskTrans)
        .Field("m_BigPicTrans", &MagnifierBase::m_BigPicTrans)
        .Field("m_PixelRate", &MagnifierBase::m_PixelRate);
}

void MagnifierBase::Init() {
    DragBase::Init();
    if (!m_trans || !m_MaskTrans || !m_BigPicTrans) return;
    m_MagnifierRegionPos = m_trans->anchoredPosition();
    const engine::Vector2 big = m_BigPicTrans->sizeDelta(), mask = m_MaskTrans->sizeDelta();
    // A zero rate would make the bounds infinite: the lens then stays where it is on that axis.
    const float wx = m_PixelRate.x != 0 ? (big.x - mask.x) * 0.5f / m_PixelRate.x : 0.f;
    const float wy = m_PixelRate.y != 0 ? (big.y - mask.y) * 0.5f / m_PixelRate.y : 0.f;
    // A picture 900 wide, a mask 300 wide and a rate of 3 give wx 100. At that limit the picture
    // has shifted by 300, exactly its spare half-width, so its edge meets the mask's edge.
    m_Min = {m_MagnifierRegionPos.x - wx, m_MagnifierRegionPos.y - wy};
    m_Max = {m_MagnifierRegionPos.x + wx, m_MagnifierRegionPos.y + wy};
}

void MagnifierBase::OnDrag(engine::PointerEventData& eventData) {
    // The base class goes first, so the position read below is already clamped.
    DragBase::OnDrag(eventData);
    if (!m_trans || !m_MaskTrans || !m_BigPicTrans) return;
    const engine::Vector2 lens = m_trans->anchoredPosition();
    m_MaskTrans->SetAnchoredPosition(lens);
    m_BigPicTrans->SetAnchoredPosition({(m_MagnifierRegionPos.x - lens.x) * m_PixelRate.x,
                                        (m_MagnifierRegionPos.y - lens.y) * m_PixelRate.y});
}
