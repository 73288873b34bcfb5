// MIDI input over RtMidi (ALSA sequencer): port listing with stable names, one open port per
// input, messages decoded from raw bytes and handed to listeners on the MIDI thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;

enum MidiStatus {
    MIDI_UNKNOWN = 0x00,

    // channel messages
    MIDI_NOTE_OFF = 0x80,
    MIDI_NOTE_ON = 0x90,
    MIDI_POLY_AFTERTOUCH = 0xA0,
    MIDI_CONTROL_CHANGE = 0xB0,
    MIDI_PROGRAM_CHANGE = 0xC0,
    MIDI_AFTERTOUCH = 0xD0,
    MIDI_PITCH_BEND = 0xE0,

    // system messages
    MIDI_SYSEX = 0xF0,
    MIDI_TIME_CODE = 0xF1,
    MIDI_SONG_POS_POINTER = 0xF2,
    MIDI_SONG_SELECT = 0xF3,
    MIDI_TUNE_REQUEST = 0xF6,
    MIDI_SYSEX_END = 0xF7,
    MIDI_TIME_CLOCK = 0xF8,
    MIDI_START = 0xFA,
    MIDI_CONTINUE = 0xFB,
    MIDI_STOP = 0xFC,
    MIDI_ACTIVE_SENSING = 0xFE,
    MIDI_SYSTEM_RESET = 0xFF
};

class ofxMidiMessage {
public:
    ofxMidiMessage() = default;
    explicit ofxMidiMessage(const std::vector<unsigned char>* rawBytes);

    // Decodes status, channel and the data fields from the bytes, which are kept as received.
    void fromBytes(const std::vector<unsigned char>* rawBytes);
    void clear();

    static std::string getStatusString(MidiStatus status);

    // The MIDI-learn key text: "<port>: <channel> " and, for notes, pitch bends and control
    // changes, the status-specific part ending in "= HH " (HH: two upper-case hex digits).
    std::string toNuvix() const;

    MidiStatus status = MIDI_UNKNOWN;
    int channel = 0; // 1..16 for channel messages, 0 otherwise
    int pitch = 0;
    int velocity = 0;
    int control = 0;
    int value = 0;
    double deltatime = 0;
    int portNum = -1;
    std::string portName;
    std::vector<unsigned char> bytes;
};

class ofxMidiListener {
public:
    virtual ~ofxMidiListener() = default;
    // Called on the MIDI input's thread for every message received on the open port.
    virtual void newMidiMessage(ofxMidiMessage& message) = 0;
};

class ofxMidiIn {
public:
    explicit ofxMidiIn(const std::string& clientName = "ofxMidiIn Client");
    ~ofxMidiIn();
    ofxMidiIn(const ofxMidiIn&) = delete;
    ofxMidiIn& operator=(const ofxMidiIn&) = delete;

    // Port names are the system's, without ALSA's trailing client:port numbers.
    static void listPorts();
    static std::vector<std::string> getPortList();
    static int getNumPorts();
    // "" for a port that does not exist.
    static std::string getPortName(unsigned int portNumber);
    // Drops a trailing " <client>:<port>" ("Midi Through:Midi Through Port-0 14:0" loses " 14:0").
    static std::string cleanPortName(const std::string& systemName);

    // Opens a port, closing the one open before; a port that does not exist logs and returns false.
    bool openPort(unsigned int portNumber = 0);
    // Opens the first port whose (cleaned) name equals name; without one the open port stays open.
    bool openPort(const std::string& name);
    void closePort();

    int getPort() const { return portNum; }
    std::string getName() const { return portName; }
    bool isOpen() const { return portNum >= 0; }

    void ignoreTypes(bool midiSysex = true, bool midiTiming = true, bool midiSense = true);
    void addListener(ofxMidiListener* listener);
    void removeListener(ofxMidiListener* listener);
    void setVerbose(bool verbose) { bVerbose = verbose; }

    // Decodes bytes as a message of the open port and hands it to every listener.
    // The MIDI thread delivers through here; tests may call it to feed messages.
    void receiveBytes(const std::vector<unsigned char>& bytes, double deltatime = 0);

private:
    static void rtMidiCallback(double deltatime, std::vector<unsigned char>* message, void* userData);

    std::string clientName;
    std::unique_ptr<RtMidiIn> midiIn;
    int portNum = -1;
    std::string portName;
    bool ignoreSysex = true, ignoreTiming = true, ignoreSense = true;
    bool bVerbose = false;
    std::recursive_mutex listenerMutex;
    std::vector<ofxMidiListener*> listeners;
};
