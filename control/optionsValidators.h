// The checks the options tab makes on what the user typed or chose before it acts on it: the
// custom output size, the OSC ports and controller address, and the size a display caption names.
// Each check says why a text is refused, in the words the tab prints (the text itself made printable),
// or "" when it is taken.
#pragma once

#include <cstddef>
#include <string>

namespace optionsValidators {

// OSC ports a user may pick: above the privileged ones, within the port range.
constexpr int kMinOscPort = 1025;
constexpr int kMaxPort = 65535;
// The shortest controller address taken, as typed ("10.000.0.12").
constexpr size_t kMinRemoteLength = 11;

// A field's text as it is read: without the blanks, tabs and line ends around it, which the field
// does not show ("800 " reads as 800).
std::string typedValue(const std::string& text);

// The whole text as a decimal integer; false when anything else is in it. Digits too many for a
// long long read as the largest value of their sign's side (-1 for a negative one).
bool wholeNumber(const std::string& text, long long& out);

// Why a custom width or height text (`what` names it) cannot become a window side of 1..largest;
// "" when it can, with the side in value.
std::string sizeProblem(const char* what, const std::string& text, int largest, int& value);

// The size at the end of a display caption ("XGA : 1024x768"); false for a caption without one.
bool captionSize(const std::string& caption, int& width, int& height);

// Why a port text (`what` names it) cannot be used, or "" when it can.
std::string portProblem(const char* what, const std::string& text);

// Whether the controller address names a reachable IPv4 host: dotted decimals (zero-padded octets
// read as decimal) or a name the resolver knows; the unspecified address 0.0.0.0 is refused.
std::string hostProblem(const std::string& host);

// The OSC setting a refusal is about.
enum class oscField { none, receivePort, sendPort, remote };

// The first reason the OSC settings cannot be applied, in the order receive port, send port,
// address length, address; "" when they can. The setting it is about goes to field when given.
std::string oscProblem(const std::string& remote, const std::string& receivePort, const std::string& sendPort,
                       oscField* field = nullptr);

} // namespace optionsValidators
