// A listener removed from another thread while an event is being delivered: the removal's flag is
// written under the registry's lock and read by the delivering thread, which holds no lock then.
// Run under ThreadSanitizer (scripts/test-tsan.sh) this shows the flag is shared safely; in every
// build it shows a listener removed mid-delivery is not called later in that delivery.
#include "ofEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
struct Gate {
    // The handshake uses relaxed atomics only, so it orders nothing between the two threads: the
    // removal flag has to be safe on its own.
    std::atomic<bool> inDelivery{false};
    std::atomic<bool> removed{false};
    void first(int&) {
        inDelivery.store(true, std::memory_order_relaxed);
        while (!removed.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
};
struct Counter {
    int calls = 0;
    void second(int&) { ++calls; }
};
} // namespace

TEST(EventsRace, AListenerRemovedByAnotherThreadDuringADeliveryIsNotCalledInIt) {
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        ofEvent<int> ev;
        Gate gate;
        Counter counter;
        ofAddListener(ev, &gate, &Gate::first, 100);
        ofAddListener(ev, &counter, &Counter::second, 200);
        std::thread remover([&] {
            while (!gate.inDelivery.load(std::memory_order_relaxed)) std::this_thread::yield();
            ofRemoveListener(ev, &counter, &Counter::second, 200);
            gate.removed.store(true, std::memory_order_relaxed);
        });
        int value = round;
        ofNotifyEvent(ev, value);
        remover.join();
        EXPECT_EQ(counter.calls, 0) << "round " << round;
        EXPECT_EQ(ev.size(), 1u);
    }
}
