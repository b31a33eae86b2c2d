/*
 * Tracks which discs stand in which column and opens the lock once the stacks equal their keys.
 * During play a dropped disc calls ChargeMove, which refreshes the drop zones, moves the disc
 * between the columns' m_MyKey lists and layouts, passes the right to be dragged to the new top
 * discs and ends in ChargeCorrect. OpenInit instead rebuilds the columns from their keys, with
 * drags turned off.
 */
#include "game/puzzles/locks/LockHanoiTowerBase.h"

#include <algorithm>

ENGINE_REGISTER_TYPE(LockHanoiTowerBase, LockBase)

void LockHanoiTowerBase::Reflect(engine::TypeBuilder<LockHanoiTowerBase>& t) {
    t.Field("m_Infos", &LockHanoiTowerBase::m_Infos).Field("m_Parts", &LockHanoiTowerBase::m_Parts);
}

namespace {
void SetTakesDrags(HanoiTowerPart* disc, bool takes) {
    if (disc && disc->m_Trigger) disc->m_Trigger->raycastTarget = takes;
}

// Into the column's layout as its first child: the layout draws it at the top of the stack.
void PutOnTop(HanoiTowerPart* disc, engine::RectTransform* column) {
    if (!disc || !column) return;
    engine::Transform* t = engine::Transform::Of(disc->gameObject());
    if (!t) return;
    t->SetParent(column, false);
    t->SetAsFirstSibling();
}
}  // namespace

void LockHanoiTowerBase::CalculateZones() {
    for (LockHaoiTowerInfo& info : m_Infos) {
        engine::RectTransform* column = info.m_VerticalLayout.get();
        if (!column) continue;
        // The world corners carry every scale above the column (the UI root's, the pop-up layer's).
        engine::Vector3 corners[4];
        column->GetWorldCorners(corners);
        const engine::Vector3 c = column->position();
        // Half the width each way makes the zone as wide as the column, while three quarters of
        // the height each way make it half as tall again: a height of 200 reaches 150 up and 150
        // down.
        const float halfX = engine::Vector2::Distance({corners[0].x, corners[0].y}, {corners[3].x, corners[3].y}) * 0.5f;
        const float halfY = engine::Vector2::Distance({corners[0].x, corners[0].y}, {corners[1].x, corners[1].y}) * 0.75f;
        info.m_MinPos = {c.x - halfX, c.y - halfY};
        info.m_MaxPos = {c.x + halfX, c.y + halfY};
    }
}

void LockHanoiTowerBase::CloseInit() {
    m_Trans = engine::RectTransform::Of(gameObject());
    CalculateZones();
    for (size_t i = 0; i < m_Infos.size(); ++i)
        for (const auto& disc : m_Infos[i].m_MyKey)
            if (HanoiTowerPart* d = disc.get()) {
                if (!d->m_Lock) d->m_Lock = this;
                d->Init();
            }
    LockBase::CloseInit();
}

void LockHanoiTowerBase::OpenInit() {
    for (const auto& disc : m_Parts)
        if (HanoiTowerPart* d = disc.get()) {
            if (!d->m_Lock) d->m_Lock = this;
            d->Init();
            SetTakesDrags(d, false);
        }
    for (size_t i = 0; i < m_Infos.size(); ++i) {
        LockHaoiTowerInfo& info = m_Infos[i];
        info.m_MyKey.clear();
        for (int key : info.m_Key) {
            if (key < 0 || static_cast<size_t>(key) >= m_Parts.size() || !m_Parts[static_cast<size_t>(key)]) continue;
            HanoiTowerPart* disc = m_Parts[static_cast<size_t>(key)].get();
            // Keys run from the bottom up and each disc goes in as first child, so key 2, 1, 0
            // leaves disc 0 on top.
            PutOnTop(disc, info.m_VerticalLayout.get());
            disc->m_ColIndex = static_cast<int>(i);
            info.m_MyKey.emplace_back(disc);
        }
    }
    LockBase::OpenInit();
}

void LockHanoiTowerBase::LockOpen() {
    // The base works on its own image lists and knows nothing of m_Parts, so drags are ended here.
    for (const auto& disc : m_Parts) SetTakesDrags(disc.get(), false);
    LockBase::LockOpen();
}

void LockHanoiTowerBase::ChargeMove(HanoiTowerPart* Item) {
    if (!Item || m_LockOpend) return;
    // Zones are taken now: the pop-up may have moved to its layer, scaled or been resized since.
    CalculateZones();
    const engine::Vector3 p = Item->gameObject() ? engine::Transform::Of(Item->gameObject())->position() : engine::Vector3{};
    int target = -1;
    // The break relies on the columns being ordered left to right. Where zones overlap the later
    // column wins: with zones 0 to 100 and 90 to 190, a drop at 95 goes to the second.
    for (size_t i = 0; i < m_Infos.size(); ++i) {
        const LockHaoiTowerInfo& info = m_Infos[i];
        if (info.m_MinPos.x > p.x) break;
        if (p.x <= info.m_MaxPos.x) target = static_cast<int>(i);
    }
    if (target < 0) return;
    LockHaoiTowerInfo& to = m_Infos[static_cast<size_t>(target)];
    if (p.y < to.m_MinPos.y || p.y > to.m_MaxPos.y) return;

    if (Item->m_ColIndex >= 0 && static_cast<size_t>(Item->m_ColIndex) < m_Infos.size()) {
        auto& from = m_Infos[static_cast<size_t>(Item->m_ColIndex)].m_MyKey;
        // The disc leaves its old list before it joins the new one, so a drop on its own column
        // does not list it twice.
        from.erase(std::remove_if(from.begin(), from.end(), [Item](const auto& d) { return d.get() == Item; }), from.end());
        if (!from.empty()) SetTakesDrags(from.back().get(), true);
    }
    to.m_MyKey.emplace_back(Item);
    Item->m_ColIndex = target;
    PutOnTop(Item, to.m_VerticalLayout.get());
    // The disc now covered stops taking drags; on a drop back onto the same column this reverses
    // the enabling above.
    if (to.m_MyKey.size() > 1) SetTakesDrags(to.m_MyKey[to.m_MyKey.size() - 2].get(), false);
    ChargeCorrect();
}

void LockHanoiTowerBase::ChargeCorrect() {
    for (const LockHaoiTowerInfo& info : m_Infos) {
        // Equal sizes make j valid in both lists; a column with an empty key must be empty.
        if (info.m_MyKey.size() != info.m_Key.size()) return;
        for (size_t j = 0; j < info.m_Key.size(); ++j)
            if (!info.m_MyKey[j] || info.m_MyKey[j]->m_Key != info.m_Key[j]) return;
    }
    LockOpen();
}
