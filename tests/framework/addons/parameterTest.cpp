// ofParameter and ofParameterGroup: shared values between handles and groups, the change event,
// lookup by name and position, and text conversion.
#include "ofParameter.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {
// Listener for float parameters. It copies each value it is handed, so the list keeps the order
// and the repeats of the notifications even after the parameter moves on.
struct ChangeRecorder {
    std::vector<float> seen;
    void changed(float& v) { seen.push_back(v); }
};
} // namespace

TEST(Parameter, HoldsNameValueAndRange) {
    ofParameter<float> p("rotary3", 0, -100, 100);
    EXPECT_EQ(p.getName(), "rotary3");
    EXPECT_EQ(p.get(), 0.0f);
    EXPECT_EQ(p.getMin(), -100.0f);
    EXPECT_EQ(p.getMax(), 100.0f);
    p = 250.0f; // the range is stored, not enforced
    // Reads through the implicit conversion to float, where the checks above call get().
    float v = p;
    EXPECT_EQ(v, 250.0f);
    EXPECT_EQ(p.type(), "float");

    ofParameter<int> i("count", 3, 0, 10);
    ofParameter<bool> b("on", true);
    EXPECT_EQ(i + 1, 4);
    EXPECT_TRUE(b.get());
    b.fromString("false");
    EXPECT_FALSE(b.get());
}

TEST(Parameter, ChangeEventCarriesEveryNewValue) {
    ofParameter<float> p("par1", 0, -100, 100);
    ChangeRecorder rec;
    p.addListener(&rec, &ChangeRecorder::changed);
    p.set(10);
    p = 20.0f;
    p.set(20); // setting the same value still notifies
    // The recorder is declared after p and so destroyed before it; removing the listener first
    // leaves p no pointer to a dead object. It also means the 30 set next must be absent from the
    // list.
    p.removeListener(&rec, &ChangeRecorder::changed);
    p.set(30);
    EXPECT_EQ(rec.seen, (std::vector<float>{10, 20, 20}));
}

TEST(Parameter, FromStringReadsNumbersAndIgnoresOtherText) {
    struct Case {
        const char* text;
        float expected;
    } cases[] = {{"50", 50}, {"-12.5", -12.5f}, {"7abc", 7}, {"abc", 3}, {"", 3}};
    // A fresh parameter starts at 3 for each text, so an expected 3 means the text left the value
    // alone, while "7abc" gives 7 from its leading digits.
    for (auto& c : cases) {
        ofParameter<float> p("x", 3);
        p.fromString(c.text);
        EXPECT_EQ(p.get(), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParameterGroup, MembersShareValuesWithTheirParameters) {
    ofParameterGroup group;
    group.setName("nuvix");
    ofParameter<float> par1("par1", 0, -100, 100), brk("break", 0, 0, 1);
    ofParameter<int> counter("counter", 1, 0, 5);
    group.add(par1);
    group.add(brk);
    group.add(counter);

    EXPECT_EQ(group.getName(), "nuvix");
    EXPECT_EQ(group.size(), 3);
    EXPECT_TRUE(group.contains("break"));
    EXPECT_FALSE(group.contains("par2"));
    EXPECT_EQ(group.get(1).getName(), "break");
    EXPECT_EQ(group.getPosition("counter"), 2);

    // Through the group, seen by the member, and the other way round.
    group.getFloat("par1").set(42);
    EXPECT_EQ(par1.get(), 42.0f);
    brk = 1.0f;
    EXPECT_EQ(group.get<float>("break").get(), 1.0f);
    // The untyped handle takes text, so a caller can set a member without naming its type.
    group.get("par1").fromString("-7");
    EXPECT_EQ(par1.get(), -7.0f);
    EXPECT_EQ(group.get<int>(2).get(), 1);

    ChangeRecorder rec;
    par1.addListener(&rec, &ChangeRecorder::changed);
    // The listener was added on par1 but the set goes through the group's handle, so this shows
    // that listeners are shared as well as values.
    group.getFloat("par1").set(5);
    EXPECT_EQ(rec.seen, std::vector<float>{5});
    par1.removeListener(&rec, &ChangeRecorder::changed);

    EXPECT_THROW(group.get("nope"), std::out_of_range);
    // Positions run from 0 to 2 here, so 3, equal to the size, is the first one out of range.
    EXPECT_THROW(group.get(3), std::out_of_range);
    // The name exists but holds a float; asking for the wrong type throws a different exception
    // from an unknown name.
    EXPECT_THROW(group.get<int>("par1"), std::bad_cast);
    EXPECT_TRUE(group.get("counter").isOfType<int>());

    // A copy of the group is another handle on the same members.
    ofParameterGroup copy = group;
    copy.getFloat("par1").set(9);
    EXPECT_EQ(par1.get(), 9.0f);
    group.clear();
    EXPECT_EQ(group.size(), 0);
}

// Adding a second "x" neither replaces nor rejects anything: lookup by name stops at the first,
// and the second stays reachable at position 1.
TEST(ParameterGroup, FirstOfTwoNamesakesIsFound) {
    ofParameterGroup group("g");
    ofParameter<float> a("x", 1), b("x", 2);
    group.add(a);
    group.add(b);
    EXPECT_EQ(group.getFloat("x").get(), 1.0f);
    EXPECT_EQ(group.get<float>(1).get(), 2.0f);
}
