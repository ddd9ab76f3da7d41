#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gemfall {

// Physics layers by name. A game object's layer is an index in [0, kMaxLayers);
// masks have one bit per layer. "Default" (0), "Wall", "Floor",
// "CharacterNormal" and "UI" are named from the start; the game may name more.
class LayerMask {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNone = 0u;

    // Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of the layer, empty for an unnamed or out-of-range index.
    static const std::string& LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing and are logged.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names (or renames) a layer; refused and logged out of range or when the
    // name is already taken by another layer.
    static bool SetLayerName(int layer, std::string_view name);

    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < kMaxLayers ? (1u << layer) : 0u;
    }
};

}  // namespace gemfall
