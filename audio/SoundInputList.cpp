// Input-device listing for the audio input table of Global: what SoundInput does for a rescan request
// (changeSoundInputEvent with -1, asked by the output's set-up and by the options tab). Leans on the
// sound stream's listing hooks (listDevicesCountInput, getDevicesInputName, getDevicesInputId), which
// enumerate the audio library's devices or a stand-in source in tests.
#include "SoundInputList.h"

#include "Global.h"
#include "ofSoundStream.h"

#include <algorithm>

std::string shortInputName(const std::string& name) {
    const std::string separator = ": ";
    const size_t first = name.find(separator);
    if (first == std::string::npos) return name;
    const size_t begin = first + separator.size();
    const size_t next = name.find(separator, begin);
    return name.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
}

int rescanSoundInputs(ofSoundStream& stream, Global& gl) {
    gl.inputCount = std::clamp(stream.listDevicesCountInput(), 0, kMaxSoundInputs);
    for (int i = 0; i < gl.inputCount; ++i) {
        gl.inputNames[i] = shortInputName(stream.getDevicesInputName(i));
        gl.inputIds[i] = stream.getDevicesInputId(i);
    }
    return gl.inputCount;
}
