#pragma once

#include <string_view>

namespace gemfall {

// Whether the device could reach a server at all, asked before a screen that
// needs one: some network interface but the loopback one is up with an
// address. Cheap enough for a button press, not for every frame.
class Network {
public:
    static bool IsReachable();
    // The same for one address: a server on this machine (localhost,
    // 127.x.x.x, [::1]) is always reachable.
    static bool IsReachable(std::string_view url);
};

}  // namespace gemfall
