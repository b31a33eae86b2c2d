/*
 * Runs the hint window: a first-purchase panel while the chapter has no bought hint, and a pager
 * over the bought ones after that. Open works out the chapter and ShowTyep picks the panel;
 * EnterTip then copies the bought ids into nowMisAreadyBuyTipIDs and chooses the starting page.
 * nowIndex and that list drive the picture, the arrows and the price tag, so RefreshButtons has to
 * follow each change of page. Both purchase paths compare the gold with the price before spending,
 * and a shortfall opens the Window_CW box and closes this window.
 */
#include "game/windows/Window_AlreadyBuyTip.h"

#include "foundation/assets/AssetBundleManager.h"
#include "foundation/core/EngineExtensions.h"
#include "game/flow/GoldMath.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TipManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_CW.h"
#include "services/analytics/GameAnalysis.h"

ENGINE_REGISTER_TYPE(Window_AlreadyBuyTip, WindowBase)

void Window_AlreadyBuyTip::Reflect(engine::TypeBuilder<Window_AlreadyBuyTip>& t) {
    t.Field("m_TipImage", &Window_AlreadyBuyTip::m_TipImage)
        .Field("m_AspectRatioFitter", &Window_AlreadyBuyTip::m_AspectRatioFitter)
        .Field("m_TipImageConent", &Window_AlreadyBuyTip::m_TipImageConent)
        .Field("m_BtnPreImage", &Window_AlreadyBuyTip::m_BtnPreImage)
        .Field("m_BtnNextImage", &Window_AlreadyBuyTip::m_BtnNextImage)
        .Field("m_PicName", &Window_AlreadyBuyTip::m_PicName)
        .Field("m_TitleText", &Window_AlreadyBuyTip::m_TitleText)
        .Field("m_MaskImage", &Window_AlreadyBuyTip::m_MaskImage)
        .Field("m_NextBuyImage", &Window_AlreadyBuyTip::m_NextBuyImage)
        .Field("m_NextTipGold", &Window_AlreadyBuyTip::m_NextTipGold)
        .Field("m_TotalGoldText", &Window_AlreadyBuyTip::m_TotalGoldText)
        .Field("firstCcontentText", &Window_AlreadyBuyTip::firstCcontentText)
        .Field("m_firstBuyBtnText", &Window_AlreadyBuyTip::m_firstBuyBtnText)
        .Field("m_TipText", &Window_AlreadyBuyTip::m_TipText)
        .Method("OnBtnPreTouch", &Window_AlreadyBuyTip::OnBtnPreTouch)
        .Method("OnBtnNextTouch", &Window_AlreadyBuyTip::OnBtnNextTouch)
        .Method("Btn_FirstPanelBuyTip", &Window_AlreadyBuyTip::Btn_FirstPanelBuyTip)
        .Method("Btn_FirstPanelClose", &Window_AlreadyBuyTip::Btn_FirstPanelClose)
        .Method("Btn_GoStore", &Window_AlreadyBuyTip::Btn_GoStore);
}

namespace {
// Lets the window work with a layout that lacks some of these objects: an unset reference is
// skipped.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// A price of 20 reads "x20".
std::string PriceText(int price) { return "x" + std::to_string(price); }

TipManager* Tips() { return TipManager::Get(); }
}  // namespace

Window_AlreadyBuyTip* Window_AlreadyBuyTip::OpenWindow() {
    WindowManager* windows = WindowManager::Instance();
    return windows ? windows->OpenWindow<Window_AlreadyBuyTip>(WindowName::Window_AlreadyBuyTip) : nullptr;
}

Window_AlreadyBuyTip* Window_AlreadyBuyTip::GetWindow() {
    WindowManager* windows = WindowManager::Instance();
    return windows ? windows->GetWindow<Window_AlreadyBuyTip>(WindowName::Window_AlreadyBuyTip) : nullptr;
}

void Window_AlreadyBuyTip::Init(WindowName Name) {
    WindowBase::Init(Name);
    // The two panels are found by name, not bound in Reflect, so renaming them in the layout
    // leaves these references unset. Both start hidden until ShowTyep picks one.
    tipPanel = EngineExtensions::FindChild_ByName(gameObject(), "TipsPanel");
    firstBuyPanel = EngineExtensions::FindChild_ByName(gameObject(), "FirstBuyPanel");
    SetActive(tipPanel, false);
    SetActive(firstBuyPanel, false);
}

void Window_AlreadyBuyTip::Open() {
    WindowBase::Open();
    MissionManager* missions = MissionManager::Instance();
    // Chapter ids here start at 1 while the mission index starts at 0: index 2 gives id 3. With no
    // mission manager the result is -1 + 1 = 0.
    m_MissionId = (missions ? missions->MissionNowIndex() : -1) + 1;
    if (TipManager* tips = Tips()) tips->ShortGameTips();
    ShowTyep();
    if (m_TitleText) m_TitleText->text = LanguageManager::Instance()->GetText("126");
    UpdateTotalGold();
}

void Window_AlreadyBuyTip::Close() {
    WindowBase::Close();
    // The list and the page are dropped together, since nowIndex means nothing without the list;
    // the next Open builds them again.
    nowIndex = 0;
    nowMisAreadyBuyTipIDs.clear();
}

void Window_AlreadyBuyTip::UpdateTotalGold() {
    if (m_TotalGoldText) m_TotalGoldText->text = std::to_string(GoldMath::Current());
}

const TipsInfo* Window_AlreadyBuyTip::CheckBuy() const {
    TipManager* tips = Tips();
    return tips ? tips->FirstToBuy(m_MissionId) : nullptr;
}

const TipsInfo* Window_AlreadyBuyTip::EnterFisrtTip() const {
    TipManager* tips = Tips();
    return tips ? tips->FirstOffered(m_MissionId) : nullptr;
}

// Not the exact opposite of IsCanBuy: for an id without a hint record both return false.
bool Window_AlreadyBuyTip::IsCheckOk(const std::string& id) const {
    TipManager* tips = Tips();
    const TipsInfo* info = tips ? tips->GetTipInfoByID(id) : nullptr;
    return info && TipManager::IsConditionMet(info->Condition);
}

bool Window_AlreadyBuyTip::IsCanBuy(const std::string& id) const {
    TipManager* tips = Tips();
    const TipsInfo* info = tips ? tips->GetTipInfoByID(id) : nullptr;
    return info && !TipManager::IsConditionMet(info->Condition);
}

// Asks the tip manager afresh on each call, so it can be run again after a purchase to switch from
// the first-purchase panel to the pager. If nothing is bought and nothing is on offer, both panels
// end up hidden.
void Window_AlreadyBuyTip::ShowTyep() {
    TipManager* tips = Tips();
    if (tips && !tips->GetMissionAreadyBuyTips(m_MissionId).empty()) {
        SetActive(tipPanel, true);
        SetActive(firstBuyPanel, false);
        EnterTip();
        return;
    }
    SetActive(tipPanel, false);
    const TipsInfo* first = EnterFisrtTip();
    if (!first) {
        SetActive(firstBuyPanel, false);
        return;
    }
    SetActive(firstBuyPanel, true);
    std::string text = LanguageManager::Instance()->GetText("105");
    const std::string mark = "[consume]", price = std::to_string(first->Gold());
    // The search resumes behind the inserted price, so inserted text is not scanned again and the
    // loop ends. With a price of 20 and a mark at position 5, the next search starts at 7.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + price.size()))
        text.replace(at, mark.size(), price);
    if (firstCcontentText) firstCcontentText->text = text;
    if (m_firstBuyBtnText) m_firstBuyBtnText->text = PriceText(first->Gold());
}

void Window_AlreadyBuyTip::NotEnoughGold() {
    if (Window_CW* box = Window_CW::OpenWindow()) box->ShowGoldNotEnough();
    Close();
}

void Window_AlreadyBuyTip::Btn_FirstPanelBuyTip() {
    SoundManager::PlayButton();
    // With no gold at all the shortfall box comes up without looking at the price; with some gold,
    // OnBtnBuyPuzzles makes the real comparison.
    if (GoldMath::Current() > 0)
        OnBtnBuyPuzzles();
    else
        NotEnoughGold();
}

void Window_AlreadyBuyTip::OnBtnBuyPuzzles() {
    const TipsInfo* first = EnterFisrtTip();
    if (!first) return;
    // A copy, because the hint is still needed after the calls below have changed the manager's
    // state.
    const TipsInfo info = *first;
    if (GoldMath::Current() < info.Gold()) {
        NotEnoughGold();
        return;
    }
    GoldMath::SpendGold(info.Gold());
    // The purchase has to be recorded before ShowTyep, which reads the bought list again to choose
    // the panel.
    SaveTipData(info.ID);
    OnTipBuyAnalysis(info);
    ShowTyep();
    UpdateTotalGold();
}

void Window_AlreadyBuyTip::SaveTipData(const std::string& id) {
    if (TipManager* tips = Tips()) tips->AddUnLockTip(id);
}

void Window_AlreadyBuyTip::OnTipBuyAnalysis(const TipsInfo& info) {
    // The id is part of the label, so each hint is reported under its own name.
    GameAnalysis::OnPurchase("购买提示:" + info.ID, 1, info.Gold());
}

void Window_AlreadyBuyTip::Btn_FirstPanelClose() {
    SoundManager::PlayButton();
    Close();
}

void Window_AlreadyBuyTip::Btn_GoStore() {
    SoundManager::PlayButton();
    WindowManager::Instance()->OpenWindow(WindowName::Window_Store);
    Close();
}

// Opens the pager on the first bought hint whose condition is not met yet. With three hints of
// which the first is met and the second is not, it starts at index 1. When all are met it starts
// on the last one and goes through ShowLastImage.
void Window_AlreadyBuyTip::EnterTip() {
    SetActive(m_NextBuyImage, false);
    TipManager* tips = Tips();
    nowMisAreadyBuyTipIDs = tips ? tips->GetMissionAreadyBuyTips(m_MissionId) : std::vector<std::string>{};
    // An empty list would make the last index -1, so the window closes before any page is
    // computed.
    if (nowMisAreadyBuyTipIDs.empty()) {
        Close();
        return;
    }
    const int last = static_cast<int>(nowMisAreadyBuyTipIDs.size()) - 1;
    nowIndex = last;
    bool allUsedUp = true;
    for (int i = 0; i <= last; ++i)
        if (!IsCheckOk(nowMisAreadyBuyTipIDs[i])) {
            nowIndex = i;
            allUsedUp = false;
            break;
        }
    if (allUsedUp)
        ShowLastImage(nowIndex);
    else
        ShowImage(nowIndex);
    RefreshButtons();
    UpdateTotalGold();
}

void Window_AlreadyBuyTip::ShowImage(int index) {
    if (index < 0 || index >= static_cast<int>(nowMisAreadyBuyTipIDs.size())) return;
    ShowImageById(nowMisAreadyBuyTipIDs[index]);
}

// The caption and the hint text are set even when the id has no record; in that case the picture
// shown before stays.
void Window_AlreadyBuyTip::ShowImageById(const std::string& id) {
    TipManager* tips = Tips();
    if (!tips) return;
    if (const TipsInfo* info = tips->GetTipInfoByID(id)) {
        auto sprite = AssetBundleManager::Instance()->LoadAsset<engine::Sprite>(AssetBundleNames::textures, info->PicName);
        if (m_TipImage) m_TipImage->sprite = sprite;
        // The ratio is width over height, so 800 by 600 gives about 1.33. The height check keeps
        // the division from dividing by zero.
        if (m_AspectRatioFitter && sprite && sprite->texture && sprite->texture->height > 0)
            m_AspectRatioFitter->aspectRatio =
                static_cast<float>(sprite->texture->width) / static_cast<float>(sprite->texture->height);
    }
    // Puts the content back at its origin, so a page does not open at the offset the previous one
    // was dragged to.
    if (m_TipImageConent) m_TipImageConent->SetAnchoredPosition({0, 0});
    if (m_PicName) m_PicName->text = id;
    if (m_TipText) m_TipText->text = tips->GetTipWord(id);
}

void Window_AlreadyBuyTip::ShowLastImage(int index) {
    ShowImage(index);
    // An alpha of 100 on the 0 to 255 scale, about 0.39 as a fraction.
    if (m_MaskImage) m_MaskImage->color.a = 100.f / 255.f;
}

void Window_AlreadyBuyTip::RefreshButtons() {
    const int last = static_cast<int>(nowMisAreadyBuyTipIDs.size()) - 1;
    // A purchase is offered on the last page alone. With three pages, index 1 shows both arrows
    // and no tag; index 2 shows the back arrow, and the next arrow and tag only if CheckBuy finds
    // a hint.
    const TipsInfo* offered = nowIndex == last ? CheckBuy() : nullptr;
    SetActive(m_BtnPreImage, nowIndex > 0);
    SetActive(m_BtnNextImage, nowIndex < last || offered);
    SetActive(m_NextBuyImage, offered != nullptr);
    if (offered && m_NextTipGold) m_NextTipGold->text = PriceText(offered->Gold());
}

void Window_AlreadyBuyTip::OnBtnPreTouch() {
    SoundManager::PlayButton();
    if (nowIndex <= 0) return;
    --nowIndex;
    ShowImage(nowIndex);
    RefreshButtons();
}

void Window_AlreadyBuyTip::OnBtnNextTouch() {
    SoundManager::PlayButton();
    // The page is advanced first and may now equal the count, one past the end; the branches below
    // either use it or put it back.
    ++nowIndex;
    const int count = static_cast<int>(nowMisAreadyBuyTipIDs.size());
    if (nowIndex < count) {
        ShowImage(nowIndex);
        RefreshButtons();
        return;
    }
    // Past the last bought hint, "next" means buying, without a further question to the player:
    // the tag shown by RefreshButtons has already named the price.
    const TipsInfo* offered = CheckBuy();
    if (!offered) {
        nowIndex = count - 1;
        SetActive(firstBuyPanel, false);
        RefreshButtons();
        return;
    }
    const TipsInfo info = *offered;
    if (GoldMath::Current() < info.Gold()) {
        nowIndex = count - 1;
        NotEnoughGold();
        return;
    }
    GoldMath::SpendGold(info.Gold());
    OnTipBuyAnalysis(info);
    SaveTipData(info.ID);
    nowIndex = count;
    // nowIndex equals the size here, so the insert appends. The id goes into the local list
    // directly, which spares a reload through EnterTip and keeps the player on the new page.
    nowMisAreadyBuyTipIDs.insert(nowMisAreadyBuyTipIDs.begin() + nowIndex, info.ID);
    ShowImage(nowIndex);
    UpdateTotalGold();
    RefreshButtons();
    // RefreshButtons writes the tag's text only while there is an offer, so the old price is
    // blanked here once nothing is left to buy.
    if (!CheckBuy() && m_NextTipGold) m_NextTipGold->text = "";
}
