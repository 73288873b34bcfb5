// MIDI input on RtMidi's ALSA sequencer back end, and the decoding of raw MIDI bytes.
// Without a sequencer (no /dev/snd/seq) one line is printed per process and no port is listed;
// every RtMidi error is caught or routed to the log, so nothing reaches the caller.
#include "ofxMidi.h"

#include "ofLog.h"
#include "ofUtils.h"

#include <RtMidi.h>

#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace {
const char* kModule = "ofxMidiIn";
const char* kSequencerDevice = "/dev/snd/seq";

void reportUnavailable(const std::string& why) {
    static std::once_flag once;
    std::call_once(once,
                   [&] { ofLogWarning(kModule) << "MIDI input unavailable (" << why << "): no MIDI ports"; });
}

void rtMidiError(RtMidiError::Type type, const std::string& text, void*) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
        ofLogWarning(kModule) << text;
    else
        ofLogError(kModule) << text;
}

// A client on the ALSA sequencer, or null (after one line for the process) when there is none.
std::unique_ptr<RtMidiIn> makeClient(const std::string& clientName) {
    // Checked first: alsa-lib would print its own complaint when the device is missing.
    if (access(kSequencerDevice, R_OK | W_OK) != 0) {
        reportUnavailable(std::string("no ALSA sequencer at ") + kSequencerDevice);
        return nullptr;
    }
    try {
        auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, clientName);
        in->setErrorCallback(&rtMidiError, nullptr);
        return in;
    } catch (const std::exception& e) {
        reportUnavailable(e.what());
    } catch (...) {
        reportUnavailable("unknown error");
    }
    return nullptr;
}

std::string hex2(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// ofxMidiMessage

ofxMidiMessage::ofxMidiMessage(const std::vector<unsigned char>* rawBytes) {
    fromBytes(rawBytes);
}

void ofxMidiMessage::clear() {
    *this = ofxMidiMessage();
}

void ofxMidiMessage::fromBytes(const std::vector<unsigned char>* rawBytes) {
    status = MIDI_UNKNOWN;
    channel = pitch = velocity = control = value = 0;
    bytes.clear();
    if (!rawBytes || rawBytes->empty()) return;
    bytes = *rawBytes;
    auto at = [&](size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };
    int first = bytes[0];
    if (first < 0x80) return; // a data byte: no status to decode
    if (first >= 0xF0) {
        status = static_cast<MidiStatus>(first);
    } else {
        status = static_cast<MidiStatus>(first & 0xF0);
        channel = (first & 0x0F) + 1;
    }
    switch (status) {
    case MIDI_NOTE_ON:
    case MIDI_NOTE_OFF:
        pitch = at(1);
        velocity = at(2);
        break;
    case MIDI_CONTROL_CHANGE:
        control = at(1);
        value = at(2);
        break;
    case MIDI_PROGRAM_CHANGE:
    case MIDI_AFTERTOUCH:
    case MIDI_SONG_SELECT:
        value = at(1);
        break;
    case MIDI_POLY_AFTERTOUCH:
        pitch = at(1);
        value = at(2);
        break;
    case MIDI_PITCH_BEND:
    case MIDI_SONG_POS_POINTER:
        value = (at(2) << 7) | at(1);
        break;
    default:
        break;
    }
}

std::string ofxMidiMessage::getStatusString(MidiStatus status) {
    switch (status) {
    case MIDI_NOTE_OFF:
        return "Note Off";
    case MIDI_NOTE_ON:
        return "Note On";
    case MIDI_CONTROL_CHANGE:
        return "Control Change";
    case MIDI_PROGRAM_CHANGE:
        return "Program Change";
    case MIDI_PITCH_BEND:
        return "Pitch Bend";
    case MIDI_AFTERTOUCH:
        return "Aftertouch";
    case MIDI_POLY_AFTERTOUCH:
        return "Poly Aftertouch";
    case MIDI_SYSEX:
        return "Sysex";
    case MIDI_TIME_CODE:
        return "Time Code";
    case MIDI_SONG_POS_POINTER:
        return "Song Pos";
    case MIDI_SONG_SELECT:
        return "Song Select";
    case MIDI_TUNE_REQUEST:
        return "Tune Request";
    case MIDI_SYSEX_END:
        return "Sysex End";
    case MIDI_TIME_CLOCK:
        return "Time Clock";
    case MIDI_START:
        return "Start";
    case MIDI_CONTINUE:
        return "Continue";
    case MIDI_STOP:
        return "Stop";
    case MIDI_ACTIVE_SENSING:
        return "Active Sensing";
    case MIDI_SYSTEM_RESET:
        return "System Reset";
    default:
        return "Unknown";
    }
}

// The text is a stored format (learned keys are saved by their part before " ="): keep it exact.
std::string ofxMidiMessage::toNuvix() const {
    auto byteAt = [&](size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };
    std::string key = portName + ": " + std::to_string(channel) + " ";
    std::string name = getStatusString(status);
    if (name == "Note On" || name == "Note Off") {
        key += name + " " + hex2(byteAt(1)) + " = " + hex2(byteAt(2)) + " ";
    } else if (name == "Pitch Bend") {
        key += hex2(byteAt(0)) + " = " + hex2(byteAt(2)) + " ";
    } else if (name == "Control Change") {
        key += "Control " + std::to_string(control) + " = " + hex2(byteAt(2)) + " ";
    }
    return key;
}

// ---------------------------------------------------------------------------------------------
// ofxMidiIn

ofxMidiIn::ofxMidiIn(const std::string& clientName) : clientName(clientName) {}

ofxMidiIn::~ofxMidiIn() {
    closePort();
}

std::string ofxMidiIn::cleanPortName(const std::string& systemName) {
    // Start of the run of digits that ends just before pos.
    auto digitsBefore = [&](size_t pos) {
        while (pos > 0 && systemName[pos - 1] >= '0' && systemName[pos - 1] <= '9')
            --pos;
        return pos;
    };
    size_t portStart = digitsBefore(systemName.size());
    if (portStart == systemName.size() || portStart == 0 || systemName[portStart - 1] != ':')
        return systemName;
    size_t colon = portStart - 1;
    size_t clientStart = digitsBefore(colon);
    if (clientStart == colon || clientStart == 0 || systemName[clientStart - 1] != ' ') return systemName;
    return systemName.substr(0, clientStart - 1);
}

std::vector<std::string> ofxMidiIn::getPortList() {
    std::vector<std::string> names;
    auto client = makeClient("ofxMidiIn Client");
    if (!client) return names;
    try {
        unsigned n = client->getPortCount();
        for (unsigned i = 0; i < n; ++i)
            names.push_back(cleanPortName(client->getPortName(i)));
    } catch (const std::exception& e) {
        ofLogError(kModule) << "listing ports: " << e.what();
    }
    return names;
}

void ofxMidiIn::listPorts() {
    auto names = getPortList();
    ofLogNotice(kModule) << names.size() << " ports available";
    for (size_t i = 0; i < names.size(); ++i)
        ofLogNotice(kModule) << i << ": " << ofPrintable(names[i]);
}

int ofxMidiIn::getNumPorts() {
    return static_cast<int>(getPortList().size());
}

std::string ofxMidiIn::getPortName(unsigned int portNumber) {
    auto names = getPortList();
    return portNumber < names.size() ? names[portNumber] : std::string();
}

bool ofxMidiIn::openPort(unsigned int portNumber) {
    closePort();
    if (!midiIn) midiIn = makeClient(clientName);
    if (!midiIn) return false;
    try {
        unsigned n = midiIn->getPortCount();
        if (portNumber >= n) {
            ofLogError(kModule) << "openPort(): port " << portNumber << " is not available (" << n
                                << " ports)";
            return false;
        }
        std::string name = cleanPortName(midiIn->getPortName(portNumber));
        midiIn->openPort(portNumber, "ofxMidiIn Input");
        if (!midiIn->isPortOpen()) {
            ofLogError(kModule) << "openPort(): unable to open port " << portNumber << " \""
                                << ofPrintable(name) << "\"";
            return false;
        }
        portNum = static_cast<int>(portNumber);
        portName = name;
        midiIn->ignoreTypes(ignoreSysex, ignoreTiming, ignoreSense);
        midiIn->setCallback(&ofxMidiIn::rtMidiCallback, this);
        if (bVerbose)
            ofLogNotice(kModule) << "opened port " << portNum << " \"" << ofPrintable(portName) << "\"";
        return true;
    } catch (const std::exception& e) {
        ofLogError(kModule) << "openPort(" << portNumber << "): " << e.what();
    } catch (...) {
        ofLogError(kModule) << "openPort(" << portNumber << "): unknown error";
    }
    portNum = -1;
    portName.clear();
    return false;
}

bool ofxMidiIn::openPort(const std::string& name) {
    auto names = getPortList();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return openPort(static_cast<unsigned>(i));
    ofLogError(kModule) << "openPort(): no port named \"" << ofPrintable(name) << "\"";
    return false;
}

void ofxMidiIn::closePort() {
    if (midiIn) {
        try {
            midiIn->cancelCallback();
            midiIn->closePort();
        } catch (...) {
        }
    }
    portNum = -1;
    portName.clear();
}

void ofxMidiIn::ignoreTypes(bool midiSysex, bool midiTiming, bool midiSense) {
    ignoreSysex = midiSysex;
    ignoreTiming = midiTiming;
    ignoreSense = midiSense;
    if (midiIn) {
        try {
            midiIn->ignoreTypes(midiSysex, midiTiming, midiSense);
        } catch (...) {
        }
    }
}

void ofxMidiIn::addListener(ofxMidiListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex);
    for (auto* l : listeners)
        if (l == listener) return;
    listeners.push_back(listener);
}

void ofxMidiIn::removeListener(ofxMidiListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(listenerMutex);
    for (auto it = listeners.begin(); it != listeners.end(); ++it)
        if (*it == listener) {
            listeners.erase(it);
            return;
        }
}

void ofxMidiIn::receiveBytes(const std::vector<unsigned char>& bytes, double deltatime) {
    ofxMidiMessage message(&bytes);
    message.deltatime = deltatime;
    message.portNum = portNum;
    message.portName = portName;
    std::lock_guard<std::recursive_mutex> lock(listenerMutex);
    auto snapshot = listeners; // a listener may remove itself
    for (auto* l : snapshot)
        l->newMidiMessage(message);
}

void ofxMidiIn::rtMidiCallback(double deltatime, std::vector<unsigned char>* message, void* userData) {
    if (!message || !userData) return;
    try {
        static_cast<ofxMidiIn*>(userData)->receiveBytes(*message, deltatime);
    } catch (const std::exception& e) {
        ofLogError(kModule) << "listener: " << e.what();
    }
}
