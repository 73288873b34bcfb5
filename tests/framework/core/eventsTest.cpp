/*
 * Checks how events deliver to their listeners: order by ascending priority, refusal of
 * duplicates, a payload shared by reference, and removal while a delivery runs. The first tests
 * add and remove listeners by hand; the later ones hold subscriptions through tokens, which end
 * them when destroyed, reassigned or unsubscribed. The expectations read the logs and counters
 * that listeners fill right after ofNotifyEvent returns, so delivery must finish within that call.
 */
#include "ofEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
struct Recorder {
    // Borrowed from the test, which declares the log before its recorders so that it outlives
    // them; recorders sharing one log show the order between them.
    std::vector<std::string>* log;
    std::string name;
    void onInt(int& v) { log->push_back(name + ":" + std::to_string(v)); }
    void bump(int& v) { ++v; }
    void stop(int&) {
        log->push_back(name + ":stop");
        throw ofEventAttendedException();
    }
    // The sender is the optional third argument of ofNotifyEvent and arrives as null when the
    // caller gives none.
    void withSender(const void* sender, int& v) {
        log->push_back(sender ? name + ":sender" : name + ":nosender");
    }
};

// Removes its own registration while its handler is still running, so the delivery has to cope
// with losing the entry it is on.
struct SelfRemover {
    ofEvent<int>* ev;
    int calls = 0;
    void once(int&) {
        ++calls;
        ofRemoveListener(*ev, this, &SelfRemover::once);
    }
};

// Takes another listener off the event from inside a delivery; object and method together name the
// victim, so both must match its registration.
struct Remover {
    ofEvent<int>* ev;
    Recorder* victim;
    void removeOther(int&) { ofRemoveListener(*ev, victim, &Recorder::onInt); }
};
} // namespace

TEST(Events, AscendingPriorityThenRegistrationOrder) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"}, d{&log, "d"};
    ofEvent<int> ev;
    ofAddListener(ev, &a, &Recorder::onInt);                            // default 200
    ofAddListener(ev, &b, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP); // 0
    ofAddListener(ev, &c, &Recorder::onInt, OF_EVENT_ORDER_APP);        // 100
    ofAddListener(ev, &d, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP); // 0, after b
    int v = 7;
    ofNotifyEvent(ev, v);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7", "d:7", "c:7", "a:7"}));
}

TEST(Events, PayloadByReferenceAndNoDuplicates) {
    std::vector<std::string> log;
    Recorder r{&log, "r"};
    ofEvent<int> ev;
    ofAddListener(ev, &r, &Recorder::bump);
    ofAddListener(ev, &r, &Recorder::bump); // ignored
    EXPECT_EQ(ev.size(), 1u);
    int v = 1;
    ofNotifyEvent(ev, v);
    // One call takes v from 1 to 2; had the duplicate been kept, it would be 3.
    EXPECT_EQ(v, 2);
    ofRemoveListener(ev, &r, &Recorder::bump);
    ofNotifyEvent(ev, v);
    EXPECT_EQ(v, 2);
}

TEST(Events, AttendedExceptionStopsDeliveryAndIsSwallowed) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    ofEvent<int> ev;
    ofAddListener(ev, &a, &Recorder::onInt);
    ofAddListener(ev, &b, &Recorder::stop);
    ofAddListener(ev, &c, &Recorder::onInt);
    int v = 3;
    // The exception ends the delivery at b, so c is not called, and ofNotifyEvent catches it
    // instead of passing it on to the caller.
    EXPECT_NO_THROW(ofNotifyEvent(ev, v));
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:stop"}));
}

TEST(Events, ListenersMayRemoveThemselvesAndOthersDuringDelivery) {
    std::vector<std::string> log;
    ofEvent<int> ev;
    SelfRemover self{&ev};
    Recorder victim{&log, "victim"};
    Remover remover{&ev, &victim};
    ofAddListener(ev, &self, &SelfRemover::once);
    ofAddListener(ev, &remover, &Remover::removeOther);
    ofAddListener(ev, &victim, &Recorder::onInt);
    int v = 0;
    // Here self runs and leaves, then remover takes victim out before its turn. In the second
    // delivery remover asks for victim's removal again, so removing an absent listener must do
    // nothing.
    ofNotifyEvent(ev, v);
    ofNotifyEvent(ev, v);
    EXPECT_EQ(self.calls, 1);
    EXPECT_TRUE(log.empty()); // removed before its turn in the first delivery
    EXPECT_EQ(ev.size(), 1u);
}

TEST(Events, SenderReachesTwoArgumentListeners) {
    std::vector<std::string> log;
    Recorder r{&log, "r"};
    ofEvent<int> ev;
    ofAddListener(ev, &r, &Recorder::withSender);
    int v = 0;
    ofNotifyEvent(ev, v, &r);
    ofNotifyEvent(ev, v);
    EXPECT_EQ(log, (std::vector<std::string>{"r:sender", "r:nosender"}));
}

namespace {
struct Counter {
    int calls = 0;
    void on(int&) { ++calls; }
};

int freeCalls = 0;
void countFree(int&) {
    ++freeCalls;
}

// Ends another listener's token while the event is delivered.
struct TokenEnder {
    // Must be set before the first notification, since on() dereferences it without a check.
    ofEventListener* victim = nullptr;
    void on(int&) { victim->unsubscribe(); }
};

// Ends its own token from inside its handler and then still reads its own state.
struct SelfEnder {
    ofEventListener token;
    int calls = 0;
    void on(int&) {
        token.unsubscribe();
        ++calls;
    }
};
} // namespace

TEST(EventTokens, EveryWayOfEndingATokenEndsItsOwnSubscriptionOnly) {
    struct Case {
        const char* name;
        void (*end)(std::unique_ptr<ofEventListener>& token);
    };
    const Case cases[] = {
        {"destroyed", [](std::unique_ptr<ofEventListener>& t) { t.reset(); }},
        {"unsubscribed", [](std::unique_ptr<ofEventListener>& t) { t->unsubscribe(); }},
        {"assigned an empty token", [](std::unique_ptr<ofEventListener>& t) { *t = ofEventListener(); }},
        {"moved into a token that goes",
         [](std::unique_ptr<ofEventListener>& t) { ofEventListener taken(std::move(*t)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofEvent<int> ev;
        Counter held, byHand;
        auto token = std::make_unique<ofEventListener>(ev.newListener(&held, &Counter::on));
        ofAddListener(ev, &byHand, &Counter::on);
        int v = 0;
        ofNotifyEvent(ev, v);
        c.end(token);
        ofNotifyEvent(ev, v);
        EXPECT_EQ(held.calls, 1);
        EXPECT_EQ(byHand.calls, 2);
        EXPECT_EQ(ev.size(), 1u);
        // Only the destroyed case leaves the pointer null; the other three leave a live token that
        // must be empty and can be ended again.
        if (token) {
            EXPECT_TRUE(token->empty());
            EXPECT_FALSE(token->subscribed());
            token->unsubscribe(); // again: nothing
        }
        EXPECT_EQ(ev.size(), 1u);
    }
}

TEST(EventTokens, AMoveKeepsExactlyOneSubscription) {
    ofEvent<int> ev;
    Counter first, second;
    ofEventListener a = ev.newListener(&first, &Counter::on);
    ofEventListener b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_FALSE(a.subscribed());
    EXPECT_TRUE(b.subscribed());
    a.unsubscribe(); // the moved-from token ends nothing
    int v = 0;
    ofNotifyEvent(ev, v);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(ev.size(), 1u);

    // Moving onto a token that holds a subscription ends that one.
    ofEventListener c = ev.newListener(&second, &Counter::on);
    EXPECT_EQ(ev.size(), 2u);
    // The subscription c held for second ends and the one from b takes its place, so the size
    // drops from 2 to 1 and second is not called.
    c = std::move(b);
    ofNotifyEvent(ev, v);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(ev.size(), 1u);
    // A move that first ended the target's subscription would lose the very one it is meant to
    // keep.
    c = std::move(c); // onto itself: still one
    ofNotifyEvent(ev, v);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(ev.size(), 1u);
}

TEST(EventTokens, TokensKeepTheOrderDuplicateRuleAndHandRemovalOfHandListeners) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"}, d{&log, "d"};
    ofEvent<int> ev;
    ofAddListener(ev, &a, &Recorder::onInt);                                              // 200
    ofEventListener tb = ev.newListener(&b, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP); // 0
    ofEventListener tc = ev.newListener(&c, &Recorder::onInt);                            // 200, after a
    ofAddListener(ev, &d, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP);                   // 0, after b
    ofEventListener sender = ev.newListener(&a, &Recorder::withSender, OF_EVENT_ORDER_APP);
    int v = 1;
    ofNotifyEvent(ev, v, &a);
    // a is logged twice because withSender and onInt are separate keys on the same object, one at
    // 100 and one at 200.
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "d:1", "a:sender", "a:1", "c:1"}));

    // A key already listening is refused, whichever way it came.
    ofEventListener again = ev.newListener(&a, &Recorder::onInt);
    EXPECT_TRUE(again.empty());
    // Priority is not part of the key: c with onInt already listens at 200, so asking for 0 is
    // refused as well and the size stays at 5.
    EXPECT_FALSE(ev.newListener(&c, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP).subscribed());
    EXPECT_EQ(ev.size(), 5u);

    // Removed by hand, the token's listener is gone; the token then ends nothing else.
    ofRemoveListener(ev, &c, &Recorder::onInt);
    EXPECT_FALSE(tc.subscribed());
    // The key is free again, so c can be added anew, this time by hand. The old token tc must not
    // end this registration just because object and method are the same.
    ofAddListener(ev, &c, &Recorder::onInt);
    tc.unsubscribe();
    log.clear();
    ofNotifyEvent(ev, v);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "d:1", "a:nosender", "a:1", "c:1"}));
}

TEST(EventTokens, ATokenMayOutliveItsEvent) {
    Counter one, two;
    ofEventListener kept;
    ofEventListeners several;
    {
        auto ev = std::make_unique<ofEvent<int>>();
        kept = ev->newListener(&one, &Counter::on);
        several.push(ev->newListener(&two, &Counter::on));
        EXPECT_TRUE(kept.subscribed());
    }
    // subscribed() turns false once the event is destroyed, while empty() stays false until the
    // token itself is ended, so at this point neither is true.
    EXPECT_FALSE(kept.subscribed());
    EXPECT_FALSE(kept.empty());
    kept.unsubscribe(); // the event is gone: nothing to remove, nothing touched
    several.unsubscribeAll();
    EXPECT_TRUE(kept.empty());
}

TEST(EventTokens, EndingTokensDuringDeliveryKeepsTheRulesOfHandRemoval) {
    ofEvent<int> ev;
    SelfEnder self;
    TokenEnder ender;
    Counter victim, after;
    self.token = ev.newListener(&self, &SelfEnder::on);
    ofEventListener enderToken = ev.newListener(&ender, &TokenEnder::on);
    ofEventListener victimToken = ev.newListener(&victim, &Counter::on);
    ofEventListener afterToken = ev.newListener(&after, &Counter::on);
    ender.victim = &victimToken;
    int v = 0;
    // The four share the default priority and run as registered: self ends itself, ender ends
    // victim, victim is skipped, and after still gets its call.
    ofNotifyEvent(ev, v);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(victim.calls, 0) << "ended before its turn in the same delivery";
    EXPECT_EQ(after.calls, 1);
    // ender runs again and finds victimToken already ended, so its second unsubscribe must do
    // nothing.
    ofNotifyEvent(ev, v);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(after.calls, 2);
    EXPECT_EQ(ev.size(), 2u);
}

TEST(EventTokens, ACollectionEndsAllItsSubscriptionsAndDropsRefusedOnes) {
    ofEvent<int> ev, other;
    Counter a, b;
    ofEventListeners listeners;
    listeners.push(ev.newListener(&a, &Counter::on));
    listeners.push(ev.newListener(&a, &Counter::on)); // refused: a duplicate
    listeners.push(other.newListener(&b, &Counter::on));
    listeners.push(other.newListener(&countFree));
    // Four pushes leave three tokens: the refused duplicate came back empty and is not counted.
    EXPECT_EQ(listeners.size(), 3u);
    // The counter is global, so a count left by an earlier run in the same process would spoil the
    // check below.
    freeCalls = 0;
    int v = 0;
    ofNotifyEvent(ev, v);
    ofNotifyEvent(other, v);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(freeCalls, 1);
    ofEventListeners moved(std::move(listeners));
    listeners.unsubscribeAll(); // the moved-from collection ends nothing
    // One subscription is left on ev, for a, and two on other, for b and countFree.
    EXPECT_EQ(ev.size() + other.size(), 3u);
    moved.unsubscribeAll();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(ev.size() + other.size(), 0u);
}

TEST(EventTokens, CallablesListenInPriorityOrderEachOnItsOwnUntilTheirTokenGoes) {
    std::vector<std::string> log;
    Recorder member{&log, "member"};
    ofEvent<int> ev;
    ofEventListener m = ev.newListener(&member, &Recorder::onInt); // 200
    // Makes a callable that logs the value and then raises it by 1, so the payload itself shows
    // how many callables have run.
    auto say = [&log](const char* who) {
        return [&log, who](int& v) { log.push_back(std::string(who) + " " + std::to_string(v++)); };
    };
    ofEventListener late = ev.newListener(say("late"), OF_EVENT_ORDER_AFTER_APP + 1);
    ofEventListener early = ev.newListener(say("early"), OF_EVENT_ORDER_BEFORE_APP);
    // The same callable twice is two listeners: a callable has no identity to refuse a duplicate by.
    const auto twice = say("twice");
    ofEventListener t1 = ev.newListener(twice, OF_EVENT_ORDER_APP);
    ofEventListener t2 = ev.newListener(twice, OF_EVENT_ORDER_APP);
    EXPECT_EQ(ev.size(), 5u);
    int v = 10;
    ofNotifyEvent(ev, v);
    // The payload is passed by reference: each callable sees the count the one before left.
    EXPECT_EQ(log, (std::vector<std::string>{"early 10", "twice 11", "twice 12", "member:13", "late 13"}));
    EXPECT_EQ(v, 14);

    t1.unsubscribe();
    late = ofEventListener();
    log.clear();
    ofNotifyEvent(ev, v);
    // Ending t1 leaves its twin t2 listening, so "twice" still appears once; v starts at the 14
    // left by the first delivery.
    EXPECT_EQ(log, (std::vector<std::string>{"early 14", "twice 15", "member:16"}));
    EXPECT_EQ(ev.size(), 3u);
}
