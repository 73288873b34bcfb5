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
        if (state == State::running && now - lastChange >= kStallMillis) {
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
    if (server.recordedSources.empty()) return "the sound server no longer records it";
    return "";
}
} // namespace

// A stalled stream (no buffers while the library says it runs) is reported, and its server asked
// then and at every check while it stays stalled. A server that does not answer, or answers without
// our recording (killed and started again), leaves the library's read blocked for good, perhaps
// holding the stream's lock: that instance is let go without waiting for it and the input counts as
// lost. A server killed outright usually makes the read fail instead, and the loss is handled like
// any other.
// wanted is the device asked for, reading the one read now; they differ when a reopen found only
// another device, or when the PulseAudio server moved the recording to another source (asked every
// kCheckMillis, as the library does not tell).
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
    std::string wanted = names.chosen, reading;
    if (isOpen) reading = names.opened;
    if (wanted.empty()) wanted = reading;
    const std::string retry =
        "trying again every " + std::to_string(ofSoundInputWatch::kRetryMillis / 1000) + " s";
    auto nowReading = [&](const std::string& opened) {
        reading = opened;
        if (wanted.empty()) wanted = opened;
        if (reading == wanted)
            tell(Kind::back, "Audio input back: " + ofPrintable(reading));
        else
            tell(Kind::readElsewhere, "Audio input read from " + ofPrintable(reading) + " while " +
                                          ofPrintable(wanted) + " is not there; back to it when it returns");
    };
    auto leaveStalled = [&](const std::string& cause) {
        input.letGo();
        schedule.lose(ofSoundWatchMillis());
        tell(Kind::lost, "No audio input: " + ofPrintable(reading) + " lost (" + cause + "), " + retry);
    };
    if (isOpen)
        schedule.opened(ofSoundWatchMillis(), input.deliveredBuffers());
    else
        schedule.failedToOpen(ofSoundWatchMillis());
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
            const std::string opened = input.reopen(wanted, failure, current);
            if (schedule.reopened(now, ofSoundWatchMillis(), !opened.empty(), input.deliveredBuffers()) ==
                ofSoundInputWatch::Step::reportBack)
                nowReading(opened);
        } else if (schedule.checkDue(now)) {
            if (input.isStalled()) {
                const std::string cause = stallCause(look.pulse);
                if (!cause.empty()) leaveStalled(cause);
            } else {
                if (look.pulse) {
                    const ofPulseServerState server = ofAskPulseServer();
                    if (server.answered && !server.recordedSources.empty() &&
                        server.recordedSources.front() != reading)
                        nowReading(server.recordedSources.front());
                }
                if (reading != wanted && input.inputListed(wanted)) {
                    std::string failure;
                    const std::string opened = input.reopen(wanted, failure, current);
                    if (opened.empty()) {
                        schedule.failedToOpen(now);
                        tell(Kind::notOpened, "No audio input: " + ofPrintable(wanted) + " did not open (" +
                                                  ofPrintable(failure) + "), " + retry);
                    } else {
                        schedule.opened(ofSoundWatchMillis(), input.deliveredBuffers());
                        if (opened != reading) nowReading(opened);
                    }
                }
            }
        }
        input.flushSaid();
        wait.lock();
    }
}
