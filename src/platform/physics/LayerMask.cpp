/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks.
 * Lookups scan the table from index 0, and SetLayerName writes to that same table, so a rename
 * shows in the next lookup while masks built earlier keep their old bits.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace gemfall {
namespace {

std::array<std::string, LayerMask::kMaxLayers>& Names() {
    static std::array<std::string, LayerMask::kMaxLayers> names = [] {
        std::array<std::string, LayerMask::kMaxLayers> n;
        n[0] = "Default";
        n[1] = "Wall";
        n[2] = "Floor";
        n[3] = "CharacterNormal";
        n[4] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, layer 5 at the start.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < kMaxLayers ? Names()[layer] : empty;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("Unknown physics layer in a mask: ", name);
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kMaxLayers) {
        Log::Warning("Physics layer out of range: ", layer);
        return false;
    }
    // An empty name finds -1 here and passes, which leaves the layer unnamed; a layer may also be
    // given the name it already has.
    const int taken = NameToLayer(name);
    if (taken >= 0 && taken != layer) {
        Log::Warning("Physics layer name already used by layer ", taken, ": ", name);
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

}  // namespace gemfall
