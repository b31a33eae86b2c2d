/*
 * Checks the two listener registries, EventCenter and NotificationCenter: who is called, in what
 * order, and what happens when the list changes during a send. Listeners append to a shared
 * record, and tests compare it with the exact expected sequence. The registries differ on purpose
 * in these tests: EventCenter drops pairs without an owner and reaches listeners added during a
 * send, while NotificationCenter calls ownerless observers and leaves new ones for a later
 * dispatch. One test sends from two threads while the main thread keeps changing the lists.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/EventCenter.h"
#include "foundation/core/NotificationCenter.h"
#include "tests/foundation/KestrelWorld.h"

using K_SDK::EventCenter;
using K_SDK::EventCenterName;
using Kestrel::SDK::NotificationCenter;
using Kestrel::SDK::NotificationName;

namespace {

// The registries are reached through static calls and a shared instance, so the fixture holds only
// the call record and some owners.
class EventCenterTest : public testing_support::KestrelWorld {
protected:
    // Appends the listener's tag to the call record.
    K_SDK::EventAction Recorder(std::string tag) {
        // The tag is copied into the listener, while the record is reached through the fixture, so
        // all recorders write to one list and their relative order shows.
        return [this, tag](const std::any&) { calls.push_back(tag); };
    }
    std::vector<std::string> calls;
    // Owners are told apart by address alone; their values play no part.
    int ownerA = 0, ownerB = 0, ownerC = 0;
};

TEST_F(EventCenterTest, EveryMemberIsSentAsTheTextOfItsName) {
    // The order must follow the enum, because the loop casts the index to EventCenterName: index
    // 3, for example, must be RewardClose.
    const std::vector<std::string> names = {
        "PlayVideoName", "PlayInterstitialName", "RewardComplete", "RewardClose", "RewardFail",
        "InterstitialClose", "AdClose", "PlayAd", "TopOnEcpm", "UserInfo", "LoginOut", "SwitchAccount",
        "IDFA", "LanguageChanged", "OnUserDataSignError", "Ecpm", "ADSourceName"};
    for (size_t i = 0; i < names.size(); ++i) {
        EventCenter::AddEvent(&ownerA, static_cast<EventCenterName>(i), Recorder(names[i]));
        // Registering by enum and sending by text proves that both lead to the same list. A wrong
        // name would leave its tag out of the record.
        EventCenter::SendEvent(names[i]);
    }
    EXPECT_EQ(calls, names);
    calls.clear();
    // Now the other way round: registered by text, sent by enum. The new listener joins the list
    // made in the loop, so the earlier one is heard first.
    EventCenter::AddEvent(&ownerA, "RewardClose", Recorder("text"));
    EventCenter::SendEvent(EventCenterName::RewardClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"RewardClose", "text"}));
}

TEST_F(EventCenterTest, ListenersHearTheArgumentInRegistrationOrderAndTwiceWhenAddedTwice) {
    std::vector<std::string> seen;
    // The cast throws unless the argument holds a std::string, which is why the send below wraps
    // its literal in one.
    auto action = [&](const std::any& a) { seen.push_back(std::any_cast<std::string>(a)); };
    EventCenter::AddEvent(&ownerA, EventCenterName::IDFA, Recorder("a"));
    EventCenter::AddEvent(&ownerB, EventCenterName::IDFA, action);
    EventCenter::AddEvent(&ownerC, EventCenterName::IDFA, Recorder("c"));
    // The same owner and action again: this makes a second entry and does not replace the first,
    // so "id-1" is seen twice.
    EventCenter::AddEvent(&ownerB, EventCenterName::IDFA, action);
    EventCenter::SendEvent(EventCenterName::IDFA, std::string("id-1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"id-1", "id-1"}));
}

TEST_F(EventCenterTest, UnknownNameDoesNothingAndMakesNoList) {
    EventCenter::AddEvent(&ownerA, EventCenterName::RewardClose, Recorder("a"));
    // Neither name has a list: one is no member at all, the other a member nobody registered for.
    // Looking them up must not create an empty list as a side effect.
    EventCenter::SendEvent("NoSuchEvent", 1);
    EventCenter::SendEvent(EventCenterName::Ecpm);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(EventCenter::HasList("NoSuchEvent"));
    EXPECT_FALSE(EventCenter::HasList("Ecpm"));
}

TEST_F(EventCenterTest, PairsWithoutOwnerOrActionAreDroppedUnheardAtTheFirstSend) {
    EventCenter::AddEvent(&ownerA, EventCenterName::RewardClose, Recorder("a"));
    // The two dead pairs stand next to each other between live ones, so a walk that skips an entry
    // after dropping one would miss the second dead pair or "c".
    EventCenter::AddEvent(nullptr, EventCenterName::RewardClose, Recorder("ownerless"));
    EventCenter::AddEvent(&ownerB, EventCenterName::RewardClose, nullptr);
    EventCenter::AddEvent(&ownerC, EventCenterName::RewardClose, Recorder("c"));
    EventCenter::SendEvent(EventCenterName::RewardClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    // Four pairs were added and two remain, so the send itself did the clean-up.
    EXPECT_EQ(EventCenter::ListenerCount("RewardClose"), 2u);
    EventCenter::SendEvent(EventCenterName::RewardClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a", "c"}));
}

TEST_F(EventCenterTest, SetEventLeavesOnlyItsPair) {
    EventCenter::AddEvent(&ownerA, EventCenterName::RewardClose, Recorder("a"));
    EventCenter::AddEvent(&ownerB, EventCenterName::RewardClose, Recorder("b"));
    // Replaces both earlier pairs although they belong to other owners. The next call shows that
    // it also works for a name that has no list yet.
    EventCenter::SetEvent(&ownerC, "RewardClose", Recorder("set"));
    EventCenter::SetEvent(&ownerC, EventCenterName::PlayAd, Recorder("fresh list"));
    EventCenter::SendEvent(EventCenterName::RewardClose);
    EventCenter::SendEvent(EventCenterName::PlayAd);
    EXPECT_EQ(calls, (std::vector<std::string>{"set", "fresh list"}));
}

TEST_F(EventCenterTest, RemoveEventTakesTheOwnerOutOfEveryNameAndKeepsTheRestInOrder) {
    for (auto name : {EventCenterName::RewardComplete, EventCenterName::RewardClose, EventCenterName::InterstitialClose}) {
        // The removed owner holds the first and third of four places in each list, so removal must
        // go on past its first match and leave "a" before "c".
        EventCenter::AddEvent(&ownerB, name, Recorder("b1"));
        EventCenter::AddEvent(&ownerA, name, Recorder("a"));
        EventCenter::AddEvent(&ownerB, name, Recorder("b2"));
        EventCenter::AddEvent(&ownerC, name, Recorder("c"));
    }
    EventCenter::RemoveEvent(&ownerB);
    for (auto name : {EventCenterName::RewardComplete, EventCenterName::RewardClose, EventCenterName::InterstitialClose})
        EventCenter::SendEvent(name);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a", "c", "a", "c"}));
}

TEST_F(EventCenterTest, ChangesDuringASendKeepTheWalkWhole) {
    // Added during the send: reached in it. An earlier pair removed during the send must not make the
    // walk skip the pair after the remover.
    EventCenter::AddEvent(&ownerB, EventCenterName::RewardClose, Recorder("b"));
    EventCenter::AddEvent(&ownerA, EventCenterName::RewardClose, [&](const std::any&) {
        calls.push_back("a");
        // The size is 2 only in the first send, after "b" and "a". In the second send "b" is gone
        // and the size here is 1, so nothing is added again.
        if (calls.size() == 2) {
            EventCenter::AddEvent(&ownerA, EventCenterName::RewardClose, Recorder("added"));
            // Taking out the first pair moves "c" from index 2 to 1. A walk that simply went on to
            // index 2 would pass it by.
            EventCenter::RemoveEvent(&ownerB);
        }
    });
    EventCenter::AddEvent(&ownerC, EventCenterName::RewardClose, Recorder("c"));
    EventCenter::SendEvent(EventCenterName::RewardClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "c", "added"}));
    // What stays is "a", "c" and "added".
    EXPECT_EQ(EventCenter::ListenerCount("RewardClose"), 3u);
    calls.clear();
    EventCenter::SendEvent(EventCenterName::RewardClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "added"}));
}

TEST_F(EventCenterTest, APairRemovedDuringASendIsNotCalledLaterInIt) {
    EventCenter::AddEvent(&ownerA, EventCenterName::AdClose, [&](const std::any&) {
        calls.push_back("a");
        // The removed pair is still ahead of the walk. Sending from a copy of the list made at the
        // start would call it anyway.
        EventCenter::RemoveEvent(&ownerC);
    });
    EventCenter::AddEvent(&ownerB, EventCenterName::AdClose, Recorder("b"));
    EventCenter::AddEvent(&ownerC, EventCenterName::AdClose, Recorder("c"));
    EventCenter::SendEvent(EventCenterName::AdClose);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(EventCenter::ListenerCount("AdClose"), 2u);
}

TEST_F(EventCenterTest, AThrowingListenerEndsTheSendAndDeadPairsWaitForTheNext) {
    bool fail = true;
    // A dead pair placed before the throwing listener, to show when it is cleared away.
    EventCenter::AddEvent(nullptr, EventCenterName::RewardFail, Recorder("ownerless"));
    EventCenter::AddEvent(&ownerA, EventCenterName::RewardFail, [&](const std::any&) {
        if (fail) throw std::runtime_error("listener failed");
    });
    EventCenter::AddEvent(&ownerB, EventCenterName::RewardFail, Recorder("b"));
    EXPECT_THROW(EventCenter::SendEvent(EventCenterName::RewardFail), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    // The exception leaves the send before any clean-up, so all three pairs are still counted; the
    // complete send below brings the number down to two.
    EXPECT_EQ(EventCenter::ListenerCount("RewardFail"), 3u);
    fail = false;
    EventCenter::SendEvent(EventCenterName::RewardFail);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(EventCenter::ListenerCount("RewardFail"), 2u);
}

TEST_F(EventCenterTest, SendsFromTwoThreadsReachEveryStandingListenerOnceWhileTheMainThreadRegisters) {
    constexpr int kListeners = 5;
    constexpr int kSendsPerThread = 2000;
    // Atomic because both sender threads may run the same listener at once.
    std::atomic<int> heard[kListeners] = {};
    int owners[kListeners] = {};
    int churn = 0;
    // Pairs ahead of the standing listeners, taken out while the sends run.
    for (int n = 0; n < 200; ++n) {
        EventCenter::AddEvent(nullptr, EventCenterName::RewardComplete, [](const std::any&) {});
        // Puts 400 removable pairs in front, so that taking them out shifts the standing listeners
        // while other threads walk the list.
        EventCenter::AddEvent(&churn, EventCenterName::RewardComplete, [](const std::any&) {});
    }
    for (int i = 0; i < kListeners; ++i)
        EventCenter::AddEvent(&owners[i], EventCenterName::RewardComplete, [&heard, i](const std::any&) { ++heard[i]; });

    std::atomic<bool> go{false};
    auto sender = [&] {
        while (!go) std::this_thread::yield();
        for (int n = 0; n < kSendsPerThread; ++n) EventCenter::SendEvent(EventCenterName::RewardComplete);
    };
    std::thread t1(sender), t2(sender);
    go = true;
    // Churn on the same list: owned pairs come and go, ownerless ones are dropped by the senders.
    for (int n = 0; n < 500; ++n) {
        EventCenter::AddEvent(&churn, EventCenterName::RewardComplete, [](const std::any&) {});
        EventCenter::AddEvent(nullptr, EventCenterName::RewardComplete, [](const std::any&) {});
        // Works on a different name, so the set of lists may change too, not only the list being
        // sent.
        EventCenter::SetEvent(&churn, EventCenterName::RewardClose, [](const std::any&) {});
        // The first pass, n = 0, already removes the 200 churn pairs added ahead of the listeners;
        // later passes remove what has gathered since.
        if (n % 3 == 0) EventCenter::RemoveEvent(&churn);
    }
    t1.join();
    t2.join();
    // Read after both joins, so the counts are final. Two threads with 2000 sends each give 4000;
    // a skipped pair would show as less, a repeated one as more.
    for (int i = 0; i < kListeners; ++i) EXPECT_EQ(heard[i].load(), 2 * kSendsPerThread) << "listener " << i;
}

TEST_F(EventCenterTest, NotificationsReachObserversInOrderWithoutNullTests) {
    auto& center = NotificationCenter::Instance();
    EXPECT_EQ(&center, &NotificationCenter::Instance());
    // A dispatch without observers or an argument must simply return.
    center.DoNotificationCenter(NotificationName::RefreshLanguage);  // nobody listens yet

    std::vector<std::string> seen;
    center.addObserver([&](const std::any& a) { seen.push_back("a" + std::to_string(std::any_cast<int>(a))); },
                       &ownerA, NotificationName::RefreshLanguage);
    // Unlike in EventCenter, a null owner does not get an observer dropped: it is heard in every
    // dispatch of its name here.
    center.addObserver([&](const std::any&) { seen.push_back("ownerless"); }, nullptr,
                       NotificationName::RefreshLanguage);
    center.addObserver([&](const std::any&) { seen.push_back("gold"); }, &ownerB, NotificationName::RefreshGlod);
    center.DoNotificationCenter(NotificationName::RefreshLanguage, 7);
    center.DoNotificationCenter(NotificationName::RefreshLanguage, 8);
    EXPECT_EQ(seen, (std::vector<std::string>{"a7", "ownerless", "a8", "ownerless"}));

    seen.clear();
    // Removal goes by owner, so the ownerless observer stays and still answers.
    center.RemoveObserver(&ownerA);
    center.DoNotificationCenter(NotificationName::RefreshLanguage, 9);
    EXPECT_EQ(seen, (std::vector<std::string>{"ownerless"}));
}

TEST_F(EventCenterTest, ObserversChangedDuringADispatchDoNotBreakIt) {
    auto& center = NotificationCenter::Instance();
    std::vector<std::string> seen;
    // The first text's refresh destroys the second and makes a new one.
    center.addObserver(
        [&](const std::any&) {
            seen.push_back("first");
            // Removes an observer the dispatch has not reached yet, then adds one behind it;
            // neither may run in this dispatch.
            center.RemoveObserver(&ownerB);
            center.addObserver([&](const std::any&) { seen.push_back("new"); }, &ownerC,
                               NotificationName::RefreshLanguage);
        },
        &ownerA, NotificationName::RefreshLanguage);
    center.addObserver([&](const std::any&) { seen.push_back("second"); }, &ownerB, NotificationName::RefreshLanguage);
    center.DoNotificationCenter(NotificationName::RefreshLanguage);
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    // The first observer and the new one are left. The test dispatches once, since each dispatch
    // would add another "new".
    EXPECT_EQ(center.ObserverCount(NotificationName::RefreshLanguage), 2u);
}

}  // namespace
