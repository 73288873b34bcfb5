// An OSC control bound on loopback, fed by datagrams handed straight to its receiver, so that a
// test decides exactly which messages land in which control frame.
#pragma once

#include "Global.h"
#include "oscControl.h"
#include "oscTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace osctest {

using Messages = std::vector<std::pair<std::string, float>>;

struct effectCounter {
    void on(int&) { ++count; }
    int count = 0;
};

struct oscRig {
    oscRig() {
        osc.setup(&gl);
        counting = gl.changeEffectEvent.newListener(&effects, &effectCounter::on);
    }

    // Hands the OSC settings to Global and asks for a bind as "setup OSC" does, then binds.
    void bind(int receivePort, int sendPort) {
        gl.oscPort1 = std::to_string(receivePort);
        gl.oscPort2 = std::to_string(sendPort);
        gl.oscRemote = "127.000.0.1";
        ++gl.oscBindRequests;
        osc._update();
    }
    void inject(const Messages& messages) {
        for (auto& [address, value] : messages) {
            auto p = floatPacket(address, value);
            osc.link().getReceiver().ProcessPacket(p.data(), int(p.size()), loopbackEndpoint());
        }
    }
    // One control frame's OSC steps: the drain before the tabs, the answer after them.
    void frame(const Messages& messages = {}) {
        inject(messages);
        osc.drain();
        osc.answer();
    }

    Global gl;
    oscControl osc;
    effectCounter effects;
    ofEventListener counting;
};

class oscControlFixture : public ::testing::Test, public oscRig {};

} // namespace osctest
