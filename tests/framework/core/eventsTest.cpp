#include "ofEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void onInt(int& v) { log->push_back(name + ":" + std::to_string(v)); }
    void bump(int& v) { ++v; }
    void stop(int&) {
        log->push_back(name + ":stop");
        throw ofEventAttendedException();
    }
    void withSender(const void* sender, int& v) { log->push_back(sender ? name + ":sender" : name + ":nosender"); }
};

struct SelfRemover {
    ofEvent<int>* ev;
    int calls = 0;
    void once(int&) {
        ++calls;
        ofRemoveListener(*ev, this, &SelfRemover::once);
    }
};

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
    ofAddListener(ev, &a, &Recorder::onInt);                          // default 200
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
