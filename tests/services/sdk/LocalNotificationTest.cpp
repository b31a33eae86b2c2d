/*
 * Checks what LocalNotification hands to the native notification manager and what comes back from
 * it. Tests schedule through the different send forms and read the recorded entries from
 * NotificationManager::scheduled(), while the click test sends messages the other way and steps
 * the player until the hook hears them. The recorded state is static, so the fixture resets it
 * before and after each test. SdkWorld starts on Android, and a test that wants the other branch
 * switches the platform itself.
 */
#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/native/NotificationManager.h"
#include "services/sdk/LocalNotification.h"
#include "services/sdk/NativeMessages.h"
#include "tests/services/sdk/SdkWorld.h"

using platform::NotificationManager;

namespace {

class LocalNotifications : public testing_support::SdkWorld {
protected:
    void SetUp() override {
        SdkWorld::SetUp();
        NotificationManager::Reset();
    }
    void TearDown() override {
        SdkWorld::TearDown();
        // Reset once more after the world is down, so that whatever a test scheduled does not stay
        // in the static record.
        NotificationManager::Reset();
    }
};

// This form takes its delay in seconds: 40 * 24 * 3600 = 3,456,000 s, and times 1000 that is above
// the signed 32-bit limit of 2,147,483,647, so the product must be formed in 64 bits.
TEST_F(LocalNotifications, ScheduleCarriesTheNativeArgumentsAnd64BitDelay) {
    // Forty days: 3,456,000,000 ms does not fit 32 bits.
    EXPECT_EQ(LocalNotification::SendNotification(7, 40 * 24 * 3600, "Title", "Message"), 7);
    ASSERT_EQ(NotificationManager::scheduled().size(), 1u);
    const auto& n = NotificationManager::scheduled()[0];
    EXPECT_EQ(n.method, "SetNotificationNew");
    EXPECT_EQ(n.delayMs, 3456000000LL);
    EXPECT_EQ(n.title, "Title");
    EXPECT_EQ(n.ticker, "Message");
    // Red 255, green 68 and blue 68 pack to 0xFF4444, the colour this form sends when the caller
    // gives none.
    EXPECT_EQ(n.color, 255 * 65536 + 68 * 256 + 68);
    EXPECT_EQ(n.smallIcon, "notify_icon_small");
    EXPECT_EQ(n.channel, "default");
    EXPECT_EQ(n.bundle, "com.kestrel.escape");
    EXPECT_EQ(n.clickObject, "[LocalNotification]");
    EXPECT_EQ(n.clickMethod, "NotificationClick");
    // Clicks are addressed to this object by name, so sending must leave it in place and it must
    // survive scene loads, or a later click would have no receiver.
    auto* object = engine::GameObject::Find("[LocalNotification]");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKeptAcrossLoads());
}

TEST_F(LocalNotifications, SwitchedOffNotificationsScheduleNothing) {
    native().SetNotificationsOpen(false);
    // 0 comes back in place of the id, which tells the caller that nothing was scheduled.
    EXPECT_EQ(LocalNotification::SendNotification(7, 60, "T", "M"), 0);
    EXPECT_TRUE(NotificationManager::scheduled().empty());
    EXPECT_TRUE(log().ContainsAny("======本地通知未开启======"));
}

TEST_F(LocalNotifications, OffAndroidNothingReachesTheNativeSide) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    LocalNotification::SendNotificationNew(3, 1000, "T", "M", engine::Color::white(), nullptr);
    LocalNotification::CancelNotification(3);
    LocalNotification::ClearNotifications();
    EXPECT_TRUE(NotificationManager::scheduled().empty());
    EXPECT_EQ(NotificationManager::cleared(), 0);
}

TEST_F(LocalNotifications, RepeatingActionsCancelAndChannel) {
    std::vector<LocalNotification::Action> actions{{"open", "Open", "icon", true, "Handler", "OnAction"}};
    // The three flags are sound, vibrate and lights, in that order. The times are already in
    // milliseconds, so 60000 arrives unchanged, whereas the Span form takes seconds.
    LocalNotification::SendRepeatingNotification(5, 2000, 60000, "T", "M", engine::Color::black(), false, true, false,
                                                 "big", "snd", "ch", &actions);
    ASSERT_EQ(NotificationManager::scheduled().size(), 1u);
    const auto& n = NotificationManager::scheduled()[0];
    EXPECT_EQ(n.method, "SetRepeatingNotification");
    EXPECT_EQ(n.timeoutMs, 60000);
    EXPECT_FALSE(n.sound);
    EXPECT_TRUE(n.vibrate);
    ASSERT_EQ(n.actions.size(), 1u);
    EXPECT_EQ(n.actions[0].handlerMethod, "OnAction");
    LocalNotification::CancelNotification(5);
    EXPECT_TRUE(NotificationManager::scheduled().empty());
    LocalNotification::CreateChannel("c", "Name", "Desc", engine::Color::white(), true, "s",
                                     LocalNotification::Importance::High, false, {100, 200});
    ASSERT_EQ(NotificationManager::channels().size(), 1u);
    EXPECT_EQ(NotificationManager::channels()[0].importance, 4);
    // White packs to 24 bits, with alpha left out.
    EXPECT_EQ(NotificationManager::channels()[0].lightColor, 0xFFFFFF);
}

TEST_F(LocalNotifications, ClicksComeBackOnePerFrameToTheHook) {
    LocalNotification::SendNotification(11, 60, "T", "M");
    LocalNotification::SendNotification(12, 60, "T", "M");
    std::vector<int> heard;
    *LocalNotification::OnNotificationClick = [&](int id) { heard.push_back(id); };
    EXPECT_TRUE(NotificationManager::Click(11));
    EXPECT_TRUE(NotificationManager::Click(12));
    // Nothing was scheduled under id 99, so this click is refused and adds nothing to the pending
    // count checked below.
    EXPECT_FALSE(NotificationManager::Click(99));
    // Text that is not a number still counts as a click and is heard as id 0.
    K_SDK::NativeMessages::Send("[LocalNotification]", "NotificationClick", "not a number");
    Step();  // native messages reach the main thread after this frame's updates
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(LocalNotification::PendingClicks(), 3u);
    Step();
    ASSERT_EQ(heard.size(), 1u);
    // Three frames for the two clicks that are left: 12, then 11, then a frame that must add
    // nothing.
    Step(3);
    // Last in, first out: the stack pops the newest click first.
    EXPECT_EQ(heard, (std::vector<int>{0, 12, 11}));
}

// The colour goes native as 0xRRGGBB, each channel rounded and clamped.
TEST_F(LocalNotifications, ColoursGoNativeAsRoundedRedGreenBlue) {
    struct Case {
        engine::Color color;
        int32_t native;
    };
    // Each channel is clamped to 0..1 and becomes v * 255, rounded: 0.5 gives 127.5, so 128 or
    // 0x80; 0.002 gives 0.51, so 1; 0.998 gives 254.49, so 254 or 0xFE. Alpha has no place in the
    // result: the half-tone case has alpha 0 and keeps its colour.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0xFF0000},     {{0, 1, 0, 1}, 0x00FF00},       {{0, 0, 1, 1}, 0x0000FF},
        {{0.5f, 0.25f, 0.75f, 0}, 0x8040BF}, {{-1, 2, 0.002f, 1}, 0x00FF01}, {{0.998f, 0, 0.001f, 1}, 0xFE0000},
    };
    for (const Case& c : cases) {
        LocalNotification::SendNotificationNew(1, 0, "T", "M", c.color, nullptr);
        // Guards the back() below, which is undefined on an empty list.
        ASSERT_FALSE(NotificationManager::scheduled().empty());
        EXPECT_EQ(NotificationManager::scheduled().back().color, c.native) << std::hex << c.native;
        EXPECT_EQ(LocalNotification::ColorToInt(c.color), c.native) << std::hex << c.native;
    }
}

TEST_F(LocalNotifications, EachFormCarriesItsFlagsAndTimesInMilliseconds) {
    // With the flags spelled out the delay is in milliseconds, so 1500 stays 1500, while the short
    // form multiplies seconds by 1000.
    LocalNotification::SendNotification(1, 1500, "T", "M", engine::Color::white(), true, false, true, "big", "snd", "ch",
                                        nullptr);
    LocalNotification::SendNotification(2, 1500, "T", "M", engine::Color::white(), false, true, false, "", "", "ch",
                                        nullptr);
    // Both times are in seconds here: 2 and 90 arrive as 2000 and 90000 ms. With no flags given,
    // sound, vibration and lights are all on.
    LocalNotification::SendRepeatingNotificationSpan(3, 2, 90, "T", "M", engine::Color::white());
    const auto& s = NotificationManager::scheduled();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].method, "SetNotification");
    EXPECT_EQ(s[0].delayMs, 1500);
    EXPECT_TRUE(s[0].sound);
    EXPECT_FALSE(s[0].vibrate);
    EXPECT_TRUE(s[0].lights);
    EXPECT_EQ(s[0].soundName, "snd");
    EXPECT_EQ(s[0].bigIcon, "big");
    EXPECT_FALSE(s[1].sound);
    EXPECT_TRUE(s[1].vibrate);
    EXPECT_FALSE(s[1].lights);
    EXPECT_EQ(s[2].method, "SetRepeatingNotification");
    EXPECT_EQ(s[2].delayMs, 2000);
    EXPECT_EQ(s[2].timeoutMs, 90000);
    EXPECT_TRUE(s[2].sound && s[2].vibrate && s[2].lights);

    // Off Android a cancel does not reach what was scheduled on it.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    LocalNotification::CancelNotification(1);
    LocalNotification::ClearNotifications();
    EXPECT_EQ(NotificationManager::scheduled().size(), 3u);
    EXPECT_EQ(NotificationManager::cleared(), 0);
}

}  // namespace
