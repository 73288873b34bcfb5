// The input watch of the RtAudio sound stream: its schedule (ofSoundInputWatch), and the thread
// that follows it, reopening a lost or not yet opened input every few seconds off the frame loop,
// following the device the sound server records from, and saying each change once through the
// stream's report queue and input notice.
#include "ofSoundInputWatch.h"

#include "ofPulseServer.h"
#include "ofSoundStream.h"
#include "ofUtils.h"

#include <RtAudio.h>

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
// ofRtAudioSoundStream's watch thread

void ofRtAudioSoundStream::startWatch(bool isOpen) {
    const unsigned mine = watchGeneration.load();
    auto end = std::make_shared<WatchEnd>();
    watchEnd = end;
    watchThread = std::thread([this, isOpen, mine, end] {
        watchInput(isOpen, mine);
        std::shared_ptr<ofRtAudioSoundStream> keep;
        {
            std::lock_guard<std::mutex> lock(end->mutex);
            end->finished = true;
            keep = std::move(end->keep);
            end->done.notify_all();
        }
        // A stream whose last owner let go while its watch was left behind ends here, with it.
    });
}

// The library's open and close are not interruptible, and a sound server that does not answer
// keeps them for good: a watch that does not end within kStopWatchMillis is left to end whenever
// the library gives it back, keeping the stream alive meanwhile.
bool ofRtAudioSoundStream::stopWatch() {
    if (!watchThread.joinable()) return true;
    {
        std::lock_guard<std::mutex> lock(watchMutex);
        ++watchGeneration;
    }
    watchWake.notify_all();
    const std::shared_ptr<ofRtAudioSoundStream> self = weak_from_this().lock();
    bool ended = true;
    if (self) {
        std::unique_lock<std::mutex> lock(watchEnd->mutex);
        ended = watchEnd->done.wait_for(lock, std::chrono::milliseconds(kStopWatchMillis),
                                        [this] { return watchEnd->finished; });
        if (!ended) watchEnd->keep = self;
    }
    if (!ended) {
        watchThread.detach();
        leftWatch = watchEnd;
        cutDelivery();
        return false;
    }
    watchThread.join();
    reports.flush();
    return true;
}

bool ofRtAudioSoundStream::watchLeftBehind() {
    if (!leftWatch) return false;
    std::lock_guard<std::mutex> lock(leftWatch->mutex);
    return !leftWatch->finished;
}

void ofRtAudioSoundStream::cutDelivery() {
    std::lock_guard<std::mutex> lock(deliveryMutex);
    soundInput = nullptr;
    soundOutput = nullptr;
}

ofSoundInputNotice ofRtAudioSoundStream::getInputNotice() {
    std::lock_guard<std::mutex> lock(noticeMutex);
    return notice;
}

void ofRtAudioSoundStream::setNotice(ofSoundInputNotice said) {
    std::lock_guard<std::mutex> lock(noticeMutex);
    notice = std::move(said);
}

void ofRtAudioSoundStream::say(ofSoundInputNotice::Kind kind, const std::string& line) {
    reports.post(line);
    setNotice({kind, line});
}

std::string ofRtAudioSoundStream::reopen(const std::string& wanted, std::string& failure, unsigned mine) {
    std::lock_guard<std::mutex> lock(streamMutex);
    if (watchGeneration.load() != mine) return "";
    closeAudio();
    if (open(sampleRate, bufferSize.load(), buffersAsked, failure, &wanted) && watchGeneration.load() == mine)
        return openedInputName;
    closeAudio();
    return "";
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
void ofRtAudioSoundStream::watchInput(bool isOpen, unsigned mine) {
    const auto stopped = [this, mine] { return watchGeneration.load() != mine; };
    // A watch left behind says nothing once the library gives it back.
    using Kind = ofSoundInputNotice::Kind;
    const auto tell = [&](Kind kind, const std::string& line) {
        if (!stopped()) say(kind, line);
    };
    ofSoundInputWatch watch;
    std::string wanted, reading;
    {
        std::lock_guard<std::mutex> lock(streamMutex);
        wanted = chosenInputName;
        if (isOpen) reading = openedInputName;
    }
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
        {
            std::lock_guard<std::mutex> lock(streamMutex);
            closeAudio();
        }
        watch.lose(ofSoundWatchMillis());
        tell(Kind::lost, "No audio input: " + ofPrintable(reading) + " lost (" + cause + "), " + retry);
    };
    if (isOpen)
        watch.opened(ofSoundWatchMillis(), tickCount.load());
    else
        watch.failedToOpen(ofSoundWatchMillis());
    std::unique_lock<std::mutex> wait(watchMutex);
    while (!watchWake.wait_for(wait, std::chrono::milliseconds(100), stopped)) {
        wait.unlock();
        bool ended = false, pulse = false;
        if (!watch.isLost()) {
            std::lock_guard<std::mutex> lock(streamMutex);
            try {
                ended = !audio || !audio->isStreamRunning();
                pulse = audio && audio->getCurrentApi() == RtAudio::LINUX_PULSE;
            } catch (...) {
                ended = true;
            }
        }
        const uint64_t now = ofSoundWatchMillis();
        ofSoundInputWatch::Step step = watch.look(now, ended || runFailed.load(), tickCount.load());
        if (step == ofSoundInputWatch::Step::reportLost) {
            std::string reason;
            {
                std::lock_guard<std::mutex> lock(runFailureMutex);
                reason = runFailure.empty() ? "the stream ended" : runFailure;
            }
            tell(Kind::lost,
                 "No audio input: " + ofPrintable(reading) + " lost (" + ofPrintable(reason) + "), " + retry);
        } else if (step == ofSoundInputWatch::Step::reportStalled) {
            stalled = true;
            const std::string cause = stallCause(pulse);
            if (cause.empty()) {
                tell(Kind::stalled, "No audio input: " + ofPrintable(reading) + " stopped delivering sound");
            } else {
                leaveStalled(cause);
            }
        } else if (step == ofSoundInputWatch::Step::reportBack) {
            stalled = false;
            tell(Kind::back, "Audio input back: " + ofPrintable(reading));
        } else if (step == ofSoundInputWatch::Step::reopen) {
            std::string failure;
            const std::string opened = reopen(wanted, failure, mine);
            if (watch.reopened(now, ofSoundWatchMillis(), !opened.empty(), tickCount.load()) ==
                ofSoundInputWatch::Step::reportBack)
                nowReading(opened);
        } else if (watch.checkDue(now)) {
            if (stalled) {
                const std::string cause = stallCause(pulse);
                if (!cause.empty()) leaveStalled(cause);
            } else {
                if (pulse) {
                    const ofPulseServerState server = ofAskPulseServer();
                    if (server.answered && !server.recordedSources.empty() &&
                        server.recordedSources.front() != reading)
                        nowReading(server.recordedSources.front());
                }
                if (reading != wanted && inputListed(wanted)) {
                    std::string failure;
                    const std::string opened = reopen(wanted, failure, mine);
                    if (opened.empty()) {
                        watch.failedToOpen(now);
                        tell(Kind::notOpened, "No audio input: " + ofPrintable(wanted) + " did not open (" +
                                                  ofPrintable(failure) + "), " + retry);
                    } else {
                        watch.opened(ofSoundWatchMillis(), tickCount.load());
                        if (opened != reading) nowReading(opened);
                    }
                }
            }
        }
        reports.flush();
        wait.lock();
    }
}
