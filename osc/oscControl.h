// The OSC remote control: a group of 44 float controls that an OSC controller drives, turned
// once per control frame into changes of Global, and the feedback that keeps the controller's
// display in step with the program.
#pragma once

#include "oscParameterSync.h"

#include "ofParameter.h"

#include <array>
#include <string>

class Global;

class oscControl {
public:
    // Receive port and send port below this are refused, as is a shorter controller address.
    static constexpr int minPort = 1025;
    static constexpr std::size_t minRemoteLength = 11;

    // Keeps gl and builds the group "nuvix"; binds nothing. Settings in NUVIX_OSC_SETTINGS
    // ("RECEIVEPORT SENDPORT ADDRESS") become a bind request, or are refused with a line.
    void setup(Global* gl);

    // The remote's part of the control frame, in two calls around the control tab's update.
    // drain, before the tabs: clears oscUpdated, then, while OSC is on, applies what the controller
    // sent (_control, and _controlPars unless the parameter automatic mode drives par1 and par2);
    // oscUpdated then says whether a received value was applied in this frame.
    void drain();
    // answer, after the control tab's edits: honours a bind request (_update), then, while OSC is
    // on, sends the feedback (_write).
    void answer();

    // At a new request (Global::oscBindRequests), binds to the OSC settings in Global, the same
    // ones again too. Only here does OSC go on (a bind that succeeded) or off (a bind that failed,
    // settings that cannot be bound): said on the console and in Global::oscNotice, and OSC then
    // stays off, nothing bound, until a bind succeeds.
    void _update();
    // Drains the received messages and applies pads, rotaries and pushes to Global.
    void _control();
    // Transfers a received par1 and par2 into Global.
    void _controlPars();
    // Sends the feedback: what changed in the program since it was last sent.
    void _write();

    // The leading decimal integer of text, 0 when there is none (saturates at a large value).
    static int leadingInt(const std::string& text);
    // A control's value as an integer amount: truncated toward zero, saturating to the int range.
    static int truncated(float value);
    // Why the settings cannot be bound ("" when they can): both ports, read as their leading
    // digits, from minPort, and an address of at least minRemoteLength characters.
    static std::string settingsProblem(const std::string& port1, const std::string& port2,
                                       const std::string& remote);

    Global* gl = nullptr;
    oscParameterSync paramSync;
    ofParameterGroup paramGroup;
    // The settings of the last request honoured, and the requests seen so far.
    std::string appliedPort1, appliedPort2, appliedRemote;
    int requestsSeen = 0;

    ofParameter<float> par1, par2, breakPad, presetUp, presetDown, modUp, modDown;
    std::array<ofParameter<float>, 8> mod, cbank, rotary, push;
    ofParameter<float> shiftAutoPad, breakAutoPad, paramAutoPad, presetAutoPad, colorAutoPad;

    int lastAutoSum = 2;
    // The set of automatic modes last sent (bit 0 shift .. bit 4 colour); -1 before the first.
    int lastAutoModes = -1;
    bool autoArmed = false;
    float par1Sent = 0;
    float par2Sent = 0;
    bool breakArmed = false;
    bool lastBreak = false;
    bool presetArmed = false;
    bool modArmed = false;
    bool bankArmed = false;
    bool rotaryStable = false;
    bool pushArmed = false;
    int lastSlot = 0;
    int lastPresetIndex = 0;
    int lastBank = 0;
    std::array<bool, 8> lastPush{};
    // Set by a binding: the feedback sends par1, par2 and the amounts once (the amounts in the
    // first frame in which no received amount was applied).
    bool seedPars = false;
    bool seedAmounts = false;

private:
    void takeHandedSettings(const std::string& text);
    // Prints line, closes the link and keeps line as the notice: OSC is off.
    void switchOff(const std::string& line);
    void send(const std::string& address, float value);
    void sendText(const std::string& address, const std::string& text);
};
