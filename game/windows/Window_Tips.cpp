/*
 * Sells picture hints for the current chapter and shows the bought ones. Init reads the price
 * table, Open brings the covers in line with the chapter through EnterMission, and a click on a
 * cover either opens its picture or asks for gold first. After the purchase is confirmed,
 * UseGoldCallBack saves it and opens the picture. The chapter in m_NowMission selects the table
 * row and forms part of each sprite and setting name, so it must be up to date before covers are
 * used. Two panels, the selection and the picture, take turns on screen.
 */
#include "game/windows/Window_Tips.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "foundation/assets/AssetBundleManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameDatas.h"
#include "game/flow/GoldMath.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/missions/MissionManager.h"
#include "game/ui/Extension.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_CW.h"

ENGINE_REGISTER_TYPE(Window_Tips, WindowBase)

void Window_Tips::Reflect(engine::TypeBuilder<Window_Tips>& t) {
    // Widgets and the cover template are registered here; the price table, the cover pool and the
    // current chapter are run-time state, filled by Init and EnterMission.
    t.Field("m_TipPic", &Window_Tips::m_TipPic)
        .Field("m_AspectRatioFitter", &Window_Tips::m_AspectRatioFitter)
        .Field("m_TitleText", &Window_Tips::m_TitleText)
        .Field("m_TitleText2", &Window_Tips::m_TitleText2)
        .Field("m_GoldCountText", &Window_Tips::m_GoldCountText)
        .Field("m_TipItemContent", &Window_Tips::m_TipItemContent)
        .Field("m_TipPicContent", &Window_Tips::m_TipPicContent)
        .Field("m_SelectionPanel", &Window_Tips::m_SelectionPanel)
        .Field("m_TipPanel", &Window_Tips::m_TipPanel)
        .Field("m_TipItemPrefab", &Window_Tips::m_TipItemPrefab)
        .Method("Btn_ItemClick", &Window_Tips::Btn_ItemClick)
        .Method("Btn_CloseTip", &Window_Tips::Btn_CloseTip)
        .Method("Btn_BuyGold", &Window_Tips::Btn_BuyGold);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Empty pieces are kept so that prices and names stay in step: "10;;30" gives "10", "" and "30".
// Empty text gives no pieces at all, not one empty piece.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(';', from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return AssetBundleManager::Instance()->LoadAsset<engine::Sprite>(AssetBundleNames::textures, name);
}

// A 1024 by 2048 picture gives 0.5. The casts come before the division, as whole numbers would
// give 0 here, and a height of 0 leaves the ratio unchanged.
void FitRatio(engine::AspectRatioFitter* fitter, const std::shared_ptr<engine::Sprite>& sprite) {
    if (fitter && sprite && sprite->texture && sprite->texture->height > 0)
        fitter->aspectRatio = static_cast<float>(sprite->texture->width) / static_cast<float>(sprite->texture->height);
}

// Gives -1 while there is no mission manager, the same value m_NowMission starts with.
int CurrentMission() {
    MissionManager* missions = MissionManager::Instance();
    return missions ? missions->MissionNowIndex() : -1;
}
}  // namespace

// Row r of the result is the data of chapter r, so positions must be kept: a faulty row is logged
// and still added. Prices and names are paired by position within their cells.
std::vector<TipConsume> Window_Tips::ReadTipConsume(const std::string& text) {
    std::vector<TipConsume> rows;
    try {
        GameDatas table = Kestrel::Core::JsonUtil::Json::parse(text).get<GameDatas>();
        for (size_t r = 0; r < table.Infos.size(); ++r) {
            const auto& cells = table.Infos[r].Texts;
            TipConsume row;
            // A row with fewer than three cells stays empty and is reported below, which leaves
            // its chapter without covers.
            if (cells.size() >= 3) {
                for (const std::string& price : Split(cells[1])) {
                    int value = 0;
                    auto [ptr, ec] = std::from_chars(price.data(), price.data() + price.size(), value);
                    // The whole piece has to be a number: "12a" stops before the end, and an empty
                    // piece fails at once. A bad price becomes 0 and keeps its place, so the
                    // prices after it still match their names.
                    if (ec != std::errc() || ptr != price.data() + price.size() || value < 0) {
                        engine::Debug::LogError("table TipConsume: row " + std::to_string(r) + " has a bad price '" + price + "'");
                        value = 0;
                    }
                    row.m_TipConsumes.push_back(value);
                }
                row.m_TipNamesID = Split(cells[2]);
            }
            if (cells.size() < 3 || row.m_TipConsumes.size() != row.m_TipNamesID.size())
                engine::Debug::LogError("table TipConsume: row " + std::to_string(r) + " has not one name per price");
            rows.push_back(std::move(row));
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("table TipConsume does not parse: ") + e.what());
        // Rows read before the error are thrown away, so a table is used whole or not at all.
        rows.clear();
    }
    return rows;
}

void Window_Tips::Init(WindowName Name) {
    WindowBase::Init(Name);
    // The fitter may be left unbound; it is then looked up on the object that carries the picture.
    if (!m_AspectRatioFitter && m_TipPic) m_AspectRatioFitter = m_TipPic->gameObject()->GetComponent<engine::AspectRatioFitter>();
    // When there is no table text, m_TipConsumeInfo keeps what it had.
    if (std::string text = GameDataManager::TableText("TipConsume"); !text.empty()) m_TipConsumeInfo = ReadTipConsume(text);
}

void Window_Tips::Open() {
    WindowBase::Open();
    // Renames the covers already in the pool. EnterMission returns early when the chapter is
    // unchanged, so it would not pick up a new language on its own.
    RefreshLanguage();
    EnterMission();
    if (m_GoldCountText) m_GoldCountText->text = std::to_string(GoldMath::Current());
    // The window may have been closed with a picture open, so each opening goes back to the
    // selection.
    SetActive(m_TipPanel, false);
    SetActive(m_SelectionPanel, true);
}

void Window_Tips::RefreshLanguage() {
    Extension::SetText(m_TitleText.get(), TextID::TipTitle);
    Extension::SetText(m_TitleText2.get(), TextID::TipTitle);
    for (auto& item : m_TipItemPool)
        if (item) item->RefershName();
}

// For chapter 2 and index 0, "Tip" gives "Level2Tip0" and "Cover" gives "Level2Cover0". The "Tip"
// form names both the full picture and the setting that records its purchase, so changing it would
// lose earlier purchases.
std::string Window_Tips::Key(const char* kind, int index) const {
    return "Level" + std::to_string(m_NowMission) + kind + std::to_string(index);
}

bool Window_Tips::IsBought(int index) const { return GameDataManager::GetSetttingData(Key("Tip", index), false); }

// Fills the covers for the current chapter, reusing the pool and adding copies of the template
// only when the row needs more.
void Window_Tips::EnterMission() {
    const int mission = CurrentMission();
    // Purchases made in the same chapter need no rebuild, as UseGoldCallBack updates the cover
    // itself.
    if (mission == m_NowMission) return;
    m_NowMission = mission;
    if (m_TipItemContent) m_TipItemContent->SetAnchoredPosition({0, 0});
    // A chapter outside the table counts as one with no covers, so the last loop hides the whole
    // pool.
    const bool hasRow = mission >= 0 && mission < static_cast<int>(m_TipConsumeInfo.size());
    const int count = hasRow ? static_cast<int>(m_TipConsumeInfo[mission].Count()) : 0;
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(m_TipItemPool.size())) {
            if (!m_TipItemPrefab || !m_TipItemContent) break;
            engine::GameObject* copy = m_TipItemPrefab->Instantiate(m_TipItemContent->gameObject());
            TipItem* item = copy ? copy->GetComponent<TipItem>() : nullptr;
            if (!item) {
                engine::Debug::LogError("the cover template has no TipItem");
                break;
            }
            engine::Ref<Window_Tips> self(this);
            // The listener is added once, when the copy is made, and not on reuse, or one click
            // would be handled several times. It holds only the position, which stays right in
            // every chapter because Btn_ItemClick looks up the row by m_NowMission.
            if (item->m_Button)
                item->m_Button->onClick.AddListener([self, i] {
                    if (self) self->Btn_ItemClick(i);
                });
            m_TipItemPool.push_back(engine::Ref<TipItem>(item));
        }
        TipItem* item = m_TipItemPool[i].get();
        if (!item) continue;
        const TipConsume& row = m_TipConsumeInfo[mission];
        // A bought cover is set up without a price.
        if (IsBought(i))
            item->InitTip(Sprite(Key("Cover", i)), row.m_TipNamesID[i]);
        else
            item->InitTip(Sprite(Key("Cover", i)), row.m_TipNamesID[i], row.m_TipConsumes[i]);
    }
    // Covers left over from a longer chapter are hidden, not destroyed: with 5 in the pool and 3
    // needed, those at 3 and 4 go.
    for (size_t i = count; i < m_TipItemPool.size(); ++i)
        if (m_TipItemPool[i]) m_TipItemPool[i]->gameObject()->SetActive(false);
}

void Window_Tips::Btn_ItemClick(int index) {
    SoundManager::PlayButton();
    // Both checks are needed before the row is read, since the chapter can be -1 and the index
    // comes from outside.
    if (m_NowMission < 0 || m_NowMission >= static_cast<int>(m_TipConsumeInfo.size())) return;
    const TipConsume& row = m_TipConsumeInfo[m_NowMission];
    if (index < 0 || index >= static_cast<int>(row.Count())) return;
    if (IsBought(index)) {
        OpenTip(index);
        return;
    }
    engine::Ref<Window_Tips> self(this);
    // Nothing is saved here; the purchase is recorded only when the box calls back. The callback
    // tests its reference first, as the window may be gone by then.
    if (Window_CW* box = Window_CW::OpenWindow())
        box->ShowUseGoldConfirm(row.m_TipConsumes[index], [self, index] {
            if (self) self->UseGoldCallBack(index);
        });
}

// Runs after the gold question is answered with a purchase. It takes no gold itself.
void Window_Tips::UseGoldCallBack(int index) {
    // Saved before the picture is shown, so IsBought is true from here on and the next click opens
    // the picture without asking for gold.
    GameDataManager::SaveSetting(Key("Tip", index), "1");
    OpenTip(index);
    if (index >= 0 && index < static_cast<int>(m_TipItemPool.size()) && m_TipItemPool[index])
        m_TipItemPool[index]->UnLockTip();
}

// Does not check the purchase; callers do that first.
void Window_Tips::OpenTip(int index) {
    auto sprite = Sprite(Key("Tip", index));
    if (m_TipPic) m_TipPic->sprite = sprite;
    FitRatio(m_AspectRatioFitter.get(), sprite);
    // The scroll position of the picture seen before would otherwise carry over to this one.
    if (m_TipPicContent) m_TipPicContent->SetAnchoredPosition({0, 0});
    SetActive(m_SelectionPanel, false);
    SetActive(m_TipPanel, true);
}

void Window_Tips::Btn_CloseTip() {
    SoundManager::PlayButton();
    SetActive(m_TipPanel, false);
    SetActive(m_SelectionPanel, true);
}

void Window_Tips::Btn_BuyGold() {
    SoundManager::PlayButton();
    // The store is opened before this window closes; the gold count here is read again at the next
    // Open.
    WindowManager::Instance()->OpenWindow(WindowName::Window_Store);
    Close();
}
