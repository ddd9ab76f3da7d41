#pragma once

#include "core/SingletonComponent.h"

namespace gemfall {

// A manager that survives scene loads (when it is a root), reached as
// `T::instance()`.
template <class T>
class Immortal : public SingletonComponent<T, true> {
public:
    // A live instance is registered; never searches or creates.
    static bool CheckInstance() { return SingletonComponent<T, true>::IsRegistered(); }

protected:
    // Called once, when the instance registers.
    virtual void OnInit() {}

private:
    void OnInitialised() final { OnInit(); }
};

}  // namespace gemfall
