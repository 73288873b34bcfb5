// MIDI: decoding raw bytes, the MIDI-learn key text, port-name cleaning, delivery to listeners,
// and an input that starts without an ALSA sequencer.
#include "ofxMidi.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
using Bytes = std::vector<unsigned char>;

// The port name is not part of the bytes, so it is set afterwards; the learn key begins with it.
ofxMidiMessage decode(const Bytes& b, const std::string& port = "Keys") {
    ofxMidiMessage m(&b);
    m.portName = port;
    return m;
}
} // namespace

TEST(MidiMessage, DecodesRawBytes) {
    // Channels count from 1 and come from the low half of the status byte, so 0x9F is channel 16;
    // system messages have channel 0. Pitch bend joins two 7-bit halves, low one first: 0x00, 0x40
    // gives 0x40 * 128 = 8192.
    struct Case {
        Bytes bytes;
        MidiStatus status;
        int channel, pitch, velocity, control, value;
        const char* statusName;
    } cases[] = {
        {{0x90, 0x3C, 0x7F}, MIDI_NOTE_ON, 1, 60, 127, 0, 0, "Note On"},
        {{0x9F, 0x00, 0x00}, MIDI_NOTE_ON, 16, 0, 0, 0, 0, "Note On"}, // velocity 0 stays a note on
        {{0x81, 0x3C, 0x40}, MIDI_NOTE_OFF, 2, 60, 64, 0, 0, "Note Off"},
        {{0xB1, 0x07, 0x64}, MIDI_CONTROL_CHANGE, 2, 0, 0, 7, 100, "Control Change"},
        {{0xC2, 0x05}, MIDI_PROGRAM_CHANGE, 3, 0, 0, 0, 5, "Program Change"},
        {{0xE0, 0x00, 0x40}, MIDI_PITCH_BEND, 1, 0, 0, 0, 8192, "Pitch Bend"},
        {{0xEF, 0x7F, 0x7F}, MIDI_PITCH_BEND, 16, 0, 0, 0, 16383, "Pitch Bend"},
        {{0xDA, 0x33}, MIDI_AFTERTOUCH, 11, 0, 0, 0, 0x33, "Aftertouch"},
        {{0xA0, 0x3C, 0x22}, MIDI_POLY_AFTERTOUCH, 1, 60, 0, 0, 0x22, "Poly Aftertouch"},
        {{0xF0, 0x7E, 0x01, 0xF7}, MIDI_SYSEX, 0, 0, 0, 0, 0, "Sysex"},
        {{0xF8}, MIDI_TIME_CLOCK, 0, 0, 0, 0, 0, "Time Clock"},
        {{0xFA}, MIDI_START, 0, 0, 0, 0, 0, "Start"},
        {{0xFE}, MIDI_ACTIVE_SENSING, 0, 0, 0, 0, 0, "Active Sensing"},
        {{0xF3, 0x02}, MIDI_SONG_SELECT, 0, 0, 0, 0, 2, "Song Select"},
        {{0xF5}, static_cast<MidiStatus>(0xF5), 0, 0, 0, 0, 0, "Unknown"}, // undefined system byte
        {{0x45, 0x10}, MIDI_UNKNOWN, 0, 0, 0, 0, 0, "Unknown"},            // data byte first
        {{}, MIDI_UNKNOWN, 0, 0, 0, 0, 0, "Unknown"},
        {{0x90, 0x3C}, MIDI_NOTE_ON, 1, 60, 0, 0, 0, "Note On"}, // short: missing bytes read 0
    };
    for (auto& c : cases) {
        ofxMidiMessage m(&c.bytes);
        // An empty message is traced as -1, as it has no first byte to read.
        SCOPED_TRACE(testing::Message() << "first byte " << (c.bytes.empty() ? -1 : c.bytes[0]));
        EXPECT_EQ(m.status, c.status);
        EXPECT_EQ(m.channel, c.channel);
        EXPECT_EQ(m.pitch, c.pitch);
        EXPECT_EQ(m.velocity, c.velocity);
        EXPECT_EQ(m.control, c.control);
        EXPECT_EQ(m.value, c.value);
        EXPECT_EQ(m.bytes, c.bytes) << "bytes are kept as received";
        EXPECT_EQ(ofxMidiMessage::getStatusString(m.status), c.statusName);
    }
}

TEST(MidiMessage, LearnKeyTexts) {
    // A key is the port, the channel and a part that depends on the type, with a trailing space
    // that belongs to the text. Notes show pitch and velocity in hex. Controls show the number in
    // decimal but the value in hex, so 0x07, 0x64 reads "7 = 64". Pitch bend shows the status byte
    // and the second data byte. The other types tested end after the channel.
    struct Case {
        Bytes bytes;
        const char* port;
        const char* key;
    } cases[] = {
        {{0x90, 0x3C, 0x7F}, "Keys", "Keys: 1 Note On 3C = 7F "},
        {{0x90, 0x3C, 0x00}, "Keys", "Keys: 1 Note On 3C = 00 "},
        {{0x80, 0x3C, 0x00}, "Keys", "Keys: 1 Note Off 3C = 00 "},
        {{0x9F, 0x07, 0x0A}, "Keys", "Keys: 16 Note On 07 = 0A "},
        {{0xB1, 0x07, 0x64}, "Keys", "Keys: 2 Control 7 = 64 "},
        {{0xB0, 0x7F, 0x07}, "Keys", "Keys: 1 Control 127 = 07 "},
        {{0xB0, 0x00, 0x00}, "Keys", "Keys: 1 Control 0 = 00 "},
        {{0xE0, 0x00, 0x40}, "Keys", "Keys: 1 E0 = 40 "},
        {{0xEF, 0x7F, 0x00}, "Keys", "Keys: 16 EF = 00 "},
        {{0xC2, 0x05}, "Keys", "Keys: 3 "},
        {{0xF8}, "Keys", "Keys: 0 "},
        {{0x90, 0x3C}, "Keys", "Keys: 1 Note On 3C = 00 "},
        {{0xB0, 0x07, 0x64},
         "Midi Through:Midi Through Port-0",
         "Midi Through:Midi Through Port-0: 1 Control 7 = 64 "},
    };
    for (auto& c : cases)
        EXPECT_EQ(decode(c.bytes, c.port).toNuvix(), c.key);
    EXPECT_EQ(ofxMidiMessage().toNuvix(), ": 0 ") << "the message before anything was received";
}

TEST(MidiIn, PortNamesDropAlsaClientAndPortNumbers) {
    // One ending is cut: a space, digits, a colon and digits. Each part is required and a name
    // must come before it, so "14:0" stays whole, and "Twice 14:0 20:0" loses just its last pair.
    struct Case {
        const char* system;
        const char* clean;
    } cases[] = {
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"nanoKONTROL2:nanoKONTROL2 MIDI 1 28:0", "nanoKONTROL2:nanoKONTROL2 MIDI 1"},
        {"Launchpad 130:12", "Launchpad"},
        {"Already clean", "Already clean"},
        {"Port 2", "Port 2"},
        {"Ratio 3:4x", "Ratio 3:4x"},
        {"Name :0", "Name :0"},
        {"Name 12:", "Name 12:"},
        {"14:0", "14:0"},
        {"Twice 14:0 20:0", "Twice 14:0"},
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(ofxMidiIn::cleanPortName(c.system), c.clean) << c.system;
}

namespace {
// Keeps a copy of each message. With removeFrom set it also unregisters itself from inside the
// callback, so the input has to cope with its listener list changing during delivery.
struct Recorder : ofxMidiListener {
    std::vector<ofxMidiMessage> got;
    // Null means that the listener stays registered.
    ofxMidiIn* removeFrom = nullptr;
    void newMidiMessage(ofxMidiMessage& m) override {
        got.push_back(m);
        if (removeFrom) removeFrom->removeListener(this);
    }
};
} // namespace

TEST(MidiIn, ListenersReceiveDecodedMessages) {
    ofxMidiIn in;
    Recorder a, b;
    in.addListener(&a);
    in.addListener(&a); // no duplicates
    in.addListener(&b);
    b.removeFrom = &in; // removes itself during delivery
    in.receiveBytes({0xB0, 0x07, 0x64}, 0.25);
    in.receiveBytes({0x90, 0x3C, 0x7F});
    // The first message reaches both listeners and the second only a, as b has left by then. Had
    // the repeated addListener counted, a would hold four messages.
    ASSERT_EQ(a.got.size(), 2u);
    ASSERT_EQ(b.got.size(), 1u);
    EXPECT_EQ(a.got[0].status, MIDI_CONTROL_CHANGE);
    EXPECT_EQ(a.got[0].value, 100);
    EXPECT_DOUBLE_EQ(a.got[0].deltatime, 0.25);
    EXPECT_EQ(a.got[0].portNum, -1) << "no port open";
    EXPECT_EQ(a.got[1].pitch, 60);
    // After this a must get nothing more, so its count stays at 2 although bytes still arrive.
    in.removeListener(&a);
    in.receiveBytes({0x90, 0x3C, 0x7F});
    EXPECT_EQ(a.got.size(), 2u);
}

TEST(MidiIn, StartsWithoutASequencer) {
    // With a sequencer present, the number of ports and the outcome of opening one would depend on
    // the machine.
    if (access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
    // Created before the input, so that what the constructor logs is counted too.
    LogCapture log;
    ofxMidiIn in("ofxMidiIn Client");
    // Without a sequencer, each query must give a neutral answer instead of throwing. The 0u and
    // the string choose the overloads that open by number and by name.
    EXPECT_NO_THROW({
        ofxMidiIn::listPorts();
        EXPECT_EQ(ofxMidiIn::getNumPorts(), 0);
        EXPECT_EQ(ofxMidiIn::getPortName(0), "");
        EXPECT_TRUE(ofxMidiIn::getPortList().empty());
        EXPECT_FALSE(in.openPort(0u));
        EXPECT_FALSE(in.openPort(std::string("Midi Through:Midi Through Port-0")));
        in.ignoreTypes(false, true, true);
        in.closePort();
    });
    EXPECT_FALSE(in.isOpen());
    // A failed open must leave the port number at -1, the same value that messages carry when no
    // port is open.
    EXPECT_EQ(in.getPort(), -1);
    EXPECT_EQ(log.count("MIDI input unavailable"), 1) << "one line, however often it is asked";
}
