/*
 * Gives the iOS reporting calls of GDT empty inline bodies, so callers compile and run while
 * nothing is recorded or sent. The methods are static, share no state and may be called in any
 * order or not at all; their arguments are discarded unread.
 */
#pragma once
#include <string>

// The iOS side of GDT action tracking. Switched off in this edition: every report is empty.
class GDTActionTrackAdapterIOS {
public:
    static void k_gdt_initGDTAction(const std::string&, const std::string&, const std::string&) {}
    static void k_gdt_registerEventByMethod(const std::string&) {}
    static void k_gdt_loginEventByMethod(const std::string&) {}
    static void k_gdt_reportBindSocialAccountEventByMethod(const std::string&) {}
    // The unnamed parameters keep the order of reportFinishQuestActionWithQuestID in
    // GDTActionTrackAdapter: id, type, name, number, description. Swapping two of the strings
    // would still compile.
    static void k_gdt_reportFinishQuestActionWithQuestID(const std::string&, const std::string&, const std::string&,
                                                        int, const std::string&) {}
    static void k_gdt_reportCreateRoleActionWithRole(const std::string&) {}
    static void k_gdt_reportUpgradeLevelActionWithLevel(int) {}
    static void k_gdt_reportViewContentActionWithContentType(const std::string&, const std::string&,
                                                            const std::string&) {}
    static void k_gdt_reportAddingToCartActionWithContentType(const std::string&, const std::string&,
                                                             const std::string&, int) {}
    static void k_gdt_reportCheckoutActionWithContentType(const std::string&, const std::string&, const std::string&,
                                                         int, bool, const std::string&, const std::string&) {}
    // In order: content type, name, id, number, channel, currency, value. The two ints are the
    // fourth and the seventh argument.
    static void k_gdt_reportPurchaseActionWithContentType(const std::string&, const std::string&, const std::string&,
                                                         int, const std::string&, const std::string&, int) {}
    static void k_gdt_reportAddPaymentChannelActionWithChannel(const std::string&) {}
    static void k_gdt_reportRateActionWithRate(double) {}
    static void k_gdt_reportShareActionWithChannel(const std::string&) {}
};
