#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/template/Template.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/TipConsume.h"
#include "game/ui/WindowBase.h"
#include "game/windows/TipItem.h"

// The picture-hint screen: per chapter a row of covers, each bought once with gold and then
// opening its full-screen picture. Bought pictures are the settings "Level<m>Tip<i>".
class Window_Tips : public WindowBase {
public:
    engine::Ref<engine::Image> m_TipPic;
    engine::Ref<engine::AspectRatioFitter> m_AspectRatioFitter;
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_TitleText2;
    engine::Ref<engine::Text> m_GoldCountText;
    engine::Ref<engine::RectTransform> m_TipItemContent;
    engine::Ref<engine::RectTransform> m_TipPicContent;
    engine::Ref<engine::GameObject> m_SelectionPanel;
    engine::Ref<engine::GameObject> m_TipPanel;
    std::shared_ptr<engine::Template> m_TipItemPrefab;
    std::vector<TipConsume> m_TipConsumeInfo;
    std::vector<engine::Ref<TipItem>> m_TipItemPool;
    int m_NowMission = -1;

    void Init(WindowName Name) override;
    void Open() override;
    void EnterMission();
    void RefreshLanguage();

    void Btn_ItemClick(int index);
    void UseGoldCallBack(int index);
    void OpenTip(int index);
    void Btn_CloseTip();
    void Btn_BuyGold();

    // Rows of "TipConsume": column 1 the prices, column 2 the name ids, both joined by ";".
    static std::vector<TipConsume> ReadTipConsume(const std::string& text);
    bool IsBought(int index) const;

    static void Reflect(engine::TypeBuilder<Window_Tips>& t);

private:
    std::string Key(const char* kind, int index) const;
};
