/*
 * Keeps the bag's items in a pool of slots that are reused and never destroyed once listed. The
 * saved name list fills them through GetItem, and removals go through RemoveItem, so the count,
 * the saved list and a running flight stay in step. Taps reach SelectItem, which moves the
 * selection and opens a picture or close-up; a tap on the big picture then applies the matching
 * rule, taking parts out and adding results. m_SelectedItem is the current choice and
 * m_LastItemSelect the item whose picture a combination starts from.
 */
#include "game/windows/Window_Bag.h"

#include <algorithm>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTweens.h"
#include "foundation/core/CoroutineManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"

ENGINE_REGISTER_TYPE(Window_Bag, WindowBase)

namespace {
constexpr double kScrollSeconds = 0.1;
constexpr double kFloatingSeconds = 0.4;

// A null or empty slot simply answers false, so callers can pass an unset selection without
// testing it first.
bool Holds(const BagItem* slot, const std::string& name) { return slot && slot->m_Info && slot->m_Info->m_ItemName == name; }
}  // namespace

void Window_Bag::Reflect(engine::TypeBuilder<Window_Bag>& t) {
    t.Field("m_CombiInfos", &Window_Bag::m_CombiInfos)
        .Field("m_SplitInfos", &Window_Bag::m_SplitInfos)
        .Field("m_CSBg", &Window_Bag::m_CSBg)
        .Field("m_CSIcon", &Window_Bag::m_CSIcon)
        .Field("m_ScroolRect", &Window_Bag::m_ScroolRect)
        .Field("m_VerticalTrans", &Window_Bag::m_VerticalTrans)
        .Field("m_BagItemPrefab", &Window_Bag::m_BagItemPrefab)
        .Method("Btn_BigIconClick", &Window_Bag::Btn_BigIconClick)
        .Method("Btn_CloseBig", &Window_Bag::Btn_CloseBig);
}

void Window_Bag::Init(WindowName Name) {
    WindowBase::Init(Name);
    CheckRules();
    float slotHeight = m_BagItemPrefab && !m_BagItemPrefab->nodes().empty() ? m_BagItemPrefab->nodes()[0].size.y : 0;
    float spacing = m_VerticalTrans ? m_VerticalTrans->spacing.value() : 0;
    // The step from one slot to the next, cut to whole units: a slot 100 high with a spacing of
    // 10.5 gives 110. ScrollTargetY multiplies it, so it must be set before the bag is filled.
    m_ItemSpacing = static_cast<int>(slotHeight + spacing);
    // The visible slots exist even for an empty bag; more are made only when GetItem finds none
    // free.
    for (int i = 0; i < ItemCount; ++i) AddItem();
    ResetBagInfo();
}

// A rule without results, or whose first result has no row, could never be applied: say so once.
void Window_Bag::CheckRules() {
    // Only logs: a faulty rule stays in the list. Results after the first are not looked up here.
    auto check = [](const std::vector<CSInfo>& rules, const char* kind) {
        for (const CSInfo& rule : rules) {
            if (rule.m_CombiName.empty())
                engine::Debug::LogError(std::string("bag ") + kind + " rule of " + rule.m_Part1Name + " has no results");
            else if (!GameDataManager::m_BagItemDic->count(rule.m_CombiName[0]))
                engine::Debug::LogError(std::string("bag ") + kind + " rule of " + rule.m_Part1Name + ": no item row for " +
                                        rule.m_CombiName[0]);
        }
    };
    check(m_CombiInfos, "combination");
    check(m_SplitInfos, "split");
}

engine::RectTransform* Window_Bag::ContentTrans() const {
    return m_VerticalTrans ? engine::RectTransform::Of(m_VerticalTrans->gameObject()) : nullptr;
}

BagItem* Window_Bag::AddItem() {
    if (!m_BagItemPrefab || !m_VerticalTrans) {
        engine::Debug::LogError("the bag has no slot template or no slot column");
        return nullptr;
    }
    engine::GameObject* object = m_BagItemPrefab->Instantiate(m_VerticalTrans->gameObject());
    BagItem* slot = object ? object->GetComponent<BagItem>() : nullptr;
    if (!slot) {
        engine::Debug::LogError("the bag's slot template has no BagItem");
        if (object) engine::GameObject::DestroyImmediate(object);
        return nullptr;
    }
    slot->Init(this);
    slot->Clear();
    m_ItemList.emplace_back(slot);
    return slot;
}

// Works on the slots alone and leaves the saved list as it is, which is what lets ResetBagInfo
// refill from it.
void Window_Bag::Clear() {
    CloseBig();
    if (m_SelectedItem) m_SelectedItem->UnSelect();
    m_SelectedItem = nullptr;
    m_LastItemSelect = nullptr;
    for (auto& slot : m_ItemList) {
        if (!slot) continue;
        // Before the slot is cleared, so a flight under way ends and its image goes back to the
        // stack for reuse.
        StopFloating(slot.get());
        if (slot->m_Info) slot->Clear();
    }
    m_ItemCount = 0;
    // A chapter with fewer items than the last one must not open scrolled onto empty slots.
    for (size_t i = 0; i < m_ItemList.size(); ++i)
        if (m_ItemList[i]) m_ItemList[i]->gameObject()->SetActive(i < static_cast<size_t>(ItemCount));
    // Every slot is empty now, so each is moved to the end in turn and the slots return to
    // creation order, with the active ones in front.
    Sort();
    // A running scroll would go on moving the content after the reset below. Since it may be cut
    // short before its completion handler, the elastic movement is restored here too.
    m_ScrollTween.Kill();
    if (m_ScroolRect) {
        m_ScroolRect->StopMovement();
        m_ScroolRect->movementType = engine::ScrollRect::MovementType::Elastic;
    }
    if (engine::RectTransform* content = ContentTrans()) content->SetAnchoredPosition({content->anchoredPosition().x, 0});
}

void Window_Bag::ResetBagInfo() {
    Clear();
    // A copy, so the loop does not depend on the saved list while slots are being filled.
    const std::vector<std::string> saved = *GameDataManager::m_BagData;
    // The names are already saved; saving them again would double the list. A name without an info
    // gives null, which GetItem skips.
    for (const std::string& name : saved) GetItem(GameDataManager::GetItemInfo(name), false, false);
}

// Moves empty slots behind the filled ones, which keep their order. It has to run between a
// removal and the next GetItem: with A, B and C held and A removed, A's slot goes to the end, so a
// new D shows after C instead of in A's old place.
void Window_Bag::Sort() {
    for (auto& slot : m_ItemList)
        if (slot && !slot->m_Info) slot->gameObject()->SetAsLastSibling();
}

// With a step of 110 and eight items, two lie beyond the six visible ones and the target is 220;
// with six or fewer it is 0.
float Window_Bag::ScrollTargetY() const { return static_cast<float>(m_ItemSpacing * std::max(0, m_ItemCount - ItemCount)); }

void Window_Bag::ScrollToEnd() {
    engine::RectTransform* content = ContentTrans();
    if (!content) return;
    if (m_ScroolRect) {
        // Movement is clamped and its momentum stopped while the tween drives the content; the
        // completion handler makes it elastic again.
        m_ScroolRect->movementType = engine::ScrollRect::MovementType::Clamped;
        m_ScroolRect->StopMovement();
    }
    m_ScrollTween.Kill();
    // The handler holds a Ref and tests it, since the scroll rect may be gone when the tween ends.
    engine::Ref<engine::ScrollRect> scroll = m_ScroolRect;
    m_ScrollTween = engine::TweenAnchorPosY(content, ScrollTargetY(), kScrollSeconds).OnComplete([scroll] {
        if (scroll) scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    });
}

BagItem* Window_Bag::GetItem(std::shared_ptr<ItemInfo> Info, bool Floating, bool SaveData) {
    if (!Info) return nullptr;
    BagItem* slot = nullptr;
    // An empty slot on show is taken first, then an empty hidden one left by RemoveItem, and only
    // then is a new slot made.
    for (auto& s : m_ItemList)
        if (s && !s->m_Info && s->gameObject()->activeSelf()) {
            slot = s.get();
            break;
        }
    if (!slot)
        for (auto& s : m_ItemList)
            if (s && !s->m_Info) {
                slot = s.get();
                break;
            }
    if (!slot) slot = AddItem();
    if (!slot) return nullptr;

    // Saved only once a slot is in hand, so a failed add leaves the saved list unchanged.
    if (SaveData) GameDataManager::SaveGetBagData(Info->m_ItemName);
    ++m_ItemCount;
    slot->Refresh(Info);
    Sort();
    // The count already includes the new item, so the seventh is the first to scroll the column.
    if (m_ItemCount > ItemCount) ScrollToEnd();
    if (Floating) {
        if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayEffect(SoundName::pickup);
        engine::Ref<Window_Bag> self = this;
        engine::Ref<BagItem> target = slot;
        // By now the item is saved, counted and held by its slot; only its icon waits for the
        // flight to land.
        CoroutineManager::Instance()->DelayStart(1, [self, target, Info] {
            // The slot may have been emptied or reused in the meantime.
            if (self && target && target->m_Info == Info) self->FloatingImage(target.get());
        });
    } else {
        slot->ShowIcon();
    }
    return slot;
}

void Window_Bag::FloatingImage(BagItem* item) {
    // A slot has one flight at most, so an earlier one is ended before its tween and image are
    // overwritten.
    StopFloating(item);
    engine::Image* image = nullptr;
    // Stacked images are held by Ref and may have been destroyed; dead entries are dropped until a
    // live one turns up or the stack is empty.
    while (!image && !m_FloatingImageStack.empty()) {
        image = m_FloatingImageStack.back().get();
        m_FloatingImageStack.pop_back();
    }
    if (!image) {
        engine::RectTransform* box = engine::RectTransform::Create("Floating", gameObject());
        image = box->gameObject()->AddComponent<engine::Image>();
        // The picture passes over the slots and must not catch taps meant for them.
        image->raycastTarget = false;
    }
    engine::RectTransform* box = image->rectTransform();
    image->gameObject()->SetActive(true);
    image->gameObject()->SetAsLastSibling();
    image->sprite = item->m_Info->m_Sprite;
    if (item->m_IconTrans) box->SetSizeDelta(item->m_IconTrans->size());
    engine::Vector2 from = engine::Input::mousePosition();
    box->SetPosition({from.x, from.y, 0});
    // The goal is read once, at the start; scrolling during the flight does not move it. Without
    // an icon transform the image stays where it began.
    engine::Vector3 to = item->m_IconTrans ? item->m_IconTrans->position() : box->position();

    item->m_FloatingImage = image;
    engine::Ref<Window_Bag> self = this;
    engine::Ref<BagItem> target = item;
    // Kept to compare on landing: if the slot has been given another item meanwhile, that item's
    // icon is not shown by this flight.
    std::shared_ptr<ItemInfo> info = item->m_Info;
    item->m_FloatingTween = engine::TweenMove(box, to, kFloatingSeconds).OnComplete([self, target, info] {
        if (!self || !target) return;
        if (target->m_Info == info) target->ShowIcon();
        // Hands the image back whether or not the icon was shown.
        self->StopFloating(target.get());
    });
}

void Window_Bag::StopFloating(BagItem* item) {
    if (!item) return;
    // The slot's handle is cleared before the tween is touched, so a nested call finds no flight
    // to stop. This method also runs from the flight's own completion, and a tween that is already
    // complete is not killed.
    engine::Tween flight = item->m_FloatingTween;
    item->m_FloatingTween = {};
    if (flight.IsActive() && !flight.IsComplete()) flight.Kill();
    if (engine::Image* image = item->m_FloatingImage.get()) {
        image->gameObject()->SetActive(false);
        // Hidden and stacked for the next flight. The slot's Ref is reset below, or a second call
        // would stack the same image again and two flights could share it.
        m_FloatingImageStack.emplace_back(image);
    }
    item->m_FloatingImage.reset();
}

// The item must be non-null and filled. Callers drop it from m_SelectedItem first and call Sort
// afterwards; m_LastItemSelect is handled here.
void Window_Bag::RemoveItem(BagItem* item) {
    // The name has to be read before Clear empties the slot.
    GameDataManager::SaveUseBagData(item->m_Info->m_ItemName);
    --m_ItemCount;
    StopFloating(item);
    item->Clear();
    if (m_LastItemSelect == item) m_LastItemSelect = nullptr;
    // The count is already lowered. Going from 7 to 6 hides the freed slot and leaves six on show;
    // going from 6 to 5 returns here, and the slot stays as an empty place.
    if (m_ItemCount < ItemCount) return;  // at least six slots stay visible
    item->gameObject()->SetActive(false);
    ScrollToEnd();
}

// When nothing matches, item keeps the value the caller gave it.
bool Window_Bag::GetItem(const std::string& name, BagItem*& item) const {
    for (const auto& slot : m_ItemList)
        if (Holds(slot.get(), name)) {
            item = slot.get();
            return true;
        }
    return false;
}

// The selection is dropped even without Destroy; with it, the drop comes before the removal, so
// the selection does not point at an emptied slot.
void Window_Bag::UseItem(bool Destroy) {
    if (!m_SelectedItem) return;
    BagItem* used = m_SelectedItem.get();
    used->UnSelect();
    m_SelectedItem = nullptr;
    if (!Destroy || !used->m_Info) return;
    RemoveItem(used);
    Sort();
}

void Window_Bag::DeleteItem(const std::string& name) {
    BagItem* item = nullptr;
    if (!GetItem(name, item)) return;
    if (item == m_SelectedItem) {
        item->UnSelect();
        m_SelectedItem = nullptr;
    }
    RemoveItem(item);
    Sort();
}

bool Window_Bag::IsSelect(const std::string& name) const { return Holds(m_SelectedItem.get(), name); }

bool Window_Bag::HasItem(const std::string& name) const {
    BagItem* item = nullptr;
    return GetItem(name, item);
}

// Acts only while the named item is still the selected one, so closing an older close-up does not
// undo a newer selection.
void Window_Bag::CloseBagPop(const std::string& ItemName) {
    if (!Holds(m_SelectedItem.get(), ItemName)) return;
    m_SelectedItem->UnSelect();
    m_SelectedItem = nullptr;
}

// Say Combi items A and B both have pictures. Tapping A opens its picture and makes A both last
// and selected. Tapping B then depends on the rules: if one pairs them, A's picture stays up with
// A last and B selected, ready for the tap that combines them; if none does, B's picture opens and
// B becomes last.
void Window_Bag::SelectItem(BagItem* item) {
    if (!item || !item->m_Info) return;
    const ItemInfo& info = *item->m_Info;
    if (!m_SelectedItem) {
        switch (info.m_ItemType) {
            case ItemType::Combi:
            case ItemType::Split:
                if (info.m_BigSprite) {
                    OpenBig(info);
                    // Must follow OpenBig, which resets m_LastItemSelect.
                    m_LastItemSelect = item;
                }
                break;
            case ItemType::BagPop: OpenBagPop(info); break;
            case ItemType::Tip: OpenBig(info); break;
            case ItemType::Normal: break;
        }
    } else {
        BagItem* previous = m_SelectedItem.get();
        previous->UnSelect();
        // A second tap on the selected slot switches it off, along with the picture or close-up it
        // had opened.
        if (item == previous) {
            if (IsBigShown()) {
                CloseBig();
            } else if (info.m_ItemType == ItemType::BagPop) {
                if (MissionManager* missions = MissionManager::Instance()) missions->ClosePop();
            }
            m_SelectedItem = nullptr;
            return;
        }
        switch (info.m_ItemType) {
            case ItemType::BagPop: OpenBagPop(info); break;
            case ItemType::Combi:
                if (info.m_BigSprite && (!m_LastItemSelect || !m_LastItemSelect->m_Info ||
                                         !ContaionCombiInfo(*m_LastItemSelect->m_Info, info))) {
                    OpenBig(info);
                    m_LastItemSelect = item;
                }
                break;
            case ItemType::Tip:
            case ItemType::Split: OpenBig(info); break;
            case ItemType::Normal:
                // CloseBig also drops the selection; the new one is set after the switch.
                if (IsBigShown()) CloseBig();
                break;
        }
    }
    m_SelectedItem = item;
    item->Select();
}

bool Window_Bag::IsBigShown() const { return m_CSBg && m_CSBg->gameObject()->activeSelf(); }

// Forgets the last item; a caller that wants this one to start a combination sets m_LastItemSelect
// afterwards.
void Window_Bag::OpenBig(const ItemInfo& info) {
    m_LastItemSelect = nullptr;
    if (m_CSIcon) {
        m_CSIcon->sprite = info.m_BigSprite;
        // The native size comes from the sprite, so it is applied only when there is one.
        if (info.m_BigSprite) m_CSIcon->SetNativeSize();
        m_CSIcon->SetEnabled(true);
    }
    if (m_CSBg) {
        m_CSBg->gameObject()->SetActive(true);
        m_CSBg->SetEnabled(true);
    }
}

// Ends the selection as well as the view. Code that wants an item selected afterwards must set it
// after this call.
void Window_Bag::CloseBig() {
    if (m_SelectedItem) m_SelectedItem->UnSelect();
    m_LastItemSelect = nullptr;
    m_SelectedItem = nullptr;
    if (m_CSIcon) {
        m_CSIcon->sprite = nullptr;
        m_CSIcon->SetEnabled(false);
    }
    if (m_CSBg) m_CSBg->gameObject()->SetActive(false);
}

void Window_Bag::OpenBagPop(const ItemInfo& info) {
    // The view is hidden without CloseBig, which would also clear m_SelectedItem and
    // m_LastItemSelect.
    if (IsBigShown()) {
        if (m_CSIcon) {
            m_CSIcon->sprite = nullptr;
            m_CSIcon->SetEnabled(false);
        }
        if (m_CSBg) m_CSBg->gameObject()->SetActive(false);
    }
    if (MissionManager* missions = MissionManager::Instance()) missions->OpenBagPop(info.m_ItemName);
}

bool Window_Bag::ContaionCombiInfo(const ItemInfo& last, const ItemInfo& now) const {
    return std::any_of(m_CombiInfos.begin(), m_CombiInfos.end(), [&](const CSInfo& rule) {
        return (rule.m_Part1Name == last.m_ItemName && rule.m_Part2Name == now.m_ItemName) ||
               (rule.m_Part1Name == now.m_ItemName && rule.m_Part2Name == last.m_ItemName);
    });
}

// Copies the rule out; info is untouched when the answer is false. A Combi item needs a filled
// last slot, while a Split item is matched by its own name alone.
bool Window_Bag::GetCSInfo(CSInfo& info) const {
    if (!m_SelectedItem || !m_SelectedItem->m_Info) return false;
    const std::string& now = m_SelectedItem->m_Info->m_ItemName;
    const std::vector<CSInfo>* rules = nullptr;
    std::function<bool(const CSInfo&)> matches;
    if (m_SelectedItem->m_Info->m_ItemType == ItemType::Combi) {
        if (!m_LastItemSelect || !m_LastItemSelect->m_Info) return false;
        const std::string& last = m_LastItemSelect->m_Info->m_ItemName;
        rules = &m_CombiInfos;
        matches = [&](const CSInfo& r) {
            return (r.m_Part1Name == last && r.m_Part2Name == now) || (r.m_Part2Name == last && r.m_Part1Name == now);
        };
    } else if (m_SelectedItem->m_Info->m_ItemType == ItemType::Split) {
        rules = &m_SplitInfos;
        matches = [&](const CSInfo& r) { return r.m_Part1Name == now; };
    } else {
        return false;
    }
    // The first match in layout order wins if several rules fit.
    auto it = std::find_if(rules->begin(), rules->end(), matches);
    if (it == rules->end()) return false;
    info = *it;
    return true;
}

void Window_Bag::Btn_BigIconClick() {
    if (!m_SelectedItem || !m_SelectedItem->m_Info) return;
    // A clue's picture is only for looking at.
    if (m_SelectedItem->m_Info->m_ItemType == ItemType::Tip) return;
    // OpenBig leaves no last item when a Split item is opened over another selection, so the
    // selected one stands in.
    if (!m_LastItemSelect) m_LastItemSelect = m_SelectedItem;
    CSInfo rule;
    if (!GetCSInfo(rule)) {
        engine::Debug::LogWarning("不存在组合／拆解道具：" + m_SelectedItem->m_Info->m_ItemName);
        return;
    }

    // The selection is dropped before the slot is emptied, as RemoveItem expects.
    auto remove = [this](BagItem* slot) {
        if (!slot || !slot->m_Info) return;
        if (slot == m_SelectedItem) {
            slot->UnSelect();
            m_SelectedItem = nullptr;
        }
        RemoveItem(slot);
    };
    if (rule.m_Part2Name.empty()) {
        // A split uses up the selected item; the two destroy flags are read only for combinations.
        remove(m_SelectedItem.get());
    } else {
        // Each part is one of the two slots in play, matched by name; the same slot never goes twice.
        BagItem* candidates[2] = {m_LastItemSelect.get(), m_SelectedItem == m_LastItemSelect ? nullptr : m_SelectedItem.get()};
        auto take = [&](const std::string& name) -> BagItem* {
            for (BagItem*& c : candidates)
                if (Holds(c, name)) {
                    BagItem* found = c;
                    c = nullptr;
                    return found;
                }
            return nullptr;
        };
        // With A last, B selected and a rule naming B then A, part1 is B's slot and part2 is A's.
        // Each destroy flag thus stays with its own item, whichever was tapped first.
        BagItem* part1 = take(rule.m_Part1Name);
        BagItem* part2 = take(rule.m_Part2Name);
        if (rule.m_Destroy1) remove(part1);
        if (rule.m_Destroy2) remove(part2);
    }

    std::vector<std::shared_ptr<ItemInfo>> results;
    for (const std::string& name : rule.m_CombiName) results.push_back(GameDataManager::GetItemInfo(name));
    // Sends the freed slots behind the filled ones, so the results land at the end of the column.
    Sort();
    BagItem* first = nullptr;
    if (!results.empty()) {
        first = GetItem(results[0], true, true);
        // GetItem returns null for a missing info, so a non-null first means results[0] can be
        // read.
        if (first) GameDataManager::SaveOperationData("Get" + results[0]->m_ItemName);
    }
    for (size_t i = 1; i < results.size(); ++i) GetItem(results[i], true, true);
    // Has to come before the first result is selected, because it clears the selection. It leaves
    // m_LastItemSelect null, so the result does not count as the start of a combination.
    CloseBig();
    if (first) {
        m_SelectedItem = first;
        first->Select();
    }
}

void Window_Bag::Btn_CloseBig() {
    SoundManager::PlayButton();
    CloseBig();
}
