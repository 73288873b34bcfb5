// What a PulseAudio server says about itself, asked through libpulse: whether one answers, its
// default sink and source (the audio library's PulseAudio back end reads both names without
// checking them, and dies on a server that has none), its sources, and which of them this process
// records from (the server moves a recording to another source by itself when its own goes away).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ofPulseSource {
    uint32_t index = 0;
    std::string name;
    // What the audio library lists as the device's name ("Monitor of Null Output").
    std::string description;
};

struct ofPulseServerState {
    // A server answered every question in time.
    bool answered = false;
    // "" when the server has none.
    std::string defaultSink;
    std::string defaultSource;
    std::vector<ofPulseSource> sources;
    // The descriptions of the sources this process's recordings read, in the server's order.
    std::vector<std::string> recordedSources;

    // Whether the audio library's PulseAudio back end may list this server's devices.
    bool listable() const { return answered && !defaultSink.empty() && !defaultSource.empty(); }
    bool hasSource(const std::string& description) const;
};

// Asks the server that PULSE_SERVER or the user's session names; never starts one. Gives up after
// timeoutMillis (answered is then false), so a server that hangs cannot hold the caller.
ofPulseServerState ofAskPulseServer(int timeoutMillis = 1000);
