#pragma once
#include <string>

#include "services/analytics/IAnalytics.h"

// The game's analytics helpers. Each event goes to TalkingData with its parameters; the value is 1
// unless an operation says otherwise.
class GameAnalysis {
public:
    static void Init() {}
    static void SetAccount() {}
    static void CheckGoldNum() {}

    static void VideoGetGold();
    static void AppraiseGetGold();
    static void FirstFreeGold();
    static void ClickMoreGame(int index);
    static void OpenMoreGame();
    static void NetWorkError();
    static void ConnectError();
    static void ConnectOK();
    static void StartCloseCase(int ID);
    static void CloseCaseFilad(int FlowID);
    static void StartVerify(int GuessID);
    // Nothing is sent without a dictionary.
    static void VerifyError(const AnalyticsParameters* dic);
    // Types 0 to 2 only; num is not reported.
    static void SignInGet(int type, int num);
    // Keeps the highest level in the preference "UserLevel"; sends nothing.
    static void SetUserLevel(int level);

    static void OnPurchase(const std::string& /*item*/, int /*itemNumber*/, double /*priceInVirtualCurrency*/) {}
    static void OnUse(const std::string& /*item*/, int /*itemNumber*/) {}
};
