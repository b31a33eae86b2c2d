/*
 * Plays a paragraph of dialogue line by line, with a typewriter and two speaker places.
 * ChargeStartChat checks the watched flag and the paragraph's row, opens the window and calls
 * StartChat, whose coroutine waits a frame before SetContentText shows the first line. From then
 * on Btn_ContentClick completes the typing line, shows the next one or calls Close. m_NowIndex is
 * the line to show next, and the two name texts double as the record of who stands where, so Close
 * empties them for the next chat.
 */
#include "game/windows/Window_Chat.h"

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/assets/AssetBundleManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "services/ads/AdManager.h"

ENGINE_REGISTER_TYPE(Window_Chat, WindowBase)

namespace {
// Added to the name's preferred width: a name 100 wide gets a plate 160 wide.
constexpr float kPlatePadding = 60;
constexpr double kPlateSeconds = 0.1;
constexpr float kCursorY = -50;
constexpr double kCursorSeconds = 0.5;
const engine::Color kLit{1, 1, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const engine::Color kClear{0, 0, 0, 0};

// Speaker index -> name text id and portrait ("" for none).
struct Speaker {
    const char* nameId;
    const char* portrait;
};
// The row number is the speaker number stored in m_ChatManDic; row 3 is kNarrator, with neither
// name nor face.
constexpr Speaker kSpeakerTable[Window_Chat::kSpeakers] = {{"1083", "Boy"}, {"1082", "Girl"}, {"1084", "Fairy"}, {"", ""}};

// The list belongs to no window instance, so a callback can be registered before the chat window
// is opened.
std::vector<std::function<void()>>& FinishedCallBacks() {
    static engine::PerRun<std::vector<std::function<void()>>> callbacks;
    return *callbacks;
}

// UTF-8 bytes after the first of a character have the top bits 10: 0xB8 continues a character,
// 0xE4 starts one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the rich-text tag at i that the text renderer understands, 0 when none starts there.
size_t TagLength(const std::string& text, size_t i) {
    if (text[i] != '<') return 0;
    // Without a closing bracket the '<' is an ordinary character and is typed like one.
    size_t close = text.find('>', i);
    if (close == std::string::npos) return 0;
    std::string_view tag(text.data() + i + 1, close - i - 1);
    bool known = tag == "b" || tag == "i" || tag == "/b" || tag == "/i" || tag == "/color";
    if (!known && tag.rfind("color=", 0) == 0) {
        // The colour may stand in double quotes; the size test keeps a lone quote from being
        // stripped twice. A value that FromHex rejects leaves the whole tag as visible text.
        std::string value(tag.substr(6));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        engine::Color c;
        known = engine::Color::FromHex(value.c_str(), c);
    }
    return known ? close - i + 1 : 0;
}
}  // namespace

void Window_Chat::Reflect(engine::TypeBuilder<Window_Chat>& t) {
    t.Field("m_MaskImage", &Window_Chat::m_MaskImage)
        .Field("m_ChImages", &Window_Chat::m_ChImages)
        .Field("m_ChNameTexts", &Window_Chat::m_ChNameTexts)
        .Field("m_ChNameBgTrans", &Window_Chat::m_ChNameBgTrans)
        .Field("m_ContentText", &Window_Chat::m_ContentText)
        .Field("m_CursorTrans", &Window_Chat::m_CursorTrans)
        .Field("m_PerWordSpeed", &Window_Chat::m_PerWordSpeed)
        .Method("Btn_ContentClick", &Window_Chat::Btn_ContentClick);
}

// Must step through the text exactly as TypedPrefix does, because this length is the end value of
// the count passed there. Bold tags around "Hi" give 2 when rich, and 9 when not.
size_t Window_Chat::VisibleLength(const std::string& text, bool rich) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        if (size_t tag = rich ? TagLength(text, i) : 0) {
            i += tag;
            continue;
        }
        ++count;
        ++i;
        while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return count;
}

std::string Window_Chat::TypedPrefix(const std::string& text, size_t count, bool rich) {
    size_t shown = 0, i = 0;
    while (i < text.size()) {
        if (size_t tag = rich ? TagLength(text, i) : 0) {
            i += tag;
            continue;
        }
        // Tested after the tag skip, so tags that follow the last shown character are included: at
        // the full count the closing tags are there too. A count beyond the length returns the
        // whole text.
        if (shown == count) break;
        ++shown;
        ++i;
        while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return text.substr(0, i);
}

bool Window_Chat::ChargeStartChat(const std::string& ParagraphId, bool IsSave) {
    // The same key that Close writes. A paragraph started with IsSave false never sets it and can
    // be played again.
    if (GameDataManager::GetOpreationData("WatchChat" + ParagraphId)) return false;
    auto it = GameDataManager::m_ChatParagraphDic->find(ParagraphId);
    if (it == GameDataManager::m_ChatParagraphDic->end()) return false;
    WindowManager* windows = WindowManager::Instance();
    auto* chat = windows ? windows->OpenWindow<Window_Chat>(WindowName::Window_Chat) : nullptr;
    if (!chat) return false;
    chat->StartChat(ParagraphId, it->second, IsSave);
    return true;
}

void Window_Chat::SetFinishCallBack(std::function<void()> FinishedCallBack) {
    // An empty function is dropped here, since calling one in Close would throw.
    if (FinishedCallBack) FinishedCallBacks().push_back(std::move(FinishedCallBack));
}

// This and the next two lookups return null for a place the layout does not fill, so callers test
// the pointer instead of the index.
engine::Image* Window_Chat::Portrait(int side) const {
    return side >= 0 && side < static_cast<int>(m_ChImages.size()) ? m_ChImages[side].get() : nullptr;
}
engine::Text* Window_Chat::NameText(int side) const {
    return side >= 0 && side < static_cast<int>(m_ChNameTexts.size()) ? m_ChNameTexts[side].get() : nullptr;
}
engine::RectTransform* Window_Chat::Plate(int side) const {
    return side >= 0 && side < static_cast<int>(m_ChNameBgTrans.size()) ? m_ChNameBgTrans[side].get() : nullptr;
}

void Window_Chat::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (m_CursorTrans) {
        // Made once, paused and kept alive, because every chat reuses it: BeginChat plays it and
        // Close pauses it.
        m_CursorTween = engine::TweenAnchorPosY(m_CursorTrans.get(), kCursorY, kCursorSeconds)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Yoyo)
                            .SetAutoKill(false)
                            .Pause();
    }
    if (UIRoot* root = UIRoot::Instance->get(); root && m_MaskImage) root->FitFullScreen(m_MaskImage->rectTransform());
    RefreshNames();
    auto* assets = AssetBundleManager::Instance();
    for (int i = 0; i < kSpeakers; ++i)
        if (assets && *kSpeakerTable[i].portrait)
            m_ChSprites[i] = assets->LoadAsset<engine::Sprite>(AssetBundleNames::textures, kSpeakerTable[i].portrait);
}

void Window_Chat::RefreshNames() {
    for (int i = 0; i < kSpeakers; ++i)
        m_ChNames[i] = *kSpeakerTable[i].nameId ? LanguageManager::Instance()->GetText(kSpeakerTable[i].nameId) : "";
}

void Window_Chat::StartChat(const std::string& ParagraphId, std::vector<std::string> TextsId, bool IsSave) {
    // A chat started over a running one must not let the old typewriter or taps carry over.
    m_TextTween.Kill();
    // Taps are ignored until BeginChat has put up the first line.
    m_IsBegin = false;
    m_IsTypeWord = false;
    // Read again for each chat, so a language change since Init shows in the names.
    RefreshNames();
    m_ParagraphId = ParagraphId;
    m_TextsId = std::move(TextsId);
    m_IsSave = IsSave;
    m_NowIndex = 0;
    // The first new speaker goes to the other place, (1 + 1) % 2 = 0.
    m_LastSide = 1;
    // An earlier BeginChat still waiting for its frame would call SetContentText as well and so
    // skip a line.
    StopCoroutine("BeginChat");
    StartCoroutine(BeginChat(this), "BeginChat");
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerAd();
}

engine::Routine Window_Chat::BeginChat(engine::Ref<Window_Chat> self) {
    self->m_CursorTween.Play();
    co_await engine::NextFrame{};
    // The window may have been destroyed during the wait; the Ref then tests false.
    if (!self) co_return;
    self->SetContentText();
    self->m_IsBegin = true;
}

void Window_Chat::SetPlateWidth(int side, float width, bool tween) {
    engine::RectTransform* plate = Plate(side);
    if (!plate) return;
    // A width tween still running would go on writing over the new size.
    engine::Tweens::Kill(plate);
    engine::Vector2 size{width, plate->sizeDelta().y};
    if (tween)
        engine::TweenSizeDelta(plate, size, kPlateSeconds);
    else
        plate->SetSizeDelta(size);
}

void Window_Chat::SetContentText() {
    if (m_NowIndex < 0 || m_NowIndex >= static_cast<int>(m_TextsId.size())) return;
    const std::string& id = m_TextsId[m_NowIndex];
    // A line without a row, or with a speaker number out of range, falls back to the narrator.
    int speaker = kNarrator;
    std::string line;
    auto found = GameDataManager::m_ChatManDic->find(id);
    if (found == GameDataManager::m_ChatManDic->end()) {
        engine::Debug::LogWarning("chat line " + id + " has no row in ChatTexts; shown empty, as the narrator");
    } else {
        if (found->second >= 0 && found->second < kSpeakers)
            speaker = found->second;
        else
            engine::Debug::LogWarning("chat line " + id + " names no speaker 0-3; shown as the narrator");
        line = LanguageManager::Instance()->GetText(id);
    }
    const std::string& name = m_ChNames[speaker];
    // Measures the name text as it stands, so a new name must be assigned before this is called.
    auto growPlate = [&](int side) {
        if (name.empty()) {
            SetPlateWidth(side, 0, false);
        } else if (engine::Text* text = NameText(side)) {
            SetPlateWidth(side, text->preferredWidth() + kPlatePadding, true);
        }
    };
    // A place without a sprite stays transparent, whatever colour is asked for.
    auto light = [](engine::Image* portrait, const engine::Color& on) {
        if (portrait) portrait->color = portrait->sprite ? on : kClear;
    };

    // A speaker whose name already stands in a place speaks from there. The narrator's empty name
    // matches a place nobody has taken yet.
    int side = -1;
    for (int s = 0; s < 2 && side < 0; ++s)
        if (NameText(s) && NameText(s)->text == name) side = s;
    if (side >= 0) {
        light(Portrait(1 - side), kGrey);
        light(Portrait(side), kLit);
        SetPlateWidth(1 - side, 0, false);
        growPlate(side);
    } else {
        // Nobody by that name is standing, so the place filled last is greyed and the other one is
        // taken. m_LastSide moves only in this branch: with Boy, Girl, Boy, Fairy, Boy's second
        // line leaves it at 1, and Fairy replaces Boy in place 0.
        if (engine::Image* old = Portrait(m_LastSide)) {
            if (old->sprite) {
                old->color = kGrey;
                SetPlateWidth(m_LastSide, 0, false);
            } else {
                old->color = kClear;
            }
        }
        side = (m_LastSide + 1) % 2;
        if (engine::Image* portrait = Portrait(side)) {
            if (m_ChSprites[speaker]) {
                portrait->sprite = m_ChSprites[speaker];
                portrait->SetNativeSize();
                portrait->color = kLit;
            } else {
                portrait->color = kClear;
                // A named speaker without a face must not keep the previous occupant's.
                if (!name.empty()) portrait->sprite = nullptr;
            }
        }
        // The narrator leaves the name and sprite of the place untouched, so its hidden occupant
        // is still found by name on the next line and lit again.
        if (!name.empty())
            if (engine::Text* text = NameText(side)) text->text = name;
        growPlate(side);
        m_LastSide = side;
    }

    m_TextTween.Kill();
    if (engine::Text* content = m_ContentText.get()) {
        content->text.clear();
        const bool rich = content->supportRichText;
        const size_t length = VisibleLength(line, rich);
        // The tween's lambdas hold Refs and test them, as the window or the text may be gone when
        // they run.
        engine::Ref<Window_Chat> self = this;
        engine::Ref<engine::Text> target = content;
        // The tween counts characters linearly from 0 to length, so each takes m_PerWordSpeed
        // seconds: 20 characters at 0.05 take about 1 second. The cast rounds down, so 3.7 shows
        // 3.
        m_TextTween = engine::Tweens::FromTo<float>(
                          content, [target, line, rich](float shown) {
                              if (target) target->text = TypedPrefix(line, static_cast<size_t>(shown), rich);
                          },
                          0.f, static_cast<float>(length), m_PerWordSpeed * static_cast<double>(length))
                          .SetEase(engine::Ease::Linear)
                          .OnComplete([self] {
                              if (self) self->m_IsTypeWord = false;
                          });
    }
    m_IsTypeWord = true;
    // From here the index names the following line; Btn_ContentClick compares it with the size to
    // see whether one is left.
    ++m_NowIndex;
}

// A finger's press lasts frames: the line may finish typing before its release.
void Window_Chat::OnEnable() {
    engine::Ref<Window_Chat> self(this);
    // Ahead of the event system, so a press and its release in one frame see the press first.
    m_PressHook = engine::Player::Current()->AddHook(engine::FramePhase::EventSystem, engine::hook_order::kDefault - 1,
                                                      [self] {
                                                          // Each press overwrites the flag, wherever on the
                                                          // screen it lands; the click that follows reads and
                                                          // clears it.
                                                          if (self && engine::Input::GetMouseButtonDown(0))
                                                              self->m_PressWhileTyping = self->m_IsTypeWord;
                                                      });
}

void Window_Chat::OnDisable() {
    if (engine::Player* p = engine::Player::Current(); p && m_PressHook) p->RemoveHook(m_PressHook);
    m_PressHook = 0;
    // A press whose release never arrived must not complete a line after the window is enabled
    // again.
    m_PressWhileTyping = false;
}

void Window_Chat::Btn_ContentClick() {
    if (!m_IsBegin) return;
    // If the line finishes between press and release, m_IsTypeWord is already false but
    // m_PressWhileTyping still holds, so the tap does not jump to a line the player has not asked
    // for.
    const bool completes = m_IsTypeWord || m_PressWhileTyping;
    m_PressWhileTyping = false;
    if (completes) {
        m_TextTween.Complete();
        m_IsTypeWord = false;
        return;
    }
    SoundManager::PlayButton();
    if (m_NowIndex < static_cast<int>(m_TextsId.size()))
        SetContentText();
    else
        Close();
}

void Window_Chat::Close() {
    // Written at whatever point the window closes, and m_IsSave is then cleared so that a second
    // Close does not write again.
    if (m_IsSave) GameDataManager::SaveOperationData("WatchChat" + m_ParagraphId);
    m_IsSave = false;
    m_IsBegin = false;
    m_IsTypeWord = false;
    m_CursorTween.Pause();
    m_TextTween.Kill();
    for (int s = 0; s < 2; ++s)
        if (engine::Image* portrait = Portrait(s)) {
            portrait->color = kClear;
            portrait->sprite = nullptr;
        }
    for (int s = 0; s < 2; ++s)
        if (engine::Text* text = NameText(s)) text->text.clear();
    if (m_ContentText) m_ContentText->text.clear();
    const float height = Plate(1) ? Plate(1)->sizeDelta().y : 0;
    for (int s = 0; s < 2; ++s)
        if (engine::RectTransform* plate = Plate(s)) {
            // A plate still growing would otherwise widen again after being set to 0.
            engine::Tweens::Kill(plate);
            plate->SetSizeDelta({0, height});
        }
    WindowBase::Close();
    // Taken first, so a callback may register one for the next close.
    std::vector<std::function<void()>> callbacks;
    // The swap empties the shared list before the loop, so each callback runs once and the vector
    // being walked cannot grow. The window is already closed by then, so a callback can start
    // another chat.
    callbacks.swap(FinishedCallBacks());
    for (auto& callback : callbacks) callback();
}
