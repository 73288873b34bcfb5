// The watch over an open or wanted audio input: the notice it says (ofSoundInputNotice), its
// schedule (ofSoundInputWatch: when a loss is reported, a reopen tried, the input said back, the
// device it reads checked), and the thread that follows the schedule for a sound stream
// (ofSoundInputWatchThread), through what the stream lets it do (ofWatchedSoundInput).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The last line said about an audio input, and what it says: the input did not open, was lost,
// stopped delivering sound, is back, or is read from another device than the one chosen.
struct ofSoundInputNotice {
    enum class Kind { none, notOpened, lost, stalled, back, readElsewhere };
    Kind kind = Kind::none;
    std::string text; // as printed; "" while nothing was said
};

// Decides, from regular looks at an input, when its loss is reported, when a reopen is tried, when
// it is reported back and when the device it reads is checked. It only reads the times it is given,
// so its schedule is tested with made-up times; the stream's watch thread feeds it the steady clock.
class ofSoundInputWatch {
public:
    // Between two reopen attempts of a lost input.
    static constexpr uint64_t kRetryMillis = 2000;
    // Without a new buffer, a stream that says it runs counts as stalled.
    static constexpr uint64_t kStallMillis = 2000;
    // Between two checks of which device a running input reads.
    static constexpr uint64_t kCheckMillis = 2000;
    // Without a buffer since the sound server moved the recording to another source, found at a
    // check: a source may hold its first buffer for one of its blocks (a null sink's monitor: up
    // to 2 s while the sink plays nothing), counted from a move the check saw up to kCheckMillis
    // late.
    static constexpr uint64_t kMovedStallMillis = kStallMillis + kCheckMillis;

    enum class Step { none, reportLost, reportStalled, reopen, reportBack };

    // The input opened (or reopened) at now with ticks buffers delivered so far.
    void opened(uint64_t now, long long ticks);
    // The recording was found moved to another source at now: as opened, with kMovedStallMillis
    // for the next buffer.
    void moved(uint64_t now, long long ticks);
    // An attempt begun at now did not open the input (its line is said by whoever tried): the input
    // counts as lost, with the next attempt kRetryMillis later.
    void failedToOpen(uint64_t now) { lose(now); }
    // The input counts as lost from now (a check found it gone while it stalled), with the first
    // attempt kRetryMillis later.
    void lose(uint64_t now);
    // One look at the input: failed when its reads failed or the library ended the stream, ticks the
    // buffers delivered so far. A lost input asks for reopen once kRetryMillis have passed since the
    // loss or the previous attempt; a stalled one is reported back when buffers arrive again.
    Step look(uint64_t now, bool failed, long long ticks);
    // The outcome of the reopen the last look asked for (started at attemptStart): reportBack, or
    // none with the next attempt kRetryMillis after this one began.
    Step reopened(uint64_t attemptStart, uint64_t now, bool ok, long long ticks);
    // Whether a running or stalled input is due to be checked at now: kCheckMillis after it opened,
    // then every kCheckMillis (a late look is followed by the next check kCheckMillis after it).
    bool checkDue(uint64_t now);

    bool isLost() const { return state == State::lost; }

private:
    enum class State { running, stalled, lost };
    State state = State::running;
    long long lastTicks = 0;
    uint64_t lastChange = 0;
    // Without a buffer for this long since lastChange, a running input is stalled.
    uint64_t stallAfter = kStallMillis;
    uint64_t nextAttempt = 0;
    uint64_t nextCheck = 0;
};

// The steady clock in milliseconds, as the watch thread feeds it to the schedule.
uint64_t ofSoundWatchMillis();

// What a watch thread does with the input it watches. Called on the watch thread while the
// stream's owner goes on using the stream: the stream guards its own state.
class ofWatchedSoundInput {
public:
    // Whether no stream is open or the library ended it, and whether it reads through PulseAudio.
    struct Look {
        bool ended = false;
        bool pulse = false;
    };
    virtual Look lookAtInput() = 0;
    // Buffers delivered so far.
    virtual long long deliveredBuffers() = 0;
    // Whether reads failed since the last open, and the library's words for it ("" without any).
    virtual bool readsFailed() = 0;
    virtual std::string readFailure() = 0;
    // The device asked for at the setup as the library listed it ("" when it could not be read, or
    // for the default input), and the one opened last.
    struct Names {
        std::string chosen;
        std::string opened;
    };
    virtual Names inputNames() = 0;
    // Closes and opens the input again (the device named wanted, else the default input); the name
    // of the device opened, or "" with the reason in failure. Opens nothing once current() is false,
    // and lets go at once of what it opened when current() turns false meanwhile.
    virtual std::string reopen(const std::string& wanted, std::string& failure,
                               const std::function<bool()>& current) = 0;
    // Lets the library's instance go without waiting for it (its read is likely blocked).
    virtual void letGo() = 0;
    // Whether the library lists an input device of that name now.
    virtual bool inputListed(const std::string& name) = 0;
    // Whether the input counts as stalled (no buffers although the library says it runs); an open
    // clears it.
    virtual bool isStalled() = 0;
    virtual void setStalled(bool stalled) = 0;
    // A line about the input's state: queued for the terminal and kept as the notice (a line of
    // kind none, which says which input a start opened, leaves the notice as it was).
    virtual void say(ofSoundInputNotice::Kind kind, const std::string& line) = 0;
    // Writes the queued lines the terminal takes now.
    virtual void flushSaid() = 0;

protected:
    ~ofWatchedSoundInput() = default;
};

// The watch thread of one sound stream, which owns it: says which input a start opened, looks at the
// input every 100 ms, reopens a lost or not yet opened input every kRetryMillis, follows the source
// the sound server records from (known by the server's name for it: its description, which the
// lines show, may be shared or differ from the library's name for the device), and says each
// change once. Each start begins a generation; a watch runs while it is the
// generation it started with, and one whose generation has moved on says nothing more.
class ofSoundInputWatchThread {
public:
    // How long stop() waits for the thread to end before it leaves it behind.
    static constexpr int kStopMillis = 1000;

    ofSoundInputWatchThread() = default;
    // The thread is stopped or left behind by then.
    ~ofSoundInputWatchThread() = default;
    ofSoundInputWatchThread(const ofSoundInputWatchThread&) = delete;
    ofSoundInputWatchThread& operator=(const ofSoundInputWatchThread&) = delete;

    // Watches input from now on, opened or not yet (after a stop).
    void start(ofWatchedSoundInput& input, bool isOpen);
    // Ends the watch; true when there was none. The library's open and close are not
    // interruptible, and a sound server that does not answer keeps them for good: given owner
    // (what keeps the input alive), a watch that does not end within kStopMillis is left to end
    // whenever the library gives it back, holding owner meanwhile, and false is returned. Without
    // an owner it is waited for as long as it takes.
    bool stop(std::shared_ptr<void> owner);
    // Whether a watch was started and has not been stopped.
    bool running() const { return thread_.joinable(); }
    // Whether the last watch left behind is still inside the library.
    bool leftBehind();

private:
    // How a watch thread ends: whether it has, and what it keeps alive once left behind.
    struct End {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::shared_ptr<void> keep;
    };
    void watch(ofWatchedSoundInput& input, bool isOpen, unsigned mine);

    std::thread thread_;
    std::shared_ptr<End> end_;
    std::shared_ptr<End> left_; // of the last watch left behind
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    // Moves on at every stop.
    std::atomic<unsigned> generation_{0};
};
