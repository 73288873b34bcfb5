// The audio input table of Global: the input-capable devices (at most 16, in device order, a device
// whose information cannot be read skipped) with their short names and device ids.
#pragma once

#include <string>

class Global;
class ofSoundDeviceSource;
class ofSoundStream;

// At most this many input devices are listed.
constexpr int kMaxSoundInputs = 16;

// Lists the input-capable devices of source into ids and names (kMaxSoundInputs entries each) and
// returns how many it stored. Entries behind the count keep what they held. 0 when the source cannot
// be started.
int listSoundInputs(ofSoundDeviceSource& source, int* ids, std::string* names);

// The device part of a listed name: the text between the first ": " and the next ": " (or the end);
// a name without ": " is taken whole.
std::string shortInputName(const std::string& name);

// Rebuilds Global's input table (inputCount, inputNames, inputIds) from a fresh listing of source.
// Returns the new inputCount.
int rescanSoundInputs(ofSoundDeviceSource& source, Global& gl);

// The same from the sound stream's own listing hooks.
int rescanSoundInputs(ofSoundStream& stream, Global& gl);
