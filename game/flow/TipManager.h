#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/MonoSingleton.h"
#include "game/flow/TipData.h"
#include "game/flow/Tipsword.h"

// The hint tables and the hints bought (the save file "GameTips"), on the scene object
// "TipManager" kept for the run.
class TipManager : public Kestrel::Core::MonoSingleton<TipManager> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"TipManager"};

    // The instance; a warning when there is none.
    static TipManager* Get();

    // Loads both tables from "gamedatas" and the bought hints.
    static void Init(const std::string& tipConfigName, const std::string& tipwordName);
    // Forgets every bought hint, in memory and in "GameTips".
    static void ClearData();
    // Records a purchase on the instance; true also when it was bought already.
    static bool AddUnLock(const std::string& id);

    // The same steps from texts; a table that does not parse logs its error.
    void ReadTipConfig(const std::string* text);
    void ReadGameTips();
    void ReadTipsword(const std::string* text);

    // The chapter's hints in table order (chapter number = index + 1).
    std::vector<TipsInfo> GetNowMissionAllTipsInfo(int missionId) const;
    // The chapter's bought ids, in the bought list's order.
    std::vector<std::string> GetMissionAreadyBuyTips(int missionId) const;
    void ShortGameTips();
    bool IsUnLock(const std::string& id) const;
    bool AddUnLockTip(const std::string& id);
    const TipsInfo* GetTipInfoByID(const std::string& id) const;
    // The text in the player's language; "" for an id without a row.
    std::string GetTipWord(const std::string& id) const;

    // The first of the chapter's hints that is offered and not bought (CheckBuy), or offered at all.
    const TipsInfo* FirstToBuy(int missionId) const;
    const TipsInfo* FirstOffered(int missionId) const;
    // Used up: every entry of the condition is a set flag of the chapter; an empty entry never is.
    static bool IsConditionMet(const std::string& condition);
    // The integer before the first "_"; 0 when it is none.
    static int MissionOf(const std::string& id);

    std::optional<TipData> m_TipData;
    std::optional<Tipsword> m_Tipsword;
    std::vector<std::string> m_GameTips;
};
