// A complete structural check of one received OSC datagram, made before oscpack parses it:
// oscpack trusts the sizes inside a packet (a blob size near 2^31 sends its reader far outside
// the datagram), so nothing reaches it that has not passed this check.
#pragma once

#include <cstddef>
#include <string>

// Bundles nested deeper than this are refused; the datagram's own bundle is level 1.
constexpr int OFXOSC_MAX_BUNDLE_DEPTH = 8;

// True when the size bytes at data form one OSC 1.0/1.1 packet that oscpack reads without
// leaving them. Otherwise false, and *reason (when given) says what is wrong and where.
//
// The datagram: size > 0 and a multiple of 4, a message or a bundle.
// A message: an address starting with '/', then a type-tag string starting with ',', then exactly
// the arguments it names, nothing after them. Strings (address, tags, 's', 'S') end with a NUL
// inside the message and are NUL-padded to a multiple of 4 (oscpack finds the end of a string
// by its padding, so padding that is not NUL would make it read past our end). The one
// leniency of OSC 1.0: a message of an address alone (no type tags at all) has no arguments.
// Arguments by tag: i f c r m 4 bytes; h t d 8 bytes; s S a padded string; b a 32-bit size
// then that many bytes padded to 4; T F N I and the array marks [ ] none, the marks balanced.
// Any other tag is refused.
// A bundle: "#bundle\0", an 8-byte time tag, then elements, each a 32-bit size (> 0, a multiple
// of 4, no more than the bytes that remain) and that many bytes holding a message or a bundle.
bool ofxOscValidatePacket(const char* data, std::size_t size, std::string* reason = nullptr);
