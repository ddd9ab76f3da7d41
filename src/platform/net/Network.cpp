/*
 * Judges from the system's interface list and the text of the URL alone: no packet is sent and no
 * name is looked up, so true means a request is worth trying, not that it will succeed.
 */
#include "platform/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace gemfall {

bool Network::IsReachable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_LOOPBACK) != 0 ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_RUNNING) == 0) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            reachable = true;
            break;
        }
    }
    freeifaddrs(interfaces);
    return reachable;
}

bool Network::IsReachable(std::string_view url) {
    const std::size_t scheme = url.find("://");
    std::string_view host = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    host = host.substr(0, host.find('/'));
    // Tested before the cut at ':' below, because an IPv6 literal has colons of its own.
    if (host.starts_with("[::1]")) {
        return true;
    }
    // Drops the port: "localhost:8080/x" has become "localhost:8080" above and is "localhost" from
    // here on.
    host = host.substr(0, host.find(':'));
    const bool dotted = host.find_first_not_of("0123456789.") == std::string_view::npos;
    if (host == "localhost" || (dotted && host.starts_with("127."))) {
        return true;
    }
    return IsReachable();
}

}  // namespace gemfall
