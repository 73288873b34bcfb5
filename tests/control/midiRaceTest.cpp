// The MIDI input's thread writes messages into the hub while the main thread polls, as in the
// running program; built with ThreadSanitizer by scripts/test-tsan.sh, where any data race in
// the hand-over fails the run. Every poll must see one whole message, never a mix of two.
#include "eventsObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

TEST(MidiHandOver, PollsSeeWholeMessagesWhileAWriterThreadDelivers) {
    eventsObject hub;
    hub.openMidi(0);
    std::atomic<bool> done{false};
    // Alternates two messages whose port name and bytes go together.
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            ofxMidiMessage m;
            std::vector<unsigned char> bytes = i % 2 ? std::vector<unsigned char>{0xB0, 0x07, 0x64}
                                                     : std::vector<unsigned char>{0x91, 0x3C, 0x7F};
            m.fromBytes(&bytes);
            m.portName = i % 2 ? "Faders" : "Keys";
            hub.newMidiMessage(m);
        }
        done = true;
    });
    std::streambuf* saved = std::cout.rdbuf();
    std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());
    int polls = 0;
    bool whole = true;
    while (!done || polls < 10) {
        hub.pollMidi();
        const std::string& key = hub.lastMidiKey;
        whole = whole &&
                (key == ": 0 " || key == "Faders: 1 Control 7 = 64 " || key == "Keys: 2 Note On 3C = 7F ");
        ++polls;
    }
    std::cout.rdbuf(saved);
    writer.join();
    EXPECT_TRUE(whole);
    hub.pollMidi();
    EXPECT_EQ(hub.lastMidiKey, "Faders: 1 Control 7 = 64 ") << "the last message written is the one kept";
}
