/*
 * Forwards to the current engine; EngineRun and Components go straight to it, so lookups ask
 * HasEngine first.
 */
#include "core/SingletonComponent.h"

#include "platform/core/Engine.h"

namespace gemfall {

bool SingletonComponentBase::HasEngine() {
    return Engine::HasCurrent();
}

int SingletonComponentBase::EngineRun() {
    return Engine::Current().runId();
}

ComponentRegistry& SingletonComponentBase::Components() {
    return Engine::Current().components();
}

}  // namespace gemfall
