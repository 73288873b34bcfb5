// The OSC remote control: a group of 44 float controls that an OSC controller drives, turned
// once per control frame into changes of Global, and the feedback that keeps the controller's
// display in step with the program.
#pragma once

#include "oscParameterSync.h"

#include "ofParameter.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class Global;

class oscControl {
public:
    // Keeps gl and builds the group "nuvix"; binds nothing. Settings in NUVIX_OSC_SETTINGS
    // ("RECEIVEPORT SENDPORT ADDRESS") that keep the settings' rule (oscSettings) become a bind
    // request, or are refused with a line that says the rule.
    void setup(Global* gl);

    // The remote's part of the control frame, in two calls around the control tab's update.
    // drain, before the tabs: while OSC is on, applies what the controller sent to Global, values
    // through Global's setters (_control, and _controlPars unless the parameter automatic mode
    // drives par1 and par2).
    void drain();
    // answer, after the control tab's edits: honours a bind request (_update), then, while OSC is
    // on, sends the feedback (_write).
    void answer();

    // At a new request (Global::oscBindRequests), binds to the OSC settings in Global, the same
    // ones again too, once they keep the settings' rule. Only here does OSC go on (a bind that
    // succeeded) or off (a bind that failed, settings that cannot be bound): said on the console
    // and in Global::oscNotice, and OSC then stays off, nothing bound, until a bind succeeds.
    void _update();

    // The link to the controller: its receiver takes the datagrams, its sender the feedback.
    oscParameterSync& link() { return paramSync; }

    // A control's value as an integer amount: truncated toward zero, saturating to the int range.
    static int truncated(float value);

private:
    // Pads that fire one at a time: a pad fires when it reads exactly 1 while its group is armed,
    // and firing disarms the group until its pads are at rest again (all read exactly 0; for the
    // effect switches, their values sum to exactly 0), so that each press needs a release.
    struct padGroup {
        std::vector<ofParameter<float>> pads; // in the order they are tried
        bool restBySum = false;
        // Acts for pad i; false when that pad cannot act now (a column holding no active tile).
        bool (oscControl::*fire)(std::size_t pad) = nullptr;
        // The group's part of the answer; armed says whether its pads are at rest.
        void (oscControl::*tell)(bool armed) = nullptr;
        bool armed = false;
    };
    // The groups in the order the drain tries them and the answer tells them.
    enum groupIndex { modesGroup, breakGroup, presetGroup, stripGroup, bankGroup, effectsGroup };

    // par1 or par2: the controller's control, whether the program's value is being answered (and
    // the controller's value held back meanwhile), Global's field and its setter, and the address.
    struct parLink {
        ofParameter<float>& control;
        float& answering;
        int Global::*value;
        bool (Global::*set)(double);
        const char* address;
    };
    std::array<parLink, 2> parLinks();

    // Drains the received messages and applies the amounts and the pads to Global.
    void _control();
    // Transfers a received par1 and par2 into Global.
    void _controlPars();
    // Sends the feedback: what changed in the program since it was last sent.
    void _write();

    // Applies the first effect amount that differs from Global, at most one per frame.
    void takeAmount();
    // Arms group when its pads are at rest, then fires its first pad that reads 1 and can act.
    void press(padGroup& group);
    bool toggleMode(std::size_t pad);
    bool toggleBreak(std::size_t pad);
    bool stepPreset(std::size_t pad);
    bool pressStrip(std::size_t pad);
    bool chooseBank(std::size_t pad);
    bool toggleEffect(std::size_t pad);

    void tellPars();
    void tellModes(bool armed);
    void tellBreak(bool armed);
    void tellStrip(bool armed);
    void tellBank(bool armed);
    void tellEffects(bool armed);

    void takeHandedSettings(const std::string& text);
    // Prints line, closes the link and keeps line as the notice: OSC is off.
    void switchOff(const std::string& line);
    void send(const std::string& address, float value);
    void sendText(const std::string& address, const std::string& text);

    Global* gl = nullptr;
    oscParameterSync paramSync;
    ofParameterGroup paramGroup;
    // The bind requests seen so far.
    int requestsSeen = 0;

    ofParameter<float> par1, par2;
    std::array<ofParameter<float>, 8> rotary;
    std::array<padGroup, 6> groups;

    // Set for the drain after the program's par1 or par2 was told: the controller's value is held back.
    float par1Sent = 0;
    float par2Sent = 0;
    // No received amount was applied in this frame: the amounts may be told.
    bool rotaryStable = false;
    // What was last told: the set of automatic modes (bit 0 shift .. bit 4 colour; -1 before the
    // first), the break flag, the strip's column, the selected preset, the bank and the switches.
    int lastAutoModes = -1;
    bool lastBreak = false;
    int lastSlot = 0;
    int lastPresetIndex = 0;
    int lastBank = 0;
    std::array<bool, 8> lastPush{};
    // Set by a binding: the feedback sends par1, par2 and the amounts once (the amounts in the
    // first frame in which no received amount was applied).
    bool seedPars = false;
    bool seedAmounts = false;
};
