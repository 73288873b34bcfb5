// Receive side of the remote control: the drain that folds the layout prefixes of each address,
// splits it and writes the first argument into the named float parameter.
// Leans on the framework's ofxOsc (oscpack sockets and thread) and ofParameterGroup.
#include "oscParameterSync.h"

#include <cmath>
#include <cstdlib>
#include <vector>

std::string oscParameterSync::foldAddress(std::string address) {
    for (const char* from : {"nuvix2", "nuvix3"}) {
        const std::string needle = from;
        std::size_t pos = 0;
        while ((pos = address.find(needle, pos)) != std::string::npos) {
            address.replace(pos, needle.size(), "nuvix");
            pos += 5;
        }
    }
    return address;
}

oscParameterSync::oscParameterSync() {
    receiver.setQueueLimit(queueLimit);
}

oscParameterSync::~oscParameterSync() {
    close();
}

bool oscParameterSync::setup(ofParameterGroup& g, int localPort, const std::string& host, int remotePort,
                             std::string& error) {
    group = &g;
    if (!sender.setup(host, remotePort)) {
        error = sender.getLastError();
        receiver.shutdown();
        return false;
    }
    if (!receiver.setup(localPort)) {
        error = receiver.getLastError();
        // Nothing is sent while OSC is off either.
        sender.close();
        return false;
    }
    error.clear();
    return true;
}

void oscParameterSync::close() {
    receiver.shutdown();
    sender.close();
}

void oscParameterSync::update() {
    receiver.flushReports();
    if (!receiver.hasWaitingMessages()) return;
    ofxOscMessage message;
    while (receiver.getNextMessage(message)) {
        message.setAddress(foldAddress(message.getAddress()));
        apply(message);
    }
}

namespace {
// A string argument as a number: the whole text must read as one (surrounding blanks allowed).
bool readNumber(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0') return false;
    out = static_cast<float>(v);
    return true;
}
} // namespace

bool oscParameterSync::apply(const ofxOscMessage& message) {
    if (!group) return false;
    std::vector<std::string> parts;
    const std::string& address = message.getAddress();
    std::size_t start = 0;
    while (start <= address.size()) {
        std::size_t slash = address.find('/', start);
        if (slash == std::string::npos) slash = address.size();
        if (slash > start) parts.push_back(address.substr(start, slash - start));
        start = slash + 1;
    }
    const std::string& groupName = group->getName();
    std::string name;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == groupName) {
            name = parts[i + 1];
            break;
        }
    }
    if (name.empty() || !group->contains(name)) return false;
    ofAbstractParameter& parameter = group->get(name);
    if (!parameter.isOfType<float>() || message.getNumArgs() == 0) return false;

    float value = 0;
    switch (message.getArgType(0)) {
    case OFXOSC_TYPE_FLOAT:
        value = message.getArgAsFloat(0);
        break;
    case OFXOSC_TYPE_STRING:
        if (!readNumber(message.getArgAsString(0), value)) return false;
        break;
    default:
        return false;
    }
    // NaN and infinities (also a string such as "1e40", beyond float) would poison the pads'
    // exact comparisons and the integer conversions of the controls.
    if (!std::isfinite(value)) return false;
    parameter.cast<float>().set(value);
    return true;
}
