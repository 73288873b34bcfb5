// The watch over an open or wanted audio input: when its loss is reported, when a reopen is tried,
// when it is reported back and when the device it reads is checked. The schedule only reads the
// times it is given, so it is tested with made-up times; the sound stream's watch thread
// (ofSoundInputWatch.cpp) feeds it the steady clock.
#pragma once

#include <cstdint>
#include <string>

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

    enum class Step { none, reportLost, reportStalled, reopen, reportBack };

    // The input opened (or reopened) at now with ticks buffers delivered so far.
    void opened(uint64_t now, long long ticks);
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
    uint64_t nextAttempt = 0;
    uint64_t nextCheck = 0;
};

// The steady clock in milliseconds, as the watch thread feeds it to the schedule.
uint64_t ofSoundWatchMillis();
