#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Player.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

// The chat window: a paragraph of lines shown one at a time with a typewriter, two speaker
// places with portraits and name plates, the speaker lit and the other greyed. A tap completes
// the line, the next tap goes on; after the last line the window closes.
class Window_Chat : public WindowBase {
public:
    static constexpr int kSpeakers = 4;
    static constexpr int kNarrator = 3;

    // Set in the layout.
    engine::Ref<engine::Image> m_MaskImage;
    std::vector<engine::Ref<engine::Image>> m_ChImages;           // place 0, place 1
    std::vector<engine::Ref<engine::Text>> m_ChNameTexts;         // must start empty
    std::vector<engine::Ref<engine::RectTransform>> m_ChNameBgTrans;
    engine::Ref<engine::Text> m_ContentText;
    engine::Ref<engine::RectTransform> m_CursorTrans;
    float m_PerWordSpeed = 0.05f;

    std::array<std::string, kSpeakers> m_ChNames;
    std::array<std::shared_ptr<engine::Sprite>, kSpeakers> m_ChSprites;
    std::string m_ParagraphId;
    std::vector<std::string> m_TextsId;
    int m_NowIndex = 0;
    bool m_IsTypeWord = false;
    bool m_IsBegin = false;
    bool m_IsSave = false;
    int m_LastSide = 1;
    // The tap under way was pressed while a line typed: it completes the line, even when the line
    // has finished by the release.
    bool m_PressWhileTyping = false;

    // Starts the paragraph unless its "WatchChat" flag is set or it has no row; true when it started.
    static bool ChargeStartChat(const std::string& ParagraphId, bool IsSave);
    // Runs the callback once when the chat window next closes.
    static void SetFinishCallBack(std::function<void()> FinishedCallBack);

    void Init(WindowName Name) override;
    void Close() override;
    void StartChat(const std::string& ParagraphId, std::vector<std::string> TextsId, bool IsSave);
    void Btn_ContentClick();
    void OnEnable() override;
    void OnDisable() override;

    const engine::Tween& TextTween() const { return m_TextTween; }
    const engine::Tween& CursorTween() const { return m_CursorTween; }

    // The first count visible characters (code points) of a rich text, its tags kept whole.
    static std::string TypedPrefix(const std::string& text, size_t count, bool rich);
    static size_t VisibleLength(const std::string& text, bool rich);

    static void Reflect(engine::TypeBuilder<Window_Chat>& t);

private:
    static engine::Routine BeginChat(engine::Ref<Window_Chat> self);
    void RefreshNames();
    void SetContentText();
    void SetPlateWidth(int side, float width, bool tween);
    engine::Image* Portrait(int side) const;
    engine::Text* NameText(int side) const;
    engine::RectTransform* Plate(int side) const;

    engine::Tween m_CursorTween;
    engine::Player::HookId m_PressHook = 0;
    engine::Tween m_TextTween;
};
