// The audio input table: a fake device source (output-only devices, none, 17 inputs, a device that
// fails to probe, an audio system that cannot start, an unplugged device) under the sound stream that
// the output application lists with, through its listing hooks into Global's table, and the short
// device names.
#include "Global.h"
#include "SoundInputList.h"
#include "ofSoundStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Devices by index; an empty entry fails to probe.
class FakeDeviceSource : public ofSoundDeviceSource {
public:
    bool startable = true;
    std::vector<std::optional<ofSoundDevice>> devices;
    // Both counters rise on each call, and begin() counts even when it reports failure, so a
    // refused start leaves begun at 1 and ended at 0.
    int begun = 0, ended = 0;

    bool begin() override {
        ++begun;
        return startable;
    }
    int getDeviceCount() override { return int(devices.size()); }
    bool getDeviceInfo(int index, ofSoundDevice& info) override {
        // An index out of range and an empty entry both return false and leave info as it was.
        if (index < 0 || index >= int(devices.size()) || !devices[index]) return false;
        info = *devices[index];
        return true;
    }
    void end() override { ++ended; }
};

// Returns an optional so that the result can stand in a device list beside std::nullopt. Zero
// inputs makes an output-only device; with outputs left at 2, a device with inputs can do both.
std::optional<ofSoundDevice> device(const std::string& name, int inputs, int outputs = 2) {
    ofSoundDevice d;
    d.name = name;
    d.inputChannels = inputs;
    d.outputChannels = outputs;
    return d;
}

// The ids and shortNames run in parallel, one pair per expected table entry. An id is the position
// in devices, not the position in the table.
struct ListingCase {
    const char* name;
    std::vector<std::optional<ofSoundDevice>> devices;
    std::vector<int> ids;
    std::vector<std::string> shortNames;
};

std::vector<std::optional<ofSoundDevice>> manyInputs(int n) {
    std::vector<std::optional<ofSoundDevice>> d;
    for (int i = 0; i < n; ++i)
        d.push_back(device("Maker: Input " + std::to_string(i), 2));
    return d;
}

std::vector<int> iota(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

std::vector<std::string> inputNames(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("Input " + std::to_string(i));
    return v;
}

// The output application's stream front over the RtAudio stream implementation, listing from source.
struct ListedStream {
    // The caller keeps its own shared pointer to the source, so a test can change the devices
    // between listings and read the counters afterwards.
    explicit ListedStream(std::shared_ptr<ofSoundDeviceSource> source) {
        auto impl = std::make_shared<ofRtAudioSoundStream>();
        impl->setDeviceSource(std::move(source));
        stream.setSoundStream(impl);
    }
    ofSoundStream stream;
};

class SoundInputListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(SoundInputListingTest, GlobalTableHoldsTheInputDevicesByDeviceIndex) {
    const ListingCase& c = GetParam();
    auto source = std::make_shared<FakeDeviceSource>();
    source->devices = c.devices;
    ListedStream listed(source);
    Global gl;
    EXPECT_EQ(rescanSoundInputs(listed.stream, gl), int(c.ids.size()));
    // This has to stop the test on a mismatch, because the loop below indexes the expected vectors
    // up to gl.inputCount and a larger count would read past their ends.
    ASSERT_EQ(gl.inputCount, int(c.ids.size()));
    for (int i = 0; i < gl.inputCount; ++i) {
        EXPECT_EQ(gl.inputIds[i], c.ids[i]) << "entry " << i;
        EXPECT_EQ(gl.inputNames[i], c.shortNames[i]) << "entry " << i;
    }
    // Entries behind the count keep the values of a fresh Global. Id 0 is also a real device
    // index, so only inputCount tells an unused entry from device 0.
    for (int i = gl.inputCount; i < kMaxSoundInputs; ++i) {
        EXPECT_EQ(gl.inputNames[i], "") << "entry " << i;
        EXPECT_EQ(gl.inputIds[i], 0) << "entry " << i;
    }
    // One listing starts and ends the source exactly once, also when there are no devices or none
    // can be probed.
    EXPECT_EQ(source->begun, 1);
    EXPECT_EQ(source->ended, 1);
}

// Skipped devices still use up their index: in oneFailingToProbe, index 1 cannot be probed and
// index 3 has no inputs, which leaves ids 0, 2 and 4. With seventeen inputs the table stops after
// ids 0 to 15. The lambda's names must be unique and alphanumeric for GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Listings, SoundInputListingTest,
    ::testing::Values(ListingCase{"outputOnlyThenInput",
                                  {device("Apple Inc.: Built-in Output", 0),
                                   device("Apple Inc.: Built-in Microphone", 2, 0)},
                                  {1},
                                  {"Built-in Microphone"}},
                      ListingCase{"none", {}, {}, {}},
                      ListingCase{"outputsOnly", {device("A: Out", 0), device("B: Out", 0)}, {}, {}},
                      ListingCase{"seventeenInputs", manyInputs(17), iota(16), inputNames(16)},
                      ListingCase{"oneFailingToProbe",
                                  {device("M: Mic", 1), std::nullopt, device("M: Line In", 2),
                                   device("M: Out", 0), device("M: USB", 1)},
                                  {0, 2, 4},
                                  {"Mic", "Line In", "USB"}},
                      ListingCase{"allFailingToProbe", {std::nullopt, std::nullopt}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundInputListTest, AudioSystemThatCannotStartListsNothingAndLeavesTheEntries) {
    auto source = std::make_shared<FakeDeviceSource>();
    source->startable = false;
    source->devices = manyInputs(3);
    ListedStream listed(source);
    Global gl;
    // Filled beforehand to show that a failed start resets the count alone and leaves the stored
    // id and name.
    gl.inputCount = 2;
    gl.inputIds[0] = 7;
    gl.inputNames[0] = "old";
    EXPECT_EQ(rescanSoundInputs(listed.stream, gl), 0);
    EXPECT_EQ(gl.inputCount, 0);
    EXPECT_EQ(gl.inputIds[0], 7);
    EXPECT_EQ(gl.inputNames[0], "old");
    // A source whose begin() returned false must not get an end().
    EXPECT_EQ(source->ended, 0);
}

TEST(SoundInputListTest, SecondListingAfterAnUnplugReturnsFewerAndKeepsTheOldEntryBehind) {
    auto source = std::make_shared<FakeDeviceSource>();
    source->devices = {device("M: A", 1), device("M: B", 1), device("M: C", 1)};
    ListedStream listed(source);
    Global gl;
    ASSERT_EQ(rescanSoundInputs(listed.stream, gl), 3);
    // Removing index 1 moves C from index 2 to 1, so the second listing stores C with id 1 in
    // entry 1, while entry 2 still holds the C of the first.
    source->devices.erase(source->devices.begin() + 1);
    EXPECT_EQ(rescanSoundInputs(listed.stream, gl), 2);
    EXPECT_EQ(gl.inputNames[0], "A");
    EXPECT_EQ(gl.inputNames[1], "C");
    EXPECT_EQ(gl.inputIds[1], 1);
    EXPECT_EQ(gl.inputNames[2], "C"); // behind the count: what the first listing stored
}

TEST(SoundInputListTest, SeventeenInputsBehindAnOutputFillSixteenEntriesAndNoStreamListsNone) {
    auto source = std::make_shared<FakeDeviceSource>();
    source->devices = manyInputs(17);
    // The output takes index 0 and shifts each input up by one, so Input 15 has id 16. The limit
    // therefore counts inputs found, not device indices; Input 16, at index 17, is dropped.
    source->devices.insert(source->devices.begin(), device("Maker: Speakers", 0));
    ListedStream listed(source);
    Global gl;
    EXPECT_EQ(rescanSoundInputs(listed.stream, gl), 16);
    EXPECT_EQ(gl.inputIds[0], 1);
    EXPECT_EQ(gl.inputIds[15], 16);
    EXPECT_EQ(gl.inputNames[0], "Input 0");
    EXPECT_EQ(gl.inputNames[15], "Input 15");

    ofSoundStream empty;
    // Without an implementation the listing returns 0 and still clears the count of 16 left by the
    // listing above.
    empty.setSoundStream(nullptr);
    EXPECT_EQ(rescanSoundInputs(empty, gl), 0);
    EXPECT_EQ(gl.inputCount, 0);
}

// A separator is a colon followed by a space, so the first colon in "hw:0: USB Audio: analog" does
// not split. A name without one is returned whole, and "Maker: " gives an empty name because
// nothing follows its separator.
TEST(SoundInputListTest, ShortNameIsTheTextBetweenTheFirstTwoSeparators) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Apple Inc.: Built-in Microphone", "Built-in Microphone"},
        {"hw:0: USB Audio: analog", "USB Audio"},
        {"Maker: Device: Extra", "Device"},
        {"hw:0", "hw:0"},
        {"Plain name", "Plain name"},
        {"NoSeparator", "NoSeparator"},
        {"Maker:NoSpace", "Maker:NoSpace"},
        {": Lead", "Lead"},
        {"Maker: ", ""},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(shortInputName(name), expected) << name;
}

} // namespace
