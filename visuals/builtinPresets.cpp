// The factories of the 90 built-in presets, one class a line in slot order, checked at compile time
// against the identity table's class names.
#include "builtinPresets.h"

#include "nuv01.h"
#include "nuv02.h"
#include "nuv03.h"
#include "nuv04.h"
#include "nuvBS01.h"
#include "nuvBS02.h"
#include "nuvBS03.h"
#include "nuvBS04.h"
#include "driftingParticlePresets.h"
#include "burstParticlePresets.h"
#include "nuvSHAP01.h"
#include "nuvP01.h"
#include "nuvP02.h"
#include "nuvP03.h"
#include "nuvSL01.h"
#include "nuvSL02.h"
#include "nuvBLOB01.h"
#include "nuvBLOB02.h"
#include "nuvWAV01.h"
#include "nuvWAV02.h"
#include "nuvWAV03.h"
#include "nuvWAV04.h"
#include "nuvWAV05.h"
#include "nuvWAV06.h"
#include "nuvSOL01.h"
#include "nuvSOL02.h"
#include "nuvFUZZ01.h"
#include "nuvFUZZ02.h"
#include "noiseRibbonPresets.h"
#include "noiseGridPresets.h"
#include "sphereVertexPresets.h"
#include "triangleSpherePresets.h"
#include "circleSpherePresets.h"
#include "latticePresets.h"
#include "modelTunnel.h"
#include "sphereTunnels.h"
#include "patternPresets.h"
#include "shapeTunnels.h"
#include "spiralPresets.h"

#include <iterator>
#include <string_view>

namespace {

// One row per slot: the text of a class name beside the two template instances made for that same
// class. All three members come from one macro argument, so they can't disagree with each other;
// only the row's position can be wrong. Plain function pointers keep the table a compile-time
// constant.
struct builtinFactory {
    // Serves only the compile-time check below; creating and deleting go by slot number.
    const char* className;
    // Each call allocates a new object with new, so two calls for one slot give two independent
    // presets.
    Preset* (*create)();
    void (*destroy)(Preset*); // deletes what create made, as its own class
};

// The class name is spelled from the class itself, so a line out of its slot fails the check below.
// clang-format off
#define NUVIX_BUILTIN(cls) {#cls, makePreset<cls>, destroyPreset<cls>}
// clang-format on
constexpr builtinFactory kFactories[] = {
    NUVIX_BUILTIN(nuv01),      NUVIX_BUILTIN(nuv02),      NUVIX_BUILTIN(nuv03),     NUVIX_BUILTIN(nuv04),
    NUVIX_BUILTIN(nuvP01),     NUVIX_BUILTIN(nuvP02),     NUVIX_BUILTIN(nuvP03),    NUVIX_BUILTIN(nuvSHAP01),
    NUVIX_BUILTIN(nuvPART01),  NUVIX_BUILTIN(nuvPART02),  NUVIX_BUILTIN(nuvPART03), NUVIX_BUILTIN(nuvPART04),
    NUVIX_BUILTIN(nuvPART05),  NUVIX_BUILTIN(nuvPART06),  NUVIX_BUILTIN(nuvPART07), NUVIX_BUILTIN(nuvPART08),
    NUVIX_BUILTIN(nuvSL01),    NUVIX_BUILTIN(nuvSL02),    NUVIX_BUILTIN(nuvFUZZ01), NUVIX_BUILTIN(nuvFUZZ02),
    NUVIX_BUILTIN(nuvBS01),    NUVIX_BUILTIN(nuvBS02),    NUVIX_BUILTIN(nuvBS03),   NUVIX_BUILTIN(nuvBS04),
    NUVIX_BUILTIN(nuv3DM02),   NUVIX_BUILTIN(nuv3DM04),   NUVIX_BUILTIN(nuv3DM06),  NUVIX_BUILTIN(nuv3DM07),
    NUVIX_BUILTIN(nuv3DM09),   NUVIX_BUILTIN(nuv3DM10),   NUVIX_BUILTIN(nuv3DM05),  NUVIX_BUILTIN(nuv3DM08),
    NUVIX_BUILTIN(nuv3DM01),   NUVIX_BUILTIN(nuv3DM03),   NUVIX_BUILTIN(nuv3DM11),  NUVIX_BUILTIN(nuv3DM12),
    NUVIX_BUILTIN(nuvSPHE01),  NUVIX_BUILTIN(nuvSPHE02),  NUVIX_BUILTIN(nuvBLOB01), NUVIX_BUILTIN(nuvBLOB02),
    NUVIX_BUILTIN(nuv3DF01),   NUVIX_BUILTIN(nuv3DF02),   NUVIX_BUILTIN(nuv3DF03),  NUVIX_BUILTIN(nuv3DF04),
    NUVIX_BUILTIN(nuv3DF05),   NUVIX_BUILTIN(nuv3DF06),   NUVIX_BUILTIN(nuv3DF07),  NUVIX_BUILTIN(nuv3DF08),
    NUVIX_BUILTIN(nuvPAT01),   NUVIX_BUILTIN(nuvPAT02),   NUVIX_BUILTIN(nuvPAT03),  NUVIX_BUILTIN(nuvPAT04),
    NUVIX_BUILTIN(nuvPAT05),   NUVIX_BUILTIN(nuvPAT06),   NUVIX_BUILTIN(nuvPAT07),  NUVIX_BUILTIN(nuvPAT08),
    NUVIX_BUILTIN(nuvPATT01),  NUVIX_BUILTIN(nuvPATT02),  NUVIX_BUILTIN(nuvPATT03), NUVIX_BUILTIN(nuvPATT04),
    NUVIX_BUILTIN(nuvMAS01),   NUVIX_BUILTIN(nuvMAS02),   NUVIX_BUILTIN(nuvMAS03),  NUVIX_BUILTIN(nuvMAS04),
    NUVIX_BUILTIN(nuvSPI01),   NUVIX_BUILTIN(nuvSPI02),   NUVIX_BUILTIN(nuvSPI03),  NUVIX_BUILTIN(nuvSPI04),
    NUVIX_BUILTIN(nuvSPI05),   NUVIX_BUILTIN(nuvSPI06),   NUVIX_BUILTIN(nuvSPI07),  NUVIX_BUILTIN(nuvSPI08),
    NUVIX_BUILTIN(nuvRIB01),   NUVIX_BUILTIN(nuvRIB02),   NUVIX_BUILTIN(nuvRIB03),  NUVIX_BUILTIN(nuvRIB04),
    NUVIX_BUILTIN(nuvRIBPT01), NUVIX_BUILTIN(nuvRIBPT02), NUVIX_BUILTIN(nuvBOX01),  NUVIX_BUILTIN(nuvBOX02),
    NUVIX_BUILTIN(nuvWAV01),   NUVIX_BUILTIN(nuvWAV02),   NUVIX_BUILTIN(nuvWAV03),  NUVIX_BUILTIN(nuvWAV04),
    NUVIX_BUILTIN(nuvWAV05),   NUVIX_BUILTIN(nuvWAV06),   NUVIX_BUILTIN(nuvCIRC01), NUVIX_BUILTIN(nuvCIRC02),
    NUVIX_BUILTIN(nuvSOL01),   NUVIX_BUILTIN(nuvSOL02),
};
#undef NUVIX_BUILTIN

// Walks both tables in step and stops at the first slot whose names differ. If the rows of nuv02
// and nuv03 were swapped, slot 1 would hold "nuv03" against the identity's "nuv02" and the result
// would be false.
constexpr bool factoriesFollowTheIdentities() {
    for (size_t slot = 0; slot < BUILTIN_PRESET_COUNT; ++slot)
        if (std::string_view(kFactories[slot].className) != kBuiltinIdentities[slot].className) return false;
    return true;
}
// The array takes its length from its rows, so a forgotten or extra row shows up here. A surplus
// row at the end would escape the name check, which stops at BUILTIN_PRESET_COUNT.
static_assert(std::size(kFactories) == BUILTIN_PRESET_COUNT, "one factory for each built-in slot");
static_assert(factoriesFollowTheIdentities(), "every factory sits in the slot of its class");

} // namespace

// The caller receives the preset as a bare pointer and needs to remember its slot, because
// deleting it later takes the same number.
Preset* createBuiltinPreset(size_t slot) {
    // The bound is tested before the table is indexed: slot 89 gives a nuvSOL02, slot 90 gives
    // null. A negative number converted to size_t becomes huge and also gives null.
    return slot < BUILTIN_PRESET_COUNT ? kFactories[slot].create() : nullptr;
}

// The slot alone selects the class used for the delete, and nothing compares it with the object.
// Passing another slot's number would cast the preset to a class it isn't, which is undefined
// behaviour.
void destroyBuiltinPreset(size_t slot, Preset* preset) {
    // A null preset is ignored, so a failed create can be passed straight back. With a slot past
    // the end nothing is deleted.
    if (preset && slot < BUILTIN_PRESET_COUNT) kFactories[slot].destroy(preset);
}
