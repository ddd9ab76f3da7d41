#include "platform/core/ProcessClock.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace gemfall {

double ProcessClock::SecondsSinceStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; fields count after it.
    const auto close = stat.rfind(')');
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = -1.0;
    if (close == std::string::npos || !(uptimeFile >> uptime)) {
        return -1.0;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // The start time is field 22; the state, field 3, comes first after it.
    for (int i = 3; i < 22; ++i) {
        fields >> field;
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return -1.0;
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    return ticksPerSecond > 0 ? uptime - static_cast<double>(startTicks) / ticksPerSecond : -1.0;
}

}  // namespace gemfall
