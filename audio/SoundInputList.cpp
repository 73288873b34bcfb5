// Input-device listing for the audio input table of Global. Leans on the framework's device source
// (the audio library's devices, or a stand-in in tests) and on the sound stream's listing hooks.
#include "SoundInputList.h"

#include "Global.h"
#include "ofSoundStream.h"

#include <algorithm>

int listSoundInputs(ofSoundDeviceSource& source, int* ids, std::string* names) {
    if (!source.begin()) return 0;
    int count = 0;
    const int devices = source.getDeviceCount();
    for (int i = 0; i < devices && count < kMaxSoundInputs; ++i) {
        ofSoundDevice info;
        // A device that fails to probe (busy, unplugged during the listing) hides none of the others.
        if (!source.getDeviceInfo(i, info)) continue;
        if (info.inputChannels < 1) continue;
        ids[count] = i;
        names[count] = info.name;
        ++count;
    }
    source.end();
    return count;
}

std::string shortInputName(const std::string& name) {
    const std::string separator = ": ";
    const size_t first = name.find(separator);
    if (first == std::string::npos) return name;
    const size_t begin = first + separator.size();
    const size_t next = name.find(separator, begin);
    return name.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
}

namespace {

int publish(Global& gl, int count, const int* ids, const std::string* names) {
    gl.inputCount = std::clamp(count, 0, kMaxSoundInputs);
    for (int i = 0; i < gl.inputCount; ++i) {
        gl.inputNames[i] = shortInputName(names[i]);
        gl.inputIds[i] = ids[i];
    }
    return gl.inputCount;
}

} // namespace

int rescanSoundInputs(ofSoundDeviceSource& source, Global& gl) {
    int ids[kMaxSoundInputs] = {};
    std::string names[kMaxSoundInputs];
    return publish(gl, listSoundInputs(source, ids, names), ids, names);
}

int rescanSoundInputs(ofSoundStream& stream, Global& gl) {
    const int count = std::clamp(stream.listDevicesCountInput(), 0, kMaxSoundInputs);
    int ids[kMaxSoundInputs] = {};
    std::string names[kMaxSoundInputs];
    for (int i = 0; i < count; ++i) {
        ids[i] = stream.getDevicesInputId(i);
        names[i] = stream.getDevicesInputName(i);
    }
    return publish(gl, count, ids, names);
}
