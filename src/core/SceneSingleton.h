#pragma once

#include "core/SingletonComponent.h"

namespace gemfall {

// A manager that lives in a scene, reached as `T::instance()`. It is
// forgotten when its scene goes; the next lookup finds the new scene's one.
template <class T>
class SceneSingleton : public SingletonComponent<T, false> {
public:
    // A live instance is registered; never searches or creates.
    static bool IsInstance() { return SingletonComponent<T, false>::IsRegistered(); }
};

}  // namespace gemfall
