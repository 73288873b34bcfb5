// The OSC settings' rule: ports read with from_chars (nothing else in the text), the controller
// address through the OSC layer's resolver.
#include "oscSettings.h"

#include "ofUtils.h"
#include "ofxOsc.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

namespace oscSettings {

std::string portProblem(const char* what, const std::string& text, int* port) {
    const std::string range = std::to_string(minPort) + ".." + std::to_string(maxPort);
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || at != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::string(what) + " \"" + ofPrintable(text) + "\" is not a whole number in " + range;
    // Digits alone, with a minus at most: nothing in the text to escape.
    if (ec == std::errc::result_out_of_range || v < minPort || v > maxPort)
        return std::string(what) + " " + text + " is outside " + range;
    if (port) *port = int(v);
    return "";
}

std::string hostProblem(const std::string& host) {
    uint32_t address = 0;
    std::string reason;
    if (!ofxOscResolveHost(host, address, reason))
        return "controller address \"" + ofPrintable(host) + "\" does not resolve: " + reason;
    if (address == 0) return "controller address \"" + ofPrintable(host) + "\" is 0.0.0.0";
    return "";
}

std::string problem(const std::string& receivePort, const std::string& sendPort, const std::string& remote,
                    field* about) {
    field which = field::receivePort;
    std::string why = portProblem("receive port", receivePort);
    if (why.empty()) {
        which = field::sendPort;
        why = portProblem("send port", sendPort);
    }
    if (why.empty()) {
        which = field::remote;
        if (remote.size() < minRemoteLength)
            why = "controller address \"" + ofPrintable(remote) + "\" is shorter than " +
                  std::to_string(minRemoteLength) + " characters";
        else
            why = hostProblem(remote);
    }
    if (about) *about = why.empty() ? field::none : which;
    return why;
}

std::string split(const std::string& text, std::string& receivePort, std::string& sendPort,
                  std::string& remote) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.size() == 3) {
        receivePort = words[0];
        sendPort = words[1];
        remote = words[2];
        return "";
    }
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal added before a temporary
    // string once operator+ is inlined at -O3.
    std::string why;
    why += '"';
    why += ofPrintable(text);
    why += "\" is not \"RECEIVEPORT SENDPORT ADDRESS\": ";
    why += std::to_string(words.size());
    why += words.size() == 1 ? " word" : " words";
    why += ", not 3";
    return why;
}

} // namespace oscSettings
