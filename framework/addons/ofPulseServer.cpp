// One short libpulse connection per question: its own main loop, run by hand against a deadline
// (prepare, poll, dispatch), the server information, the source list and the recording list asked
// together (or one move of a recording), then disconnected. Names the server leaves out (NULL) read as "". While the folder of the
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
    // This process's recordings by the index of the source they read.
    struct Recording {
        uint32_t index;
        uint32_t sourceIndex;
    };
    std::vector<Recording> recordings;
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
    if (process && q->ownProcess == process) q->recordings.push_back({info->index, info->source});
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

const ofPulseSource* ofPulseServerState::source(const std::string& name) const {
    for (const ofPulseSource& s : sources)
        if (s.name == name) return &s;
    return nullptr;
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

namespace {
// One short connection to the server: its own main loop, run by hand against a deadline set at the
// start. While the folder of the user's server cannot be made, the server that the first such
// connection ended at is asked by name (ofAskPulseServer's header says why).
class Connection {
public:
    explicit Connection(int timeoutMillis)
        : deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis)) {
        loop = pa_mainloop_new();
        if (loop) context = pa_context_new(pa_mainloop_get_api(loop), "NUVIX");
    }
    ~Connection() {
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_mainloop_free(loop);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Whether the connection is ready before the deadline.
    bool connect() {
        if (!context) return false;
        const std::string unmakeable = ofPulseUnmakeableRuntimeFolder();
        std::string byName; // "" while libpulse picks the servers itself
        {
            std::lock_guard<std::mutex> lock(unmakeableMutex);
            if (unmakeable.empty())
                unmakeableSeen.clear();
            else if (unmakeable == unmakeableSeen)
                byName = serverBesides;
        }
        auto settled = [&] {
            const pa_context_state_t s = pa_context_get_state(context);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        };
        const bool ok = pa_context_connect(context, byName.empty() ? nullptr : byName.c_str(),
                                           PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
                        runUntil(settled) && pa_context_get_state(context) == PA_CONTEXT_READY;
        if (!unmakeable.empty() && byName.empty()) {
            const char* tried = pa_context_get_server(context);
            std::lock_guard<std::mutex> lock(unmakeableMutex);
            unmakeableSeen = unmakeable;
            serverBesides = text(tried);
        }
        return ok;
    }
    // Runs the loop until done() or the deadline; false at the deadline or on a loop error.
    template <class Done> bool runUntil(Done done) {
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return false;
            if (pa_mainloop_prepare(loop, int(left)) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0)
                return false;
        }
        return true;
    }
    // Whether the connection still stands.
    bool good() const { return PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); }
    // Still on its way (connected, authorising, naming itself) or connected: a server took the
    // connection. A missing or refused socket fails at once instead.
    bool taken() const {
        const pa_context_state_t last = pa_context_get_state(context);
        return last != PA_CONTEXT_UNCONNECTED && PA_CONTEXT_IS_GOOD(last);
    }

    pa_context* context = nullptr;

private:
    std::chrono::steady_clock::time_point deadline;
    pa_mainloop* loop = nullptr;
};

void onMoved(pa_context*, int success, void* user) {
    *static_cast<int*>(user) = success ? 1 : 0;
}
} // namespace

ofPulseServerState ofAskPulseServer(int timeoutMillis) {
    Query q;
    Connection c(timeoutMillis);
    bool ok = c.connect();
    ok = ok && issued(pa_context_get_server_info(c.context, onServerInfo, &q), q);
    ok = ok && issued(pa_context_get_source_info_list(c.context, onSource, &q), q);
    ok = ok && issued(pa_context_get_source_output_info_list(c.context, onRecording, &q), q);
    ok = ok && c.runUntil([&] { return q.pending == 0 || !c.good(); }) && q.pending == 0;
    // Connected with questions open at the deadline: a server took the connection and did not
    // answer.
    if (!ok) {
        ofPulseServerState none;
        none.silent = c.context && c.taken();
        return none;
    }
    q.state.answered = true;
    for (const Query::Recording& r : q.recordings)
        for (const ofPulseSource& s : q.state.sources)
            if (s.index == r.sourceIndex) q.state.recordings.push_back({r.index, s.name});
    return q.state;
}

bool ofMovePulseRecording(uint32_t recording, const std::string& source, int timeoutMillis) {
    Connection c(timeoutMillis);
    if (!c.connect()) return false;
    int moved = -1;
    pa_operation* operation =
        pa_context_move_source_output_by_name(c.context, recording, source.c_str(), onMoved, &moved);
    if (!operation) return false;
    pa_operation_unref(operation);
    return c.runUntil([&] { return moved >= 0 || !c.good(); }) && moved == 1;
}
