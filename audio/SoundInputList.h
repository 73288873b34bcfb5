// The audio input table of Global, filled from the sound stream's own listing of the input-capable
// devices (at most 16, in device order, a device whose information cannot be read skipped) with their
// short names and device ids.
#pragma once

#include <string>

class Global;
class ofSoundStream;

// At most this many input devices are listed.
constexpr int kMaxSoundInputs = 16;

// The device part of a listed name: the text between the first ": " and the next ": " (or the end);
// a name without ": " is taken whole.
std::string shortInputName(const std::string& name);

// Rebuilds Global's input table (inputCount, inputNames, inputIds) from a fresh listing of the
// stream's devices. Entries behind the new count keep what they held. Returns the new inputCount.
int rescanSoundInputs(ofSoundStream& stream, Global& gl);
