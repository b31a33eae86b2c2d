#pragma once
#include <functional>
#include <string>

// GDT action tracking (attribution). Switched off in this edition: Init only checks the
// configuration, and every report is empty (the rating's value reaches only the tests' observer).
class GDTActionTrackAdapter {
public:
    static inline std::function<void(const std::string& call)> observerForTests;

    static void Init();

    static void initGDTAction(const std::string& /*appId*/, const std::string& /*secretKey*/,
                              const std::string& /*channel*/) {}
    static void registerEventByMethod(const std::string& /*method*/) {}
    static void loginEventByMethod(const std::string& /*method*/) {}
    static void reportBindSocialAccountEventByMethod(const std::string& /*method*/) {}
    static void reportFinishQuestActionWithQuestID(const std::string& /*questId*/, const std::string& /*questType*/,
                                                   const std::string& /*questName*/, int /*questNo*/,
                                                   const std::string& /*description*/) {}
    static void reportCreateRoleActionWithRole(const std::string& /*role*/) {}
    static void reportUpgradeLevelActionWithLevel(int /*level*/) {}
    static void reportViewContentActionWithContentType(const std::string& /*contentType*/,
                                                       const std::string& /*contentName*/,
                                                       const std::string& /*contentId*/) {}
    static void reportAddingToCartActionWithContentType(const std::string& /*contentType*/,
                                                        const std::string& /*contentName*/,
                                                        const std::string& /*contentId*/, int /*number*/) {}
    static void reportCheckoutActionWithContentType(const std::string& /*contentType*/,
                                                    const std::string& /*contentName*/,
                                                    const std::string& /*contentId*/, int /*number*/,
                                                    bool /*isVirtualCurrency*/,
                                                    const std::string& /*virtualCurrencyType*/,
                                                    const std::string& /*currency*/) {}
    static void reportPurchaseActionWithContentType(const std::string& /*contentType*/,
                                                    const std::string& /*contentName*/,
                                                    const std::string& /*contentId*/, int /*number*/,
                                                    const std::string& /*channel*/, const std::string& /*currency*/,
                                                    int /*value*/) {}
    static void reportAddPaymentChannelActionWithChannel(const std::string& /*channel*/) {}
    static void reportRateActionWithRate(double rate) {
        if (observerForTests) observerForTests("reportRateActionWithRate(" + ValueText(rate) + ")");
    }
    static void reportShareActionWithChannel(const std::string& /*channel*/) {}

private:
    static std::string ValueText(double value);
};
