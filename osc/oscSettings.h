// The one rule for the OSC settings, wherever they come from (the options tab's fields,
// NUVIX_OSC_SETTINGS, the remote's bind): both ports whole decimal numbers in minPort..maxPort, the
// controller address at least minRemoteLength characters long and naming a reachable IPv4 host.
// Each refusal says the rule it breaks, the refused text made printable.
#pragma once

#include <cstddef>
#include <string>

namespace oscSettings {

// Ports a user may pick: above the privileged ones, within the port range.
constexpr int minPort = 1025;
constexpr int maxPort = 65535;
// The shortest controller address taken, as typed ("10.000.0.12").
constexpr std::size_t minRemoteLength = 11;

// The setting a refusal is about.
enum class field { none, receivePort, sendPort, remote };

// Why a port text (`what` names it) cannot be used, or "" when it can, with the port in port.
std::string portProblem(const char* what, const std::string& text, int* port = nullptr);

// Whether the controller address names a reachable IPv4 host: dotted decimals (zero-padded octets
// read as decimal) or a name the resolver knows; the unspecified address 0.0.0.0 is refused.
std::string hostProblem(const std::string& host);

// The first reason the settings cannot be applied, in the order receive port, send port, address
// length, address; "" when they can. The setting it is about goes to about when given.
std::string problem(const std::string& receivePort, const std::string& sendPort, const std::string& remote,
                    field* about = nullptr);

// Splits "RECEIVEPORT SENDPORT ADDRESS" at its blanks into the three settings; why not ("" when it
// can) for a text of another number of words.
std::string split(const std::string& text, std::string& receivePort, std::string& sendPort,
                  std::string& remote);

} // namespace oscSettings
