/*
 * Declares the state behind the hint window: the bound layout objects, the ids of the bought hints
 * and the page being shown. The button handlers change the page or buy, and the Show methods and
 * RefreshButtons bring the screen in line with it.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

struct TipsInfo;

// The hint browser: the first purchase of a chapter's hint, then paging through the chapter's
// bought hints, where "next" past the last one buys the next offered hint.
class Window_AlreadyBuyTip : public WindowBase {
public:
    engine::Ref<engine::Image> m_TipImage;
    engine::Ref<engine::AspectRatioFitter> m_AspectRatioFitter;
    engine::Ref<engine::RectTransform> m_TipImageConent;
    engine::Ref<engine::GameObject> m_BtnPreImage;
    engine::Ref<engine::GameObject> m_BtnNextImage;
    engine::Ref<engine::Text> m_PicName;
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Image> m_MaskImage;
    engine::Ref<engine::GameObject> m_NextBuyImage;
    engine::Ref<engine::Text> m_NextTipGold;
    engine::Ref<engine::Text> m_TotalGoldText;
    // This panel and the next are looked up by child name in Init, not filled from the layout's
    // fields.
    engine::Ref<engine::GameObject> tipPanel;
    engine::Ref<engine::GameObject> firstBuyPanel;
    engine::Ref<engine::Text> firstCcontentText;
    engine::Ref<engine::Text> m_firstBuyBtnText;
    engine::Ref<engine::Text> m_TipText;

    // A copy of the chapter's bought hint ids, filled by EnterTip, extended by a purchase in
    // OnBtnNextTouch and emptied by Close.
    std::vector<std::string> nowMisAreadyBuyTipIDs;
    // Zero-based position in nowMisAreadyBuyTipIDs.
    int nowIndex = 0;
    // The mission index plus one, set on each Open.
    int m_MissionId = 0;

    static Window_AlreadyBuyTip* OpenWindow();
    static Window_AlreadyBuyTip* GetWindow();

    void Init(WindowName Name) override;
    void Open() override;
    void Close() override;

    void OnBtnPreTouch();
    void OnBtnNextTouch();
    void Btn_FirstPanelBuyTip();
    void Btn_FirstPanelClose();
    void Btn_GoStore();

    void ShowTyep();
    void EnterTip();
    const TipsInfo* EnterFisrtTip() const;
    // The hint offered next in the chapter, or null when there is none; callers copy it before
    // they record a purchase.
    const TipsInfo* CheckBuy() const;
    bool IsCanBuy(const std::string& id) const;
    bool IsCheckOk(const std::string& id) const;
    void ShowImage(int index);
    void ShowImageById(const std::string& id);
    void ShowLastImage(int index);
    void OnBtnBuyPuzzles();
    void SaveTipData(const std::string& id);
    void OnTipBuyAnalysis(const TipsInfo& info);
    void UpdateTotalGold();

    static void Reflect(engine::TypeBuilder<Window_AlreadyBuyTip>& t);

private:
    // Back, next and the purchase tag, for the entry shown.
    void RefreshButtons();
    // Also closes this window, so callers return straight after it.
    void NotEnoughGold();
};
