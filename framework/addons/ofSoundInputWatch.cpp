// The watch over an audio input: its schedule (ofSoundInputWatch), and the thread that follows it
// for a sound stream (ofSoundInputWatchThread), reopening a lost or not yet opened input every few
// seconds off the frame loop, following the device the sound server records from, and saying each
// change once through the stream.
#include "ofSoundInputWatch.h"

#include "ofPulseServer.h"
#include "ofUtils.h"

#include <algorithm>
#include <chrono>

uint64_t ofSoundWatchMillis() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// ---------------------------------------------------------------------------------------------
// ofSoundInputWatch

void ofSoundInputWatch::opened(uint64_t now, long long ticks) {
    state = State::running;
    lastTicks = ticks;
    lastChange = now;
    nextCheck = now + kCheckMillis;
    stallAfter = kStallMillis;
}

void ofSoundInputWatch::moved(uint64_t now, long long ticks) {
    opened(now, ticks);
    stallAfter = kMovedStallMillis;
}

void ofSoundInputWatch::lose(uint64_t now) {
    state = State::lost;
    nextAttempt = now + kRetryMillis;
}

bool ofSoundInputWatch::checkDue(uint64_t now) {
    if (state == State::lost || now < nextCheck) return false;
    nextCheck = now + kCheckMillis;
    return true;
}

ofSoundInputWatch::Step ofSoundInputWatch::look(uint64_t now, bool failed, long long ticks) {
    const bool moved = ticks != lastTicks;
    if (moved) {
        lastTicks = ticks;
        lastChange = now;
        stallAfter = kStallMillis;
    }
    switch (state) {
    case State::running:
    case State::stalled:
        if (failed) {
            lose(now);
            return Step::reportLost;
        }
        if (state == State::stalled && moved) {
            state = State::running;
            return Step::reportBack;
        }
        if (state == State::running && now - lastChange >= stallAfter) {
            state = State::stalled;
            return Step::reportStalled;
        }
        return Step::none;
    case State::lost:
        return now >= nextAttempt ? Step::reopen : Step::none;
    }
    return Step::none;
}

ofSoundInputWatch::Step ofSoundInputWatch::reopened(uint64_t attemptStart, uint64_t now, bool ok,
                                                    long long ticks) {
    if (ok) {
        opened(now, ticks);
        return Step::reportBack;
    }
    // An attempt that outlasted the interval is followed by the next at the next look, not by a burst.
    nextAttempt = std::max(attemptStart + kRetryMillis, now);
    return Step::none;
}

// ---------------------------------------------------------------------------------------------
// ofSoundInputWatchThread

void ofSoundInputWatchThread::start(ofWatchedSoundInput& input, bool isOpen) {
    const unsigned mine = generation_.load();
    auto end = std::make_shared<End>();
    end_ = end;
    thread_ = std::thread([this, &input, isOpen, mine, end] {
        watch(input, isOpen, mine);
        std::shared_ptr<void> keep;
        {
            std::lock_guard<std::mutex> lock(end->mutex);
            end->finished = true;
            keep = std::move(end->keep);
            end->done.notify_all();
        }
        // An input whose last owner let go while its watch was left behind ends here, with it.
    });
}

bool ofSoundInputWatchThread::stop(std::shared_ptr<void> owner) {
    if (!thread_.joinable()) return true;
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        ++generation_;
    }
    wake_.notify_all();
    bool ended = true;
    if (owner) {
        std::unique_lock<std::mutex> lock(end_->mutex);
        ended = end_->done.wait_for(lock, std::chrono::milliseconds(kStopMillis),
                                    [this] { return end_->finished; });
        if (!ended) end_->keep = std::move(owner);
    }
    if (!ended) {
        thread_.detach();
        left_ = end_;
        return false;
    }
    thread_.join();
    return true;
}

bool ofSoundInputWatchThread::leftBehind() {
    if (!left_) return false;
    std::lock_guard<std::mutex> lock(left_->mutex);
    return !left_->finished;
}

namespace {
// Why a stalled input counts as lost, asked of its sound server: "" while the server answers and
// still records for this process, or when the input is not read through one.
std::string stallCause(bool pulse) {
    if (!pulse) return "";
    const ofPulseServerState server = ofAskPulseServer();
    if (!server.answered) return "the sound server does not answer";
    if (server.recordings.empty()) return "the sound server no longer records it";
    return "";
}

// The newest of this process's recordings on a server that answered, or null.
const ofPulseRecording* newestRecording(const ofPulseServerState& server) {
    if (!server.answered) return nullptr;
    const ofPulseRecording* newest = nullptr;
    for (const ofPulseRecording& r : server.recordings)
        if (!newest || r.index > newest->index) newest = &r;
    return newest;
}

// The server's sources by index and name: another value once a source came or went.
std::string sourceList(const ofPulseServerState& server) {
    std::string list;
    for (const ofPulseSource& s : server.sources)
        list += std::to_string(s.index) + " " + s.name + "\n";
    return list;
}
} // namespace

// A stalled stream (no buffers while the library says it runs) is reported, and its server asked
// then and at every check while it stays stalled. A server that does not answer, or answers without
// our recording (killed and started again), leaves the library's read blocked for good, perhaps
// holding the stream's lock: that instance is let go without waiting for it and the input counts as
// lost. A server killed outright usually makes the read fail instead, and the loss is handled like
// any other.
// The input wanted is the device asked for, the one read may differ: a reopen found only another
// device, or the PulseAudio server moved the recording to another source (asked every kCheckMillis,
// as the library does not tell). Through a PulseAudio server both are known by the name of the
// source the recording reads, learnt from the server after the open that chose it; the library's
// names (by which a device is opened again) and the descriptions (which the lines show) tell
// sources apart only where they happen to differ.
void ofSoundInputWatchThread::watch(ofWatchedSoundInput& input, bool isOpen, unsigned mine) {
    const auto current = [this, mine] { return generation_.load() == mine; };
    const auto stopped = [&] { return !current(); };
    using Kind = ofSoundInputNotice::Kind;
    // A watch left behind says nothing once the library gives it back.
    const auto tell = [&](Kind kind, const std::string& line) {
        if (!stopped()) input.say(kind, line);
    };
    ofSoundInputWatch schedule;
    const ofWatchedSoundInput::Names names = input.inputNames();
    // The library's name for the device wanted (what a reopen asks for), and the names the lines
    // show for the device wanted and the one read.
    std::string wantedDevice = names.chosen, wanted, reading;
    if (isOpen) reading = names.opened;
    if (wantedDevice.empty()) wantedDevice = reading;
    wanted = wantedDevice;
    // Through a PulseAudio server: the names of the sources wanted and read ("" while unknown).
    std::string wantedSource, readingSource;
    // The server's sources when the wanted one was there and could not be taken back: not tried
    // again until a source comes or goes.
    std::string triedWith;
    const auto onWanted = [&] {
        return wantedSource.empty() ? reading == wanted : readingSource == wantedSource;
    };
    const auto shown = [](const ofPulseSource* s, const std::string& otherwise) {
        return !s ? otherwise : s->description.empty() ? s->name : s->description;
    };
    // Takes what the server says about this process's recording: the source it reads, which is
    // the one wanted when none is known yet. Whether the server told.
    auto follow = [&](const ofPulseServerState& server) {
        const ofPulseRecording* r = newestRecording(server);
        if (!r) return false;
        readingSource = r->source;
        reading = shown(server.source(r->source), r->source);
        if (wantedSource.empty()) {
            wantedSource = readingSource;
            wanted = reading;
        } else {
            wanted = shown(server.source(wantedSource), wanted);
        }
        return true;
    };
    // After an open of the device wanted (opened by the library's name for it), through a server:
    // the source it reads, moved to the wanted one when that name led to another source of it.
    auto settleOpened = [&](const std::string& opened) {
        const ofPulseServerState server = ofAskPulseServer();
        if (!follow(server)) {
            // Without the server's word, the library's names tell.
            reading = opened;
            readingSource = opened == wantedDevice ? wantedSource : "";
            return;
        }
        const ofPulseRecording* r = newestRecording(server);
        if (!onWanted() && server.source(wantedSource) && ofMovePulseRecording(r->index, wantedSource))
            follow(ofAskPulseServer());
    };
    const std::string retry =
        "trying again every " + std::to_string(ofSoundInputWatch::kRetryMillis / 1000) + " s";
    // Says which device is read now: the wanted one back, or another one while it is not there
    // (both named by the server's name too where they are shown alike).
    auto tellReading = [&] {
        if (onWanted()) {
            tell(Kind::back, "Audio input back: " + ofPrintable(reading));
            return;
        }
        std::string from = reading, to = wanted;
        if (from == to && !readingSource.empty() && !wantedSource.empty()) {
            from += " (" + readingSource + ")";
            to += " (" + wantedSource + ")";
        }
        tell(Kind::readElsewhere, "Audio input read from " + ofPrintable(from) + " while " + ofPrintable(to) +
                                      " is not there; back to it when it returns");
    };
    auto leaveStalled = [&](const std::string& cause) {
        input.letGo();
        schedule.lose(ofSoundWatchMillis());
        tell(Kind::lost, "No audio input: " + ofPrintable(reading) + " lost (" + cause + "), " + retry);
    };
    if (isOpen) {
        if (input.lookAtInput().pulse) follow(ofAskPulseServer());
        tell(Kind::none, "Audio input: " + ofPrintable(reading));
        schedule.opened(ofSoundWatchMillis(), input.deliveredBuffers());
    } else {
        schedule.failedToOpen(ofSoundWatchMillis());
    }
    // Opens the wanted device again while another is read; whether it opened (a failure is said).
    auto reopenWanted = [&](uint64_t now) {
        std::string failure;
        const std::string opened = input.reopen(wantedDevice, failure, current);
        if (opened.empty()) {
            schedule.failedToOpen(now);
            tell(Kind::notOpened, "No audio input: " + ofPrintable(wanted) + " did not open (" +
                                      ofPrintable(failure) + "), " + retry);
            return false;
        }
        schedule.opened(ofSoundWatchMillis(), input.deliveredBuffers());
        if (input.lookAtInput().pulse)
            settleOpened(opened);
        else
            reading = opened;
        return true;
    };
    std::unique_lock<std::mutex> wait(wakeMutex_);
    while (!wake_.wait_for(wait, std::chrono::milliseconds(100), stopped)) {
        wait.unlock();
        ofWatchedSoundInput::Look look;
        if (!schedule.isLost()) look = input.lookAtInput();
        const uint64_t now = ofSoundWatchMillis();
        ofSoundInputWatch::Step step =
            schedule.look(now, look.ended || input.readsFailed(), input.deliveredBuffers());
        if (step == ofSoundInputWatch::Step::reportLost) {
            std::string reason = input.readFailure();
            if (reason.empty()) reason = "the stream ended";
            tell(Kind::lost,
                 "No audio input: " + ofPrintable(reading) + " lost (" + ofPrintable(reason) + "), " + retry);
        } else if (step == ofSoundInputWatch::Step::reportStalled) {
            input.setStalled(true);
            const std::string cause = stallCause(look.pulse);
            if (cause.empty()) {
                tell(Kind::stalled, "No audio input: " + ofPrintable(reading) + " stopped delivering sound");
            } else {
                leaveStalled(cause);
            }
        } else if (step == ofSoundInputWatch::Step::reportBack) {
            input.setStalled(false);
            tell(Kind::back, "Audio input back: " + ofPrintable(reading));
        } else if (step == ofSoundInputWatch::Step::reopen) {
            std::string failure;
            const std::string opened = input.reopen(wantedDevice, failure, current);
            if (schedule.reopened(now, ofSoundWatchMillis(), !opened.empty(), input.deliveredBuffers()) ==
                ofSoundInputWatch::Step::reportBack) {
                if (wantedDevice.empty()) wantedDevice = wanted = opened;
                if (input.lookAtInput().pulse)
                    settleOpened(opened);
                else
                    reading = opened;
                tellReading();
            }
        } else if (schedule.checkDue(now)) {
            if (input.isStalled()) {
                const std::string cause = stallCause(look.pulse);
                if (!cause.empty()) leaveStalled(cause);
            } else if (look.pulse) {
                const ofPulseServerState server = ofAskPulseServer();
                const std::string before = readingSource;
                const auto movedNow = [&] { schedule.moved(ofSoundWatchMillis(), input.deliveredBuffers()); };
                // Moved by the server (its source went away, or someone moved it): said once.
                if (follow(server) && readingSource != before) {
                    movedNow();
                    tellReading();
                }
                const ofPulseRecording* r = newestRecording(server);
                if (r && !onWanted() && server.source(wantedSource) && sourceList(server) != triedWith) {
                    const std::string elsewhere = readingSource;
                    if (ofMovePulseRecording(r->index, wantedSource) && follow(ofAskPulseServer()) && onWanted())
                        movedNow();
                    // A server that keeps the recording where it is: the wanted device opened again.
                    if (!onWanted()) reopenWanted(now);
                    if (onWanted())
                        tellReading();
                    else
                        triedWith = sourceList(server);
                    if (!onWanted() && readingSource != elsewhere && !readingSource.empty()) tellReading();
                }
            } else if (reading != wanted && input.inputListed(wantedDevice)) {
                const std::string before = reading;
                if (reopenWanted(now) && reading != before) tellReading();
            }
        }
        input.flushSaid();
        wait.lock();
    }
}
