// One short libpulse connection per question: its own main loop, run by hand against a deadline
// (prepare, poll, dispatch), the server information, the source list and the recording list asked
// together, then disconnected. Names the server leaves out (NULL) read as "". While the folder of the
// user's server cannot be made, the servers libpulse tried besides it are asked by name, so its
// line about that folder comes once, not at every retry.
#include "ofPulseServer.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {
struct Query {
    ofPulseServerState state;
    std::vector<uint32_t> recordedIndexes;
    std::string ownProcess = std::to_string(getpid());
    int pending = 0;
};

std::string text(const char* s) {
    return s ? s : "";
}

void onServerInfo(pa_context*, const pa_server_info* info, void* user) {
    auto* q = static_cast<Query*>(user);
    if (info) {
        q->state.defaultSink = text(info->default_sink_name);
        q->state.defaultSource = text(info->default_source_name);
    }
    --q->pending;
}

void onSource(pa_context*, const pa_source_info* info, int eol, void* user) {
    auto* q = static_cast<Query*>(user);
    if (eol != 0 || !info) {
        --q->pending;
        return;
    }
    q->state.sources.push_back({info->index, text(info->name), text(info->description)});
}

void onRecording(pa_context*, const pa_source_output_info* info, int eol, void* user) {
    auto* q = static_cast<Query*>(user);
    if (eol != 0 || !info) {
        --q->pending;
        return;
    }
    const char* process = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (process && q->ownProcess == process) q->recordedIndexes.push_back(info->source);
}

bool issued(pa_operation* operation, Query& q) {
    if (!operation) return false;
    pa_operation_unref(operation);
    ++q.pending;
    return true;
}
} // namespace

ofAlsaUse ofAlsaUseFor(const ofPulseServerState& server, int cards) {
    if (!server.there() || server.listable()) return ofAlsaUse::everything;
    return cards > 0 ? ofAlsaUse::cardsOnly : ofAlsaUse::nothing;
}

bool ofAlsaDeviceLeadsToPulse(const std::string& name) {
    return name == "default" || name == "pulse" || name.rfind("pulse:", 0) == 0;
}

bool ofPulseServerState::hasSource(const std::string& description) const {
    for (const ofPulseSource& s : sources)
        if (s.description == description) return true;
    return false;
}

namespace {
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder unmakeable the last ask found, and the server libpulse tried last then (the one it
// tries after the user's own, or the one set in its configuration), asked by name from then on.
std::mutex unmakeableMutex;
std::string unmakeableSeen, serverBesides;
} // namespace

std::string ofPulseUnmakeableRuntimeFolder() {
    const char* server = std::getenv("PULSE_SERVER");
    if (server && *server) return "";
    std::string folder, parent;
    if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH")) {
        folder = runtime;
        const size_t slash = folder.find_last_of('/');
        parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR")) {
        parent = xdg;
        folder = parent + "/pulse";
        struct stat st;
        if (::stat(xdg, &st) == 0 && st.st_uid != ::getuid()) return parent;
    } else {
        return "";
    }
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : folder;
    return isFolder(parent) ? "" : folder;
}

ofPulseServerState ofAskPulseServer(int timeoutMillis) {
    const std::string unmakeable = ofPulseUnmakeableRuntimeFolder();
    std::string byName; // "" while libpulse picks the servers itself
    {
        std::lock_guard<std::mutex> lock(unmakeableMutex);
        if (unmakeable.empty())
            unmakeableSeen.clear();
        else if (unmakeable == unmakeableSeen)
            byName = serverBesides;
    }
    Query q;
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return q.state;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "NUVIX");
    if (!context) {
        pa_mainloop_free(loop);
        return q.state;
    }
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMillis);
    // Runs the loop until done() or the deadline; false at the deadline or on a loop error.
    auto runUntil = [&](auto done) {
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(deadline - clock::now()).count();
            if (left <= 0) return false;
            if (pa_mainloop_prepare(loop, int(left)) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0)
                return false;
        }
        return true;
    };
    auto settled = [&] {
        const pa_context_state_t s = pa_context_get_state(context);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
    };
    bool ok = pa_context_connect(context, byName.empty() ? nullptr : byName.c_str(), PA_CONTEXT_NOAUTOSPAWN,
                                 nullptr) >= 0 &&
              runUntil(settled) && pa_context_get_state(context) == PA_CONTEXT_READY;
    if (!unmakeable.empty() && byName.empty()) {
        const char* tried = pa_context_get_server(context);
        std::lock_guard<std::mutex> lock(unmakeableMutex);
        unmakeableSeen = unmakeable;
        serverBesides = text(tried);
    }
    ok = ok && issued(pa_context_get_server_info(context, onServerInfo, &q), q);
    ok = ok && issued(pa_context_get_source_info_list(context, onSource, &q), q);
    ok = ok && issued(pa_context_get_source_output_info_list(context, onRecording, &q), q);
    ok = ok &&
         runUntil([&] { return q.pending == 0 || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); }) &&
         q.pending == 0;
    // Still on its way (connected, authorising, naming itself) or connected with questions open at
    // the deadline: a server took the connection and did not answer. A missing or refused socket
    // fails at once instead.
    const pa_context_state_t last = pa_context_get_state(context);
    const bool silent = !ok && last != PA_CONTEXT_UNCONNECTED && PA_CONTEXT_IS_GOOD(last);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    if (!ok) {
        ofPulseServerState none;
        none.silent = silent;
        return none;
    }
    q.state.answered = true;
    for (uint32_t index : q.recordedIndexes)
        for (const ofPulseSource& s : q.state.sources)
            if (s.index == index) q.state.recordedSources.push_back(s.description);
    return q.state;
}
