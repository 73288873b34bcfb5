// What a PulseAudio server says about itself, asked through libpulse: whether one answers, its
// default sink and source (the audio library's PulseAudio back end reads both names without
// checking them, and dies on a server that has none), its sources, and which of them this process
// records from (the server moves a recording to another source by itself when its own goes away),
// and the move of such a recording to a source of the caller's choice. A source is known by its
// name: two sources may share a description, and the audio library's name for a device is neither.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ofPulseSource {
    uint32_t index = 0;
    // The server's identity for it ("nuvix_null.monitor").
    std::string name;
    // For showing only ("Monitor of Null Output"); not unique, and not always what the audio
    // library lists (under pipewire-pulse it lists a monitor by its sink's description).
    std::string description;
};

// One recording of this process: the server's index for it and the name of the source it reads.
struct ofPulseRecording {
    uint32_t index = 0;
    std::string source;
};

struct ofPulseServerState {
    // A server answered every question in time.
    bool answered = false;
    // A server took the connection but did not answer in time (one stopped with SIGSTOP, or hung).
    bool silent = false;
    // "" when the server has none.
    std::string defaultSink;
    std::string defaultSource;
    std::vector<ofPulseSource> sources;
    // This process's recordings, in the server's order (the newest last).
    std::vector<ofPulseRecording> recordings;

    // Whether the audio library's PulseAudio back end may list this server's devices.
    bool listable() const { return answered && !defaultSink.empty() && !defaultSource.empty(); }
    // The source of that name, or null.
    const ofPulseSource* source(const std::string& name) const;
    // Whether a server is there, answering or not: ALSA's default device then leads into it.
    bool there() const { return answered || silent; }
};

// How much of the audio library's ALSA back end may be asked, given the PulseAudio server and the
// sound cards the machine has (ALSA's own count of them). While a server is there, ALSA's default
// device and its pulse plugin lead into that server: when the server has no device or does not
// answer, those routes are not tried either (a device "read" through them hears nothing, and a
// server that does not answer holds whoever asks it for good); only the cards themselves are, and
// nothing at all without a card.
enum class ofAlsaUse { everything, cardsOnly, nothing };
ofAlsaUse ofAlsaUseFor(const ofPulseServerState& server, int cards);
// Whether an ALSA device of that name (as the audio library lists it) leads into the PulseAudio
// server: ALSA's "default" and the pulse plugin's "pulse".
bool ofAlsaDeviceLeadsToPulse(const std::string& name);

// Asks the server that PULSE_SERVER or the user's session names; never starts one. Gives up after
// timeoutMillis (answered is then false), so a server that hangs cannot hold the caller. libpulse
// prints a line each time it fails to make the folder of the user's server ("Failed to create
// secure directory (...)"): while that folder stays unmakeable (ofPulseUnmakeableRuntimeFolder), the
// asks after the first go by name to the server that first ask ended at, the one libpulse tries
// besides the user's, so the line comes once.
ofPulseServerState ofAskPulseServer(int timeoutMillis = 1000);

// Asks the server to move this process's recording of that index to the source of that name; whether
// it said it did within timeoutMillis. A server may say so and keep the recording where it was
// (pipewire-pulse 0.3 with a sink's monitor): whoever needs the move asks again to see it.
bool ofMovePulseRecording(uint32_t recording, const std::string& source, int timeoutMillis = 1000);

// The folder libpulse makes for the user's server (PULSE_RUNTIME_PATH, else XDG_RUNTIME_DIR +
// "/pulse") when it cannot be made: something other than a folder in its place, no folder to make
// it in (XDG_RUNTIME_DIR naming a file, or nothing), or an XDG_RUNTIME_DIR of another user, which
// libpulse refuses (then that folder). "" when it can, or when libpulse does not look for it
// (PULSE_SERVER set, or neither variable).
std::string ofPulseUnmakeableRuntimeFolder();
