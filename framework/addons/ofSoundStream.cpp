// Sound streams on RtAudio (the input watch thread they own is ofSoundInputWatch.cpp's). A stream that
// cannot be opened prints one plain line with the reason ("No audio input: ...") and delivers no
// buffers, so a machine without devices runs on; the audio libraries' own printers stay quiet
// (ALSA's hook, and each library back end made with its warnings off before it probes). The
// PulseAudio back end is only made once the server, asked through libpulse, has the default sink
// and source that back end reads unchecked. Mono devices are opened with what they have and their
// frames spread over the requested channels. An input asked for is watched by a thread of its own,
// which opens it whenever it is not open and follows the device it reads, as the library's
// PulseAudio back end does not recover a broken connection.
#include "ofSoundStream.h"

#include "ofForcedEnd.h"
#include "ofLog.h"
#include "ofPulseServer.h"
#include "ofUtils.h"

#include <RtAudio.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace {
const char* kModule = "ofRtAudioSoundStream";
const char* kNoDevice = "no audio device found";

// Where errors reported through the library's callback go while a stream is being opened on this
// thread; null otherwise (the audio thread's run-time reports are logged).
thread_local std::string* openFailure = nullptr;

class ScopedOpenFailure {
public:
    explicit ScopedOpenFailure(std::string& failure) { openFailure = &failure; }
    ~ScopedOpenFailure() { openFailure = nullptr; }
    ScopedOpenFailure(const ScopedOpenFailure&) = delete;
    ScopedOpenFailure& operator=(const ScopedOpenFailure&) = delete;
};

} // namespace

// What one library instance's callbacks reach their stream through. The stream cuts it before it
// lets the instance go: an instance left behind with its callback thread blocked in a read may come
// back from that read at any time later, and then finds no stream.
struct ofRtAudioCallbackLink {
    std::mutex mutex;
    ofRtAudioSoundStream* stream = nullptr;
    unsigned outputChannels = 0; // of the instance's output buffers
};

namespace {
// The link of the instance whose callback runs on this thread: the library reports a failed read on
// the stream's own callback thread (PulseAudio: "audio read error, Connection terminated." for every
// buffer it tries, thousands of times a second, while the stream goes on saying it runs), so a
// report there belongs to that stream, if it is still linked.
thread_local ofRtAudioCallbackLink* callbackLink = nullptr;

// Reports from other threads: each run-time text is logged once until the next stream is opened.
std::mutex reportedMutex;
std::string lastReported;

void forgetReports() {
    std::lock_guard<std::mutex> lock(reportedMutex);
    lastReported.clear();
}

void rtAudioError(RtAudioError::Type type, const std::string& text) {
    const bool warning = type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING;
    if (openFailure) {
        if (!warning && openFailure->empty()) *openFailure = text;
        return;
    }
    if (callbackLink) {
        std::lock_guard<std::mutex> lock(callbackLink->mutex);
        if (callbackLink->stream) callbackLink->stream->noteRunFailure(text);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(reportedMutex);
        if (text == lastReported) return;
        lastReported = text;
    }
    if (warning)
        ofLogWarning(kModule) << ofPrintable(text);
    else
        ofLogError(kModule) << ofPrintable(text);
}

void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Whether the library may ask the sound server about its devices now. Its PulseAudio back end asks
// again at every device count (openStream counts too) and dies on a server without a default sink
// or source, so each of those calls follows this check directly.
bool serverListable(RtAudio& audio) {
    return audio.getCurrentApi() != RtAudio::LINUX_PULSE || ofAskPulseServer().listable();
}

// The sound cards ALSA finds (its default device and plugins are not cards).
int alsaCards() {
    int card = -1, cards = 0;
    while (snd_card_next(&card) == 0 && card >= 0)
        ++cards;
    return cards;
}

// A new, quiet instance of the first of the library's back ends that has a device, in the library's
// own order (JACK, PulseAudio, ALSA), and its device count, or null with the reason in why. The
// library's own choice of a back end would probe each one with its warnings on (they go to
// std::cerr) and would probe a PulseAudio server without devices, whose missing default names its
// back end cannot take. The count is read once: the device information is kept by the instance.
// While a PulseAudio server is there without a device, or does not answer, ALSA is asked only when
// the machine has a card of its own, and routesLeftOut says that its devices leading into that
// server are not to be opened (ofAlsaUseFor).
std::unique_ptr<RtAudio> makeAudio(std::string& why, unsigned* count = nullptr,
                                   bool* routesLeftOut = nullptr) {
    // ALSA's library prints its configuration errors (no card, no default device) to stderr on its
    // own; the documented hook replaces that printer for the whole process.
    static std::once_flag alsaQuiet;
    std::call_once(alsaQuiet, [] { snd_lib_error_set_handler(&silentAlsaError); });
    if (routesLeftOut) *routesLeftOut = false;
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    std::optional<ofPulseServerState> server; // asked once, by the first back end that needs it
    try {
        for (RtAudio::Api api : apis) {
            bool leaveRoutes = false;
            if (api == RtAudio::LINUX_PULSE) {
                server = ofAskPulseServer();
                if (!server->listable()) continue;
            } else if (api == RtAudio::LINUX_ALSA) {
                if (!server) server = ofAskPulseServer();
                const ofAlsaUse use = ofAlsaUseFor(*server, alsaCards());
                if (use == ofAlsaUse::nothing) continue;
                leaveRoutes = use == ofAlsaUse::cardsOnly;
            }
            auto audio = std::make_unique<RtAudio>(api);
            audio->showWarnings(false);
            const unsigned devices = audio->getDeviceCount();
            if (count) *count = devices;
            if (devices > 0) {
                if (routesLeftOut) *routesLeftOut = leaveRoutes;
                return audio;
            }
        }
        why = kNoDevice;
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "the audio library cannot start";
    }
    return nullptr;
}

// Stops and closes a library instance that no longer reaches its stream, on a thread of its own, and
// waits up to waitMillis for that; what the library threw, "" when it closed cleanly or is left to
// the thread (which lets it go, with its link, whenever the library gives its thread back). The
// thread never logs: it may outlive whoever left the instance.
std::string releaseAudio(std::unique_ptr<RtAudio> audio, std::shared_ptr<ofRtAudioCallbackLink> link,
                         int waitMillis) {
    struct Release {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::string error;
    };
    auto release = std::make_shared<Release>();
    std::thread([audio = std::move(audio), link = std::move(link), release]() mutable {
        std::string error;
        try {
            if (audio->isStreamRunning()) audio->stopStream();
            if (audio->isStreamOpen()) audio->closeStream();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown audio library error";
        }
        audio.reset();
        link.reset();
        std::lock_guard<std::mutex> lock(release->mutex);
        release->finished = true;
        release->error = error;
        release->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(release->mutex);
    release->done.wait_for(lock, std::chrono::milliseconds(std::max(0, waitMillis)),
                           [&] { return release->finished; });
    return release->finished ? release->error : "";
}

// The device the library marks as the default input (or output), else the first one; from the
// information it keeps, without asking the server again. With routesLeftOut, ALSA's devices that
// lead into the PulseAudio server are passed over; devices when none is left.
unsigned defaultDevice(RtAudio& audio, unsigned devices, bool input, bool routesLeftOut = false) {
    unsigned first = devices;
    for (unsigned i = 0; i < devices; ++i) {
        const RtAudio::DeviceInfo d = audio.getDeviceInfo(i);
        if (routesLeftOut && ofAlsaDeviceLeadsToPulse(d.name)) continue;
        if (first == devices) first = i;
        if (d.probed && (input ? d.isDefaultInput : d.isDefaultOutput)) return i;
    }
    return first;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// ofRtAudioDeviceSource

ofRtAudioDeviceSource::ofRtAudioDeviceSource() = default;

ofRtAudioDeviceSource::~ofRtAudioDeviceSource() = default;

// A system without a device lists none; only a library that cannot start is no audio system.
bool ofRtAudioDeviceSource::begin() {
    std::string why;
    devices = 0;
    audio = makeAudio(why, &devices);
    return audio != nullptr || why == kNoDevice;
}

int ofRtAudioDeviceSource::getDeviceCount() {
    return audio ? static_cast<int>(devices) : 0;
}

// A device the library cannot probe (busy, or gone) reads as one without channels; only an error
// thrown by the library counts as a failed read.
bool ofRtAudioDeviceSource::getDeviceInfo(int index, ofSoundDevice& info) {
    if (!audio) return false;
    try {
        RtAudio::DeviceInfo d = audio->getDeviceInfo(static_cast<unsigned>(index));
        info = ofSoundDevice();
        info.name = d.name;
        if (d.probed) {
            info.inputChannels = static_cast<int>(d.inputChannels);
            info.outputChannels = static_cast<int>(d.outputChannels);
            info.isDefaultInput = d.isDefaultInput;
            info.isDefaultOutput = d.isDefaultOutput;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void ofRtAudioDeviceSource::end() {
    audio.reset();
}

// ---------------------------------------------------------------------------------------------
// ofRtAudioSoundStream

ofRtAudioSoundStream::ofRtAudioSoundStream()
    : reports([](const std::string& line) { return ofReportQueue::writeNow(stdout, line); }),
      deviceSource(std::make_shared<ofRtAudioDeviceSource>()) {
    std::fill(std::begin(inputDeviceIds), std::end(inputDeviceIds), 0);
}

ofRtAudioSoundStream::~ofRtAudioSoundStream() {
    close();
}

void ofRtAudioSoundStream::setDeviceSource(std::shared_ptr<ofSoundDeviceSource> source) {
    deviceSource = source ? std::move(source) : std::make_shared<ofRtAudioDeviceSource>();
}

void ofRtAudioSoundStream::listDevices() {
    ofSoundDeviceSource& source = *deviceSource;
    if (!source.begin()) {
        ofLogNotice(kModule) << "no audio system";
        return;
    }
    int n = source.getDeviceCount();
    ofLogNotice(kModule) << n << " audio devices";
    for (int i = 0; i < n; ++i) {
        ofSoundDevice d;
        if (!source.getDeviceInfo(i, d)) {
            ofLogNotice(kModule) << "device " << i << ": information not available";
            continue;
        }
        ofLogNotice(kModule) << "device " << i << ": " << ofPrintable(d.name) << " [in:" << d.inputChannels
                             << " out:" << d.outputChannels << "]"
                             << (d.isDefaultInput ? " (default in)" : "")
                             << (d.isDefaultOutput ? " (default out)" : "");
    }
    source.end();
}

// Prints nothing: the caller builds its own list from the entries.
int ofRtAudioSoundStream::listDevicesCountInput() {
    ofSoundDeviceSource& source = *deviceSource;
    if (!source.begin()) return 0;
    int count = 0;
    int n = source.getDeviceCount();
    for (int i = 0; i < n; ++i) {
        ofSoundDevice d;
        if (!source.getDeviceInfo(i, d))
            continue; // a device that fails to probe is skipped, not the end of the list
        if (d.inputChannels >= 1 && count < kMaxInputDevices) {
            inputDeviceIds[count] = i;
            inputDeviceNames[count] = d.name;
            ++count;
        }
    }
    source.end();
    return count;
}

std::string ofRtAudioSoundStream::getDevicesInputName(int i) {
    if (i < 0 || i >= kMaxInputDevices) return "";
    return inputDeviceNames[i];
}

int ofRtAudioSoundStream::getDevicesInputId(int i) {
    if (i < 0 || i >= kMaxInputDevices) return 0;
    return inputDeviceIds[i];
}

void ofRtAudioSoundStream::setDeviceID(int id) {
    deviceID = id;
}

void ofRtAudioSoundStream::setInput(ofBaseSoundInput* input) {
    std::lock_guard<std::mutex> lock(deliveryMutex);
    soundInput = input;
}

void ofRtAudioSoundStream::setOutput(ofBaseSoundOutput* output) {
    std::lock_guard<std::mutex> lock(deliveryMutex);
    soundOutput = output;
}

bool ofRtAudioSoundStream::setup(ofBaseApp* app, int outChannels, int inChannels, int rate, int frames,
                                 int nBuffers) {
    close(); // no callback of the previous stream may see the receivers change
    setInput(app);
    setOutput(app);
    return setup(outChannels, inChannels, rate, frames, nBuffers);
}

bool ofRtAudioSoundStream::setup(int outChannels, int inChannels, int rate, int frames, int nBuffers) {
    ofBaseSoundInput* input = nullptr;
    ofBaseSoundOutput* output = nullptr;
    {
        std::lock_guard<std::mutex> lock(deliveryMutex);
        input = soundInput;
        output = soundOutput;
    }
    close(); // a watch it leaves behind is cut from the receivers, which the new stream gets back
    setInput(input);
    setOutput(output);
    nInputChannels = std::max(0, inChannels);
    nOutputChannels = std::max(0, outChannels);
    sampleRate = rate;
    bufferSize = frames;
    buffersAsked = nBuffers;
    tickCount = 0;
    lastError.clear();
    if (nInputChannels == 0 && nOutputChannels == 0) return false;

    forgetReports();
    setNotice({});
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(streamMutex);
        chosenInputName.clear();
        openRetryable = true;
        if (open(rate, frames, nBuffers, failure)) {
            if (nInputChannels > 0) watch.start(*this, true);
            return true;
        }
        closeAudio();
    }
    lastError = failure.empty() ? "the audio library gave no reason" : failure;
    const std::string line =
        (nInputChannels > 0 ? "No audio input: " : "No audio output: ") + ofPrintable(lastError);
    std::cout << line << std::endl;
    if (nInputChannels > 0) {
        setNotice({ofSoundInputNotice::Kind::notOpened, line});
        if (openRetryable) watch.start(*this, false);
    }
    return false;
}

bool ofRtAudioSoundStream::open(int rate, int frames, int nBuffers, std::string& failure,
                                const std::string* byName) {
    runFailed = false;
    {
        std::lock_guard<std::mutex> lock(runFailureMutex);
        runFailure.clear();
    }
    ++openAttempts;
    unsigned devices = 0;
    bool routesLeftOut = false;
    audio = makeAudio(failure, &devices, &routesLeftOut);
    if (!audio) return false;
    link = std::make_shared<ofRtAudioCallbackLink>();
    link->stream = this;
    link->outputChannels = static_cast<unsigned>(nOutputChannels);
    stalled = false;
    ScopedOpenFailure reports(failure);
    try {
        RtAudio::StreamParameters in, out;
        if (nInputChannels > 0) {
            const unsigned defaultInput = defaultDevice(*audio, devices, true, routesLeftOut);
            in.deviceId = deviceID >= 0 ? static_cast<unsigned>(deviceID) : defaultInput;
            if (byName) {
                in.deviceId = defaultInput;
                for (unsigned i = 0; i < devices; ++i) {
                    RtAudio::DeviceInfo d = audio->getDeviceInfo(i);
                    if (routesLeftOut && ofAlsaDeviceLeadsToPulse(d.name)) continue;
                    if (d.probed && d.inputChannels > 0 && d.name == *byName) {
                        in.deviceId = i;
                        break;
                    }
                }
            }
            in.nChannels = static_cast<unsigned>(nInputChannels);
            if (in.deviceId >= devices) {
                failure = routesLeftOut && in.deviceId == defaultInput
                              ? std::string(kNoDevice)
                              : "device " + std::to_string(in.deviceId) + " not found";
                return false;
            }
            RtAudio::DeviceInfo info = audio->getDeviceInfo(in.deviceId);
            if (!byName && info.probed) chosenInputName = info.name;
            if (routesLeftOut && ofAlsaDeviceLeadsToPulse(info.name)) {
                failure = kNoDevice;
                return false;
            }
            if (info.probed && info.inputChannels == 0) {
                failure = info.name + " has no input channels";
                openRetryable = false;
                return false;
            }
            if (info.probed && info.inputChannels < in.nChannels) in.nChannels = info.inputChannels;
            nDeviceInputChannels = static_cast<int>(in.nChannels);
            openedInputDevice = static_cast<int>(in.deviceId);
            openedInputName = info.name;
        }
        if (nOutputChannels > 0) {
            out.deviceId = defaultDevice(*audio, devices, false, routesLeftOut);
            out.nChannels = static_cast<unsigned>(nOutputChannels);
        }
        if (!serverListable(*audio)) {
            failure = kNoDevice;
            return false;
        }
        RtAudio::StreamOptions options;
        options.numberOfBuffers = static_cast<unsigned>(std::max(0, nBuffers));
        unsigned int bufferFrames = static_cast<unsigned>(std::max(0, frames));
        audio->openStream(nOutputChannels > 0 ? &out : nullptr, nInputChannels > 0 ? &in : nullptr,
                          RTAUDIO_FLOAT32, static_cast<unsigned>(rate), &bufferFrames,
                          &ofRtAudioSoundStream::rtAudioCallback, link.get(), &options, &rtAudioError);
        if (!audio->isStreamOpen()) {
            if (failure.empty()) failure = "the device did not open";
            return false;
        }
        bufferSize = static_cast<int>(bufferFrames);
        widened.assign(static_cast<size_t>(bufferSize) * static_cast<size_t>(nInputChannels), 0.0f);
        audio->startStream();
        if (!audio->isStreamRunning()) {
            if (failure.empty()) failure = "the stream did not start";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown audio library error";
    }
    return false;
}

bool ofRtAudioSoundStream::isStreamRunning() const {
    std::lock_guard<std::mutex> lock(streamMutex);
    try {
        return audio && audio->isStreamRunning();
    } catch (...) {
        return false;
    }
}

void ofRtAudioSoundStream::start() {
    std::lock_guard<std::mutex> lock(streamMutex);
    if (!audio) return;
    try {
        if (audio->isStreamOpen() && !audio->isStreamRunning()) audio->startStream();
    } catch (const std::exception& e) {
        ofLogError(kModule) << ofPrintable(e.what());
    }
}

void ofRtAudioSoundStream::stop() {
    std::lock_guard<std::mutex> lock(streamMutex);
    if (!audio) return;
    try {
        if (audio->isStreamRunning()) audio->stopStream();
    } catch (const std::exception& e) {
        ofLogError(kModule) << ofPrintable(e.what());
    }
}

// A watch left behind may hold the stream's lock inside the library: then the stream is its to let go.
void ofRtAudioSoundStream::close() {
    stopWatch();
    std::unique_lock<std::mutex> lock(streamMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        if (watch.leftBehind()) return;
        lock.lock();
    }
    closeAudio();
}

// A stalled input's stream is not waited for: its read is likely blocked in the library.
void ofRtAudioSoundStream::closeAudio() {
    if (!audio) return;
    {
        std::lock_guard<std::mutex> cut(link->mutex);
        link->stream = nullptr;
    }
    const std::string error =
        releaseAudio(std::move(audio), std::move(link), stalled.load() ? 0 : kReleaseMillis);
    if (!error.empty()) ofLogError(kModule) << ofPrintable(error);
    nDeviceInputChannels = 0;
    openedInputDevice = -1;
}

void ofRtAudioSoundStream::noteRunFailure(const std::string& text) {
    if (runFailed.load()) return;
    {
        std::lock_guard<std::mutex> lock(runFailureMutex);
        runFailure = text;
    }
    runFailed = true;
}

// A watch that does not end in time is cut from the receivers, which a new setup gives back.
bool ofRtAudioSoundStream::stopWatch() {
    if (!watch.running()) return true;
    if (!watch.stop(weak_from_this().lock())) {
        cutDelivery();
        return false;
    }
    reports.flush();
    return true;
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
    if (kind != ofSoundInputNotice::Kind::none) setNotice({kind, line});
}

ofWatchedSoundInput::Look ofRtAudioSoundStream::lookAtInput() {
    std::lock_guard<std::mutex> lock(streamMutex);
    Look look;
    try {
        look.ended = !audio || !audio->isStreamRunning();
        look.pulse = audio && audio->getCurrentApi() == RtAudio::LINUX_PULSE;
    } catch (...) {
        look.ended = true;
    }
    return look;
}

std::string ofRtAudioSoundStream::readFailure() {
    std::lock_guard<std::mutex> lock(runFailureMutex);
    return runFailure;
}

ofWatchedSoundInput::Names ofRtAudioSoundStream::inputNames() {
    std::lock_guard<std::mutex> lock(streamMutex);
    return {chosenInputName, openedInputName};
}

std::string ofRtAudioSoundStream::reopen(const std::string& wanted, std::string& failure,
                                         const std::function<bool()>& current) {
    std::lock_guard<std::mutex> lock(streamMutex);
    if (!current()) return "";
    closeAudio();
    if (open(sampleRate, bufferSize.load(), buffersAsked, failure, &wanted) && current())
        return openedInputName;
    closeAudio();
    return "";
}

void ofRtAudioSoundStream::letGo() {
    std::lock_guard<std::mutex> lock(streamMutex);
    closeAudio();
}

bool ofRtAudioSoundStream::inputListed(const std::string& name) {
    std::string why;
    unsigned devices = 0;
    bool routesLeftOut = false;
    std::unique_ptr<RtAudio> listing = makeAudio(why, &devices, &routesLeftOut);
    if (!listing) return false;
    try {
        for (unsigned i = 0; i < devices; ++i) {
            RtAudio::DeviceInfo d = listing->getDeviceInfo(i);
            if (routesLeftOut && ofAlsaDeviceLeadsToPulse(d.name)) continue;
            if (d.probed && d.inputChannels > 0 && d.name == name) return true;
        }
    } catch (...) {
    }
    return false;
}

void ofRtAudioSoundStream::widenChannels(const float* in, int inChannels, float* out, int outChannels,
                                         int frames) {
    if (inChannels <= 0 || outChannels <= 0) return;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < outChannels; ++c)
            out[f * outChannels + c] = in[f * inChannels + (c % inChannels)];
}

// An instance cut from its stream plays silence until it is closed; from the forced end of the
// process on, every instance is cut (the exit handlers run beside this thread).
int ofRtAudioSoundStream::rtAudioCallback(void* outputBuffer, void* inputBuffer, unsigned int nFrames, double,
                                          unsigned int, void* userData) {
    auto* link = static_cast<ofRtAudioCallbackLink*>(userData);
    callbackLink = link;
    std::lock_guard<std::mutex> lock(link->mutex);
    if (link->stream && !ofForcedEnd::begun())
        return link->stream->audioCallback(static_cast<float*>(outputBuffer),
                                           static_cast<const float*>(inputBuffer), nFrames);
    if (outputBuffer) std::fill_n(static_cast<float*>(outputBuffer), nFrames * link->outputChannels, 0.0f);
    return 0;
}

// Runs on the audio thread. Once the library has reported a failed read, its buffer holds stale
// samples: silence goes to the input instead, paced at the buffer rate (the library would call again
// at once, spinning a core).
int ofRtAudioSoundStream::audioCallback(float* output, const float* input, unsigned int nFrames) {
    std::unique_lock<std::mutex> deliver(deliveryMutex);
    if (runFailed.load()) {
        if (soundInput && nInputChannels > 0) {
            const size_t needed = static_cast<size_t>(nFrames) * static_cast<size_t>(nInputChannels);
            if (widened.size() < needed) widened.resize(needed);
            std::fill(widened.begin(), widened.begin() + static_cast<std::ptrdiff_t>(needed), 0.0f);
            soundInput->audioIn(widened.data(), static_cast<int>(nFrames), nInputChannels, openedInputDevice,
                                tickCount.load());
        }
        if (output && nOutputChannels > 0)
            std::fill(output, output + static_cast<size_t>(nFrames) * static_cast<size_t>(nOutputChannels),
                      0.0f);
        deliver.unlock();
        const int rate = std::max(1, sampleRate);
        std::this_thread::sleep_for(std::chrono::microseconds(1000000LL * nFrames / rate));
        return 0;
    }
    long long tick = tickCount.load();
    if (input && soundInput && nInputChannels > 0) {
        const float* frames = input;
        if (nDeviceInputChannels < nInputChannels) {
            size_t needed = static_cast<size_t>(nFrames) * static_cast<size_t>(nInputChannels);
            if (widened.size() < needed) widened.resize(needed);
            widenChannels(input, nDeviceInputChannels, widened.data(), nInputChannels,
                          static_cast<int>(nFrames));
            frames = widened.data();
        }
        soundInput->audioIn(const_cast<float*>(frames), static_cast<int>(nFrames), nInputChannels,
                            openedInputDevice, tick);
    }
    if (output && nOutputChannels > 0) {
        std::fill(output, output + static_cast<size_t>(nFrames) * static_cast<size_t>(nOutputChannels), 0.0f);
        if (soundOutput)
            soundOutput->audioOut(output, static_cast<int>(nFrames), nOutputChannels, openedInputDevice,
                                  tick);
    }
    tickCount = tick + 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// ofSoundStream

ofSoundStream::ofSoundStream() : soundStream(std::make_shared<ofRtAudioSoundStream>()) {}

ofSoundStream::~ofSoundStream() {
    close();
}

void ofSoundStream::setSoundStream(std::shared_ptr<ofBaseSoundStream> stream) {
    soundStream = std::move(stream);
}

void ofSoundStream::listDevices() {
    if (soundStream) soundStream->listDevices();
}

int ofSoundStream::listDevicesCountInput() {
    return soundStream ? soundStream->listDevicesCountInput() : 0;
}

void ofSoundStream::setDeviceID(int deviceID) {
    if (soundStream) soundStream->setDeviceID(deviceID);
}

bool ofSoundStream::setup(ofBaseApp* app, int outChannels, int inChannels, int sampleRate, int bufferSize,
                          int nBuffers) {
    return soundStream && soundStream->setup(app, outChannels, inChannels, sampleRate, bufferSize, nBuffers);
}

bool ofSoundStream::setup(ofBaseSoundInput* input, int outChannels, int inChannels, int sampleRate,
                          int bufferSize, int nBuffers) {
    if (!soundStream) return false;
    soundStream->setInput(input);
    return soundStream->setup(outChannels, inChannels, sampleRate, bufferSize, nBuffers);
}

bool ofSoundStream::setup(int outChannels, int inChannels, int sampleRate, int bufferSize, int nBuffers) {
    return soundStream && soundStream->setup(outChannels, inChannels, sampleRate, bufferSize, nBuffers);
}

void ofSoundStream::setInput(ofBaseSoundInput* input) {
    if (soundStream) soundStream->setInput(input);
}

void ofSoundStream::setOutput(ofBaseSoundOutput* output) {
    if (soundStream) soundStream->setOutput(output);
}

void ofSoundStream::start() {
    if (soundStream) soundStream->start();
}

void ofSoundStream::stop() {
    if (soundStream) soundStream->stop();
}

void ofSoundStream::close() {
    if (soundStream) soundStream->close();
}

long long ofSoundStream::getTickCount() {
    return soundStream ? soundStream->getTickCount() : 0;
}

int ofSoundStream::getNumInputChannels() {
    return soundStream ? soundStream->getNumInputChannels() : 0;
}

int ofSoundStream::getNumOutputChannels() {
    return soundStream ? soundStream->getNumOutputChannels() : 0;
}

int ofSoundStream::getSampleRate() {
    return soundStream ? soundStream->getSampleRate() : 0;
}

int ofSoundStream::getBufferSize() {
    return soundStream ? soundStream->getBufferSize() : 0;
}

std::string ofSoundStream::getDevicesInputName(int i) {
    return soundStream ? soundStream->getDevicesInputName(i) : "";
}

int ofSoundStream::getDevicesInputId(int i) {
    return soundStream ? soundStream->getDevicesInputId(i) : 0;
}

ofSoundInputNotice ofSoundStream::getInputNotice() {
    return soundStream ? soundStream->getInputNotice() : ofSoundInputNotice{};
}
