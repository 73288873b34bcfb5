// The OSC remote control of the control window: binds the OSC link at each request ("setup OSC",
// the settings handed over at start) and alone switches OSC on and off, saying why a bind failed;
// applies the controller's pads (edge-triggered, re-armed by a release) and values to Global, and
// sends the changed program state back, each message in its own datagram.
// Leans on oscParameterSync for the link and on Global for the state it reads and writes.
#include "oscControl.h"

#include "Global.h"
#include "ofConstants.h"
#include "ofUtils.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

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

// par1 or par2: the controller's control, whether the program's value is being answered (and the
// controller's value held back meanwhile), Global's field and its setter, and the address.
struct parLink {
    ofParameter<float>& control;
    float& answering;
    int Global::*value;
    bool (Global::*set)(double);
    const char* address;
};

std::array<parLink, 2> parLinks(oscControl& o) {
    return {{{o.par1, o.par1Sent, &Global::par1, &Global::setPar1, "/nuvix/par1"},
             {o.par2, o.par2Sent, &Global::par2, &Global::setPar2, "/nuvix/par2"}}};
}
} // namespace

int oscControl::leadingInt(const std::string& text) {
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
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
    auto add = [this](ofParameter<float>& p, const char* name, float lo, float hi) {
        p.set(name, 0.0f, lo, hi);
        paramGroup.add(p);
    };
    add(par1, "par1", -100, 100);
    add(par2, "par2", -100, 100);
    add(breakPad, "break", 0, 1);
    add(presetUp, "presetup", 0, 1);
    add(presetDown, "presetdown", 0, 1);
    add(modUp, "modup", 0, 1);
    add(modDown, "moddown", 0, 1);
    for (int n = 1; n <= 8; ++n)
        add(mod[n - 1], numbered("mod", n).c_str(), 0, 1);
    for (int n = 1; n <= 8; ++n)
        add(cbank[n - 1], numbered("cbank", n).c_str(), 0, 1);
    for (int n = 1; n <= 8; ++n)
        add(rotary[n - 1], numbered("rotary", n).c_str(), -100, 100);
    for (int n = 1; n <= 8; ++n)
        add(push[n - 1], numbered("push", n).c_str(), 0, 1);
    add(shiftAutoPad, "shiftauto", 0, 1);
    add(breakAutoPad, "breakauto", 0, 1);
    add(presetAutoPad, "presetauto", 0, 1);
    add(paramAutoPad, "paramauto", 0, 1);
    add(colorAutoPad, "colorauto", 0, 1);

    if (!gl) return;
    requestsSeen = gl->oscBindRequests;
    if (const char* handed = std::getenv("NUVIX_OSC_SETTINGS")) takeHandedSettings(handed);
}

std::string oscControl::settingsProblem(const std::string& port1, const std::string& port2,
                                        const std::string& remote) {
    const auto portProblem = [](const char* what, const std::string& text) {
        if (leadingInt(text) >= minPort) return std::string();
        return std::string(what) + " \"" + ofPrintable(text) + "\" is not a port from " +
               std::to_string(minPort);
    };
    std::string problem = portProblem("receive port", port1);
    if (problem.empty()) problem = portProblem("send port", port2);
    if (problem.empty() && remote.size() < minRemoteLength)
        problem = "controller address \"" + ofPrintable(remote) + "\" is shorter than " +
                  std::to_string(minRemoteLength) + " characters";
    return problem;
}

// For scripted runs: "receivePort sendPort address" asks for a bind as "setup OSC" does, which the
// first answer honours; settings that cannot be bound are refused here, and OSC stays off.
void oscControl::takeHandedSettings(const std::string& text) {
    std::istringstream in(text);
    std::string port1, port2, remote;
    std::string problem;
    if (!(in >> port1 >> port2 >> remote)) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal added before a temporary
        // string once operator+ is inlined at -O3.
        problem += '"';
        problem += ofPrintable(text);
        problem += "\" is not \"RECEIVEPORT SENDPORT ADDRESS\"";
    } else {
        problem = settingsProblem(port1, port2, remote);
    }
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
    appliedPort1 = gl->oscPort1;
    appliedPort2 = gl->oscPort2;
    appliedRemote = gl->oscRemote;
    if (const std::string problem = settingsProblem(gl->oscPort1, gl->oscPort2, gl->oscRemote);
        !problem.empty()) {
        switchOff("OSC not set up: " + problem);
        return;
    }
    std::string error;
    if (!paramSync.setup(paramGroup, leadingInt(gl->oscPort1), gl->oscRemote, leadingInt(gl->oscPort2),
                         error)) {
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
    gl->oscUpdated = false;

    // Automatic modes: the first pressed pad of the five toggles its mode.
    ofParameter<float>* autoPads[5] = {&shiftAutoPad, &breakAutoPad, &presetAutoPad, &paramAutoPad,
                                       &colorAutoPad};
    bool* autoFlags[5] = {&gl->shiftAuto, &gl->breakAuto, &gl->presetAuto, &gl->paramAuto, &gl->colorAuto};
    bool allZero = true;
    for (int i = 0; i < 5; ++i) {
        if (autoArmed && reads(*autoPads[i], 1)) {
            *autoFlags[i] = !*autoFlags[i];
            autoArmed = false;
        }
    }
    for (auto* p : autoPads)
        allZero = allZero && reads(*p, 0);
    if (allZero) autoArmed = true;

    if (reads(breakPad, 1) && breakArmed) {
        gl->breaker = !gl->breaker;
        breakArmed = false;
    } else if (reads(breakPad, 0)) {
        breakArmed = true;
    }

    if (reads(presetUp, 1) && presetArmed) {
        gl->presetStep = 1;
        presetArmed = false;
    } else if (reads(presetDown, 1) && presetArmed) {
        gl->presetStep = -1;
        presetArmed = false;
    } else if (reads(presetUp, 0) && reads(presetDown, 0)) {
        presetArmed = true;
    }

    if (reads(modUp, 1) && modArmed) {
        gl->presetMod += 1;
        modArmed = false;
    } else if (reads(modDown, 1) && modArmed) {
        gl->presetMod -= 1;
        modArmed = false;
    }
    if (gl->presetMod >= 9)
        gl->presetMod = 1;
    else if (gl->presetMod <= 0)
        gl->presetMod = 8;

    // Column pads: "mod2" to "mod8", then "mod1"; only a column holding an active tile fires.
    for (int t = 0; t < 8 && modArmed; ++t) {
        const int k = (t + 1) % 8;
        if (!reads(mod[size_t(k)], 1) || !gl->presetSlotActive[size_t(k)]) continue;
        if (k == gl->presetSlot)
            gl->setKey(OF_KEY_UP, Global::KeySource::command);
        else
            gl->presetStep = k - gl->presetSlot;
        gl->presetSlot = k;
        modArmed = false;
    }
    bool modZero = reads(modUp, 0) && reads(modDown, 0);
    for (auto& p : mod)
        modZero = modZero && reads(p, 0);
    if (modZero) modArmed = true;
    if (gl->presetSlot >= 8)
        gl->presetSlot = 0;
    else if (gl->presetSlot < 0)
        gl->presetSlot = 7;

    bool bankFired = false;
    for (int n = 0; n < 8 && bankArmed; ++n) {
        if (reads(cbank[size_t(n)], 1)) {
            // The current bank again leaves the colours alone, as its button does.
            if (n != gl->colorBank) gl->setColorBank(n);
            gl->oscUpdated = true;
            bankArmed = false;
            bankFired = true;
        }
    }
    bool bankZero = true;
    for (auto& p : cbank)
        bankZero = bankZero && reads(p, 0);
    if (!bankFired && bankZero) bankArmed = true;

    // At most one effect amount changes per frame; the others follow in the next frames.
    rotaryStable = true;
    for (int n = 0; n < 8; ++n) {
        const int v = clampAmount(truncated(rotary[size_t(n)].get()));
        if (v != gl->fxValue[size_t(n)]) {
            gl->setFxValue(n, v);
            gl->oscUpdated = true;
            rotaryStable = false;
            break;
        }
    }

    float pushSum = 0;
    for (auto& p : push)
        pushSum += p.get();
    if (pushSum == 0) pushArmed = true;
    for (int n = 0; n < 8 && pushArmed; ++n) {
        if (reads(push[size_t(n)], 1)) {
            gl->fxOn[size_t(n)] = !gl->fxOn[size_t(n)];
            gl->oscUpdated = true;
            pushArmed = false;
        }
    }
    if (!pushArmed) {
        int zero = 0;
        ofNotifyEvent(gl->changeEffectEvent, zero, gl);
    }
}

void oscControl::_controlPars() {
    if (!gl) return;
    for (const parLink& p : parLinks(*this)) {
        const int v = clampAmount(truncated(p.control.get()));
        if (v != gl->*p.value && p.answering == 0) {
            (gl->*p.set)(v);
            gl->oscUpdated = true;
        }
    }
}

void oscControl::drain() {
    if (!gl) return;
    gl->oscUpdated = false;
    if (!gl->oscOn) return;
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
    const bool seed = seedPars;
    seedPars = false;

    const bool autoOn[5] = {gl->shiftAuto, gl->breakAuto, gl->presetAuto, gl->paramAuto, gl->colorAuto};
    int autoCount = 0, autoModes = 0;
    for (int i = 0; i < 5; ++i) {
        autoCount += autoOn[i] ? 1 : 0;
        autoModes |= autoOn[i] ? 1 << i : 0;
    }

    // A value past the range was applied as the edge: it is answered once with the edge and taken as
    // what the controller holds, else every later value from it would be held back.
    for (const parLink& p : parLinks(*this)) {
        const int value = gl->*p.value;
        p.answering = 0;
        if (const int held = truncated(p.control.get()); held != value) {
            send(p.address, float(value));
            // Only the clamp differed: the edge is what the controller now holds.
            if (clampAmount(held) == value)
                p.control.set(float(value));
            else
                p.answering = 1;
        } else if (seed) {
            send(p.address, float(value));
        }
    }

    // The set of modes, not their count: one mode on and another off in one frame is a change.
    if (autoModes != lastAutoModes && autoArmed) {
        const float v[5] = {gl->shiftAuto ? 0.8f : 0, gl->presetAuto ? 0.8f : 0, gl->paramAuto ? 0.8f : 0,
                            gl->breakAuto ? 0.8f : 0, gl->colorAuto ? 0.8f : 0};
        const char* names[5] = {"shiftauto", "presetauto", "paramauto", "breakauto", "colorauto"};
        for (const char* prefix : {"/nuvix/", "/nuvix3/"})
            for (int i = 0; i < 5; ++i)
                send(std::string(prefix) + names[i], v[i]);
        lastAutoSum = autoCount;
        lastAutoModes = autoModes;
        par1Sent = 0;
        par2Sent = 0;
        gl->forceRedraw = true;
    }

    if (breakArmed && lastBreak != gl->breaker) {
        send("/nuvix/break", gl->breaker ? 0.2f : 0);
        lastBreak = gl->breaker;
    }

    if (lastSlot != gl->presetSlot && modArmed) {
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

    if (lastBank != gl->colorBank && bankArmed) {
        for (int n = 1; n <= 8; ++n)
            send(numbered("/nuvix/cbank", n), n - 1 == gl->colorBank ? 0.2f : 0);
        lastBank = gl->colorBank;
        std::cout << "osc cbank change" << gl->colorBank << std::endl;
    }

    // Any amount that differs from the group, not the sum of the differences: changes that cancel
    // out (a reset of 5 and -5 to 0) must still reach the group, or the next drain undoes them.
    bool amountsDiffer = seedAmounts;
    for (int n = 0; n < 8; ++n)
        amountsDiffer = amountsDiffer || rotary[size_t(n)].get() != float(gl->fxValue[size_t(n)]);
    if (rotaryStable && amountsDiffer) {
        for (int n = 1; n <= 8; ++n) {
            const float v = float(gl->fxValue[size_t(n - 1)]);
            for (const char* layout : {"/nuvix2/", "/nuvix/"}) {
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
    if (pushArmed && pushChanged) {
        for (int n = 1; n <= 8; ++n) {
            const float v = gl->fxOn[size_t(n - 1)] ? 1.0f : 0;
            send(numbered("/nuvix2/push", n), v);
            send(numbered("/nuvix/push", n), v);
            lastPush[size_t(n - 1)] = gl->fxOn[size_t(n - 1)];
        }
    }
}
