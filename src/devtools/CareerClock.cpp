#include "devtools/CareerClock.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace gemfall {

std::int64_t CareerClock::UnixSeconds() const {
    // Before the engine runs the career has not begun.
    return kFirstMoment +
           (Engine::HasCurrent() ? static_cast<std::int64_t>(Time::unscaledTime()) : 0);
}

}  // namespace gemfall
