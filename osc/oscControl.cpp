// The OSC remote control of the control window: binds the OSC link at each request ("setup OSC",
// the settings handed over at start) and alone switches OSC on and off, saying why a bind failed;
// applies the controller's values and pads to Global through its setters, and sends the changed
// program state back, each message in its own datagram. The pads come in groups, one table that
// the drain walks to fire them and the answer walks to tell their state.
// Leans on oscParameterSync for the link and on Global for the state it reads and writes.
#include "oscControl.h"

#include "Global.h"
#include "ofConstants.h"
#include "ofUtils.h"
#include "oscSettings.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iostream>

namespace {
bool reads(const ofParameter<float>& p, float v) {
    return p.get() == v;
}

int clampAmount(int v) {
    return v < -100 ? -100 : (v > 100 ? 100 : v);
}

std::string numbered(const char* base, int n) {
    return std::string(base) + char('0' + n);
}

// Pads of 0..1 named base1 to base8.
std::vector<ofParameter<float>> numberedPads(const char* base) {
    std::vector<ofParameter<float>> pads;
    for (int n = 1; n <= 8; ++n)
        pads.emplace_back(numbered(base, n), 0.0f, 0.0f, 1.0f);
    return pads;
}

std::vector<ofParameter<float>> namedPads(std::initializer_list<const char*> names) {
    std::vector<ofParameter<float>> pads;
    for (const char* name : names)
        pads.emplace_back(name, 0.0f, 0.0f, 1.0f);
    return pads;
}
} // namespace

std::array<oscControl::parLink, 2> oscControl::parLinks() {
    return {{{par1, par1Sent, &Global::par1, &Global::setPar1, "/nuvix/par1"},
             {par2, par2Sent, &Global::par2, &Global::setPar2, "/nuvix/par2"}}};
}

int oscControl::truncated(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

void oscControl::setup(Global* g) {
    gl = g;
    paramGroup.clear();
    paramGroup.setName("nuvix");
    par1.set("par1", 0.0f, -100, 100);
    par2.set("par2", 0.0f, -100, 100);
    paramGroup.add(par1);
    paramGroup.add(par2);
    for (int n = 1; n <= 8; ++n) {
        rotary[size_t(n - 1)].set(numbered("rotary", n), 0.0f, -100, 100);
        paramGroup.add(rotary[size_t(n - 1)]);
    }
    // The column pads are tried from "mod2" to "mod8", then "mod1".
    groups = {{
        {namedPads({"shiftauto", "breakauto", "presetauto", "paramauto", "colorauto"}), false,
         &oscControl::toggleMode, &oscControl::tellModes},
        {namedPads({"break"}), false, &oscControl::toggleBreak, &oscControl::tellBreak},
        {namedPads({"presetup", "presetdown"}), false, &oscControl::stepPreset, nullptr},
        {namedPads({"modup", "moddown", "mod2", "mod3", "mod4", "mod5", "mod6", "mod7", "mod8", "mod1"}),
         false, &oscControl::pressStrip, &oscControl::tellStrip},
        {numberedPads("cbank"), false, &oscControl::chooseBank, &oscControl::tellBank},
        {numberedPads("push"), true, &oscControl::toggleEffect, &oscControl::tellEffects},
    }};
    for (padGroup& group : groups)
        for (ofParameter<float>& pad : group.pads)
            paramGroup.add(pad);

    if (!gl) return;
    requestsSeen = gl->oscBindRequests;
    if (const char* handed = std::getenv("NUVIX_OSC_SETTINGS")) takeHandedSettings(handed);
}

// For scripted runs: "receivePort sendPort address" asks for a bind as "setup OSC" does, which the
// first answer honours; settings that cannot be bound are refused here, and OSC stays off.
void oscControl::takeHandedSettings(const std::string& text) {
    std::string port1, port2, remote;
    std::string problem = oscSettings::split(text, port1, port2, remote);
    if (problem.empty()) problem = oscSettings::problem(port1, port2, remote);
    if (!problem.empty()) {
        switchOff("OSC not set up from NUVIX_OSC_SETTINGS: " + problem);
        return;
    }
    gl->oscPort1 = port1;
    gl->oscPort2 = port2;
    gl->oscRemote = remote;
    ++gl->oscBindRequests;
}

void oscControl::switchOff(const std::string& line) {
    std::cout << line << std::endl;
    paramSync.close();
    gl->oscNotice = {noticeKind::refused, line};
    gl->oscOn = false;
}

void oscControl::_update() {
    if (!gl || gl->oscBindRequests == requestsSeen) return;
    requestsSeen = gl->oscBindRequests;
    if (const std::string problem = oscSettings::problem(gl->oscPort1, gl->oscPort2, gl->oscRemote);
        !problem.empty()) {
        switchOff("OSC not set up: " + problem);
        return;
    }
    int receivePort = 0, sendPort = 0;
    oscSettings::portProblem("receive port", gl->oscPort1, &receivePort);
    oscSettings::portProblem("send port", gl->oscPort2, &sendPort);
    std::string error;
    if (!paramSync.setup(paramGroup, receivePort, gl->oscRemote, sendPort, error)) {
        switchOff("OSC setup failed: " + ofPrintable(error));
        return;
    }
    std::cout << "change OSC params" << std::endl;
    // The group takes the live values, so the first drain keeps them instead of writing the
    // group's zeros into Global; the controller is told them once.
    par1.set(float(gl->par1));
    par2.set(float(gl->par2));
    for (int i = 0; i < 8; ++i)
        rotary[size_t(i)].set(float(gl->fxValue[size_t(i)]));
    seedPars = true;
    seedAmounts = true;
    gl->oscNotice = {};
    gl->oscOn = true;
}

void oscControl::_control() {
    if (!gl) return;
    paramSync.update();
    takeAmount();
    for (padGroup& group : groups)
        press(group);
    // A switch pad still held goes on telling the output that the effects changed.
    if (!groups[effectsGroup].armed) {
        int zero = 0;
        ofNotifyEvent(gl->changeEffectEvent, zero, gl);
    }
    if (gl->presetSlot >= 8)
        gl->presetSlot = 0;
    else if (gl->presetSlot < 0)
        gl->presetSlot = 7;
}

void oscControl::takeAmount() {
    rotaryStable = true;
    for (int n = 0; n < 8; ++n) {
        const int v = clampAmount(truncated(rotary[size_t(n)].get()));
        if (v != gl->fxValue[size_t(n)]) {
            gl->setFxValue(n, v);
            rotaryStable = false;
            return;
        }
    }
}

void oscControl::press(padGroup& group) {
    float sum = 0;
    bool allZero = true;
    for (const ofParameter<float>& pad : group.pads) {
        sum += pad.get();
        allZero = allZero && reads(pad, 0);
    }
    if (group.restBySum ? sum == 0 : allZero) group.armed = true;
    for (std::size_t i = 0; i < group.pads.size() && group.armed; ++i)
        if (reads(group.pads[i], 1) && (this->*group.fire)(i)) group.armed = false;
}

// The pads in the order shift, break, preset, param, colour.
bool oscControl::toggleMode(std::size_t pad) {
    bool* modes[5] = {&gl->shiftAuto, &gl->breakAuto, &gl->presetAuto, &gl->paramAuto, &gl->colorAuto};
    *modes[pad] = !*modes[pad];
    return true;
}

bool oscControl::toggleBreak(std::size_t) {
    gl->breaker = !gl->breaker;
    return true;
}

// The step replaces a request still pending.
bool oscControl::stepPreset(std::size_t pad) {
    gl->presetStep = pad == 0 ? 1 : -1;
    return true;
}

// "modup" and "moddown" step the preset mod; a column pad selects its column's tile, or raises the
// preset mod when that tile is the current one, as the control tab's slot buttons do. Only a column
// holding an active tile acts.
bool oscControl::pressStrip(std::size_t pad) {
    if (pad < 2) {
        gl->stepPresetMod(pad == 0 ? 1 : -1);
        return true;
    }
    // Pads 2 to 9 are "mod2" to "mod8" and "mod1".
    const int k = int(pad - 1) % 8;
    if (!gl->presetSlotActive[size_t(k)]) return false;
    if (k == gl->presetSlot)
        gl->setKey(OF_KEY_UP, Global::KeySource::command);
    else
        gl->presetStep = k - gl->presetSlot;
    gl->presetSlot = k;
    return true;
}

// The current bank again leaves the colours alone, as its button does.
bool oscControl::chooseBank(std::size_t pad) {
    if (int(pad) != gl->colorBank) gl->setColorBank(double(pad));
    return true;
}

bool oscControl::toggleEffect(std::size_t pad) {
    gl->fxOn[pad] = !gl->fxOn[pad];
    return true;
}

void oscControl::_controlPars() {
    if (!gl) return;
    for (const parLink& p : parLinks()) {
        const int v = clampAmount(truncated(p.control.get()));
        if (v != gl->*p.value && p.answering == 0) (gl->*p.set)(v);
    }
}

void oscControl::drain() {
    if (!gl || !gl->oscOn) return;
    _control();
    if (!gl->paramAuto) _controlPars();
}

void oscControl::answer() {
    _update();
    if (gl && gl->oscOn) _write();
}

void oscControl::send(const std::string& address, float value) {
    ofxOscMessage m;
    m.setAddress(address);
    m.addFloatArg(value);
    paramSync.getSender().sendMessage(m);
}

void oscControl::sendText(const std::string& address, const std::string& text) {
    ofxOscMessage m;
    m.setAddress(address);
    m.addStringArg(text);
    paramSync.getSender().sendMessage(m);
}

void oscControl::_write() {
    if (!gl) return;
    tellPars();
    for (const padGroup& group : groups)
        if (group.tell) (this->*group.tell)(group.armed);
}

// par1 and par2 are told when the program's value differs from what the controller shows, taken to
// be what it last sent or was last told, so a value that stays is told once. What it sent before
// hearing the value is held back in the next drain; a value past the range, applied as the edge, is
// not: the edge is what it now holds.
void oscControl::tellPars() {
    const bool seed = seedPars;
    seedPars = false;
    for (const parLink& p : parLinks()) {
        const int value = gl->*p.value;
        const int held = truncated(p.control.get());
        p.answering = 0;
        if (held == value && !seed) continue;
        send(p.address, float(value));
        if (held != value && clampAmount(held) != value) p.answering = 1;
        p.control.set(float(value));
    }
}

// The set of modes, not their count: one mode on and another off in one frame is a change. Told,
// they take back the hold on par1 and par2.
void oscControl::tellModes(bool armed) {
    const bool on[5] = {gl->shiftAuto, gl->breakAuto, gl->presetAuto, gl->paramAuto, gl->colorAuto};
    int modes = 0;
    for (int i = 0; i < 5; ++i)
        modes |= on[i] ? 1 << i : 0;
    if (modes == lastAutoModes || !armed) return;
    const float v[5] = {gl->shiftAuto ? 0.8f : 0, gl->presetAuto ? 0.8f : 0, gl->paramAuto ? 0.8f : 0,
                        gl->breakAuto ? 0.8f : 0, gl->colorAuto ? 0.8f : 0};
    const char* names[5] = {"shiftauto", "presetauto", "paramauto", "breakauto", "colorauto"};
    for (const char* prefix : {"/nuvix/", "/nuvix3/"})
        for (int i = 0; i < 5; ++i)
            send(std::string(prefix) + names[i], v[i]);
    lastAutoModes = modes;
    par1Sent = 0;
    par2Sent = 0;
    gl->forceRedraw = true;
}

void oscControl::tellBreak(bool armed) {
    if (!armed || lastBreak == gl->breaker) return;
    send("/nuvix/break", gl->breaker ? 0.2f : 0);
    lastBreak = gl->breaker;
}

// The column of the current tile once the strip's pads are released, then the name and labels of
// the selected preset whenever the selection changed, whatever changed it.
void oscControl::tellStrip(bool armed) {
    if (lastSlot != gl->presetSlot && armed) {
        for (int n = 1; n <= 8; ++n)
            send(numbered("/nuvix/mod", n), n - 1 == gl->presetSlot ? 0.2f : 0);
        send("/nuvix/labelmod", float(gl->presetSlot));
        lastSlot = gl->presetSlot;
        std::cout << "osc pad change" << gl->presetSlot << std::endl;
    }
    if (lastPresetIndex != gl->presetIndex) {
        sendText("/nuvix/labelpar1", gl->par1Label);
        sendText("/nuvix/labelpar2", gl->par2Label);
        const int i = gl->presetIndex;
        const bool known = i >= 0 && i < int(gl->presetNames.size());
        sendText("/nuvix/presetname", known ? gl->presetNames[size_t(i)] : std::string());
        lastPresetIndex = gl->presetIndex;
    }
}

void oscControl::tellBank(bool armed) {
    if (lastBank == gl->colorBank || !armed) return;
    for (int n = 1; n <= 8; ++n)
        send(numbered("/nuvix/cbank", n), n - 1 == gl->colorBank ? 0.2f : 0);
    lastBank = gl->colorBank;
    std::cout << "osc cbank change" << gl->colorBank << std::endl;
}

// The amounts once no received amount is being applied, then the switches once their pads are
// released.
void oscControl::tellEffects(bool armed) {
    // Any amount that differs from the group, not the sum of the differences: changes that cancel
    // out (a reset of 5 and -5 to 0) must still reach the group, or the next drain undoes them.
    bool amountsDiffer = seedAmounts;
    for (int n = 0; n < 8; ++n)
        amountsDiffer = amountsDiffer || rotary[size_t(n)].get() != float(gl->fxValue[size_t(n)]);
    if (rotaryStable && amountsDiffer) {
        for (int n = 1; n <= 8; ++n) {
            const float v = float(gl->fxValue[size_t(n - 1)]);
            for (const char* layout : {"/nuvix2/", "/nuvix/"}) {
                // The value label's message is the rotary's, readdressed: it carries the amount twice.
                ofxOscMessage m;
                m.setAddress(numbered((std::string(layout) + "rotary").c_str(), n));
                m.addFloatArg(v);
                paramSync.getSender().sendMessage(m);
                m.setAddress(numbered((std::string(layout) + "value").c_str(), n));
                m.addFloatArg(v);
                paramSync.getSender().sendMessage(m);
            }
        }
        for (int n = 0; n < 8; ++n)
            rotary[size_t(n)].set(float(gl->fxValue[size_t(n)]));
        seedAmounts = false;
    }

    bool pushChanged = false;
    for (int n = 0; n < 8; ++n)
        pushChanged = pushChanged || gl->fxOn[size_t(n)] != lastPush[size_t(n)];
    if (armed && pushChanged) {
        for (int n = 1; n <= 8; ++n) {
            const float v = gl->fxOn[size_t(n - 1)] ? 1.0f : 0;
            send(numbered("/nuvix2/push", n), v);
            send(numbered("/nuvix/push", n), v);
            lastPush[size_t(n - 1)] = gl->fxOn[size_t(n - 1)];
        }
    }
}
