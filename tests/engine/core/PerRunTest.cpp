/*
 * Checks that values held in PerRun go back to their initial state when a Player is destroyed. A
 * value registers itself on first use, and the Player's teardown then resets the registered ones,
 * either from the initial value or through a given reset function. Tests build and drop
 * short-lived players to trigger this, and the last ones do so around first uses from other
 * threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/PerRun.h"
#include "engine/core/Player.h"

namespace {

struct Record {
    std::string name = "fresh";
    std::vector<int> values;
};

// Static, as the engine's own per-run state is.
engine::PerRun<int> g_number{-1};
engine::PerRun<std::string> g_text{std::string("start")};
engine::PerRun<Record> g_record;
// A unique_ptr cannot be copied from a stored initial value, so a factory makes a new one for
// every reset.
engine::PerRun<std::unique_ptr<int>> g_owned{[] { return std::make_unique<int>(7); }};

int g_closed = 0;
// The second function replaces the usual reset and gets the live value by reference, so the value
// can carry over from one run to the next.
engine::PerRun<int> g_counter{[] { return 0; }, [](int& runs) {
                                  ++runs;  // counts runs instead of going back to 0
                                  ++g_closed;
                              }};

// The player is destroyed as soon as it is built, which makes one teardown.
void TearDownOnePlayer() { engine::Player player; }

TEST(PerRun, ValuesReturnToTheirInitialValueWhenThePlayerIsTornDown) {
    {
        engine::Player player;
        EXPECT_EQ(*g_number, -1);
        EXPECT_EQ(g_text.get(), "start");
        EXPECT_EQ(g_record->name, "fresh");
        EXPECT_EQ(**g_owned, 7);
        *g_number = 5;
        g_text.get() = "changed";
        g_record->name = "used";
        g_record->values = {1, 2};
        *g_owned = std::make_unique<int>(9);
        EXPECT_EQ(*g_number, 5);
        EXPECT_EQ(**g_owned, 9);
    }
    EXPECT_EQ(*g_number, -1);
    EXPECT_EQ(*g_text, "start");
    EXPECT_EQ(g_record->name, "fresh");
    EXPECT_TRUE(g_record->values.empty());
    // Stops the test on a null pointer, which the next line would dereference.
    ASSERT_TRUE(*g_owned);
    EXPECT_EQ(**g_owned, 7);
}

TEST(PerRun, AGivenResetRunsInPlaceOfTheInitialValueOncePerTeardown) {
    // Compares with counts read beforehand, because teardowns in other tests of the same process
    // may have raised them. This read is also a use, so the value is registered before the two
    // teardowns.
    int runs = *g_counter;
    int closed = g_closed;
    TearDownOnePlayer();
    TearDownOnePlayer();
    EXPECT_EQ(*g_counter, runs + 2);
    EXPECT_EQ(g_closed, closed + 2);
}

TEST(PerRun, NothingRegistersBeforeTheFirstUse) {
    int resets = 0;
    engine::PerRun<int> unused{[] { return 3; }, [&resets](int&) { ++resets; }};
    TearDownOnePlayer();
    EXPECT_FALSE(unused.registered());
    EXPECT_EQ(resets, 0);
    unused.get();
    EXPECT_TRUE(unused.registered());
    TearDownOnePlayer();
    EXPECT_EQ(resets, 1);
}

TEST(PerRun, ADestroyedValueIsNoLongerReset) {
    int resets = 0;
    {
        // Declared after resets and in an inner scope: it is gone before the teardown, and its
        // registration must go with it.
        engine::PerRun<int> local{[] { return 0; }, [&resets](int&) { ++resets; }};
        local.get();
    }
    TearDownOnePlayer();
    EXPECT_EQ(resets, 0);
}

TEST(PerRun, AValueFirstUsedByAnotherResetIsResetInTheSameTeardown) {
    // Static locals can be used in the reset function without a capture, and they outlive the
    // test, as their registrations do.
    static engine::PerRun<int> inner{0};
    static engine::PerRun<int> outer{[] { return 0; }, [](int& v) {
                                         v = 0;
                                         *inner = 4;  // first use, during teardown
                                     }};
    *outer = 1;
    TearDownOnePlayer();
    EXPECT_TRUE(inner.registered());
    // Teardown has to pick up values registered while it is running. If it went through a list
    // fixed at its start, inner would still be 4.
    EXPECT_EQ(*inner, 0);
}

// Another thread (the advert SDK's, say) makes first uses while players come and go: each value
// registers once, and the next teardown resets every one of them exactly once.
TEST(PerRun, FirstUsesFromAnotherThreadRegisterOnceWhilePlayersTearDown) {
    constexpr int kValues = 64;
    std::vector<std::unique_ptr<engine::PerRun<int>>> values;
    // The array never moves, so the reset functions can hold plain pointers to its elements.
    std::unique_ptr<std::atomic<int>[]> resets(new std::atomic<int>[kValues]);
    for (int i = 0; i < kValues; ++i) {
        resets[i] = 0;
        std::atomic<int>* count = &resets[i];
        values.push_back(std::make_unique<engine::PerRun<int>>([] { return 0; }, [count](int&) { ++*count; }));
    }
    // Holds both threads at the start so that their first uses overlap with the teardowns below.
    std::atomic<bool> go{false};
    auto firstUses = [&](int from) {
        while (!go) std::this_thread::yield();
        // Thread a takes the even indices and thread b the odd ones.
        for (int i = from; i < kValues; i += 2) {
            values[i]->registered();
            values[i]->get();
        }
    };
    std::thread a(firstUses, 0);
    std::thread b(firstUses, 1);
    go = true;
    for (int i = 0; i < 20; ++i) TearDownOnePlayer();
    a.join();
    b.join();
    for (int i = 0; i < kValues; ++i) {
        // Both threads touching the same value must not register it twice.
        values[i]->get();
        // Resets from the 20 teardowns depend on timing, so the counts start again at 0 once the
        // threads have been joined. The single teardown that follows must then give exactly 1.
        resets[i] = 0;
    }
    TearDownOnePlayer();
    for (int i = 0; i < kValues; ++i) EXPECT_EQ(resets[i].load(), 1) << "value " << i;
}

TEST(PerRun, TwoThreadsFirstUsingOneValueRegisterItOnce) {
    for (int round = 0; round < 50; ++round) {
        // Declared before shared, so the counter outlives the value whose reset function refers to
        // it.
        std::atomic<int> resets{0};
        engine::PerRun<int> shared{[] { return 0; }, [&resets](int&) { ++resets; }};
        // Each thread counts itself in and spins until both have arrived, so the two first uses
        // happen as close together as possible.
        std::atomic<int> ready{0};
        auto use = [&] {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            shared.registered();
            shared.get();
        };
        std::thread a(use);
        std::thread b(use);
        a.join();
        b.join();
        TearDownOnePlayer();
        // A double registration would show here as 2. ASSERT ends the test at the first bad round.
        ASSERT_EQ(resets.load(), 1) << "round " << round;
    }
}

}  // namespace
