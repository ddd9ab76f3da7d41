#pragma once

#include <type_traits>

#include "core/UIMessage.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

// A message handler: a method bound to the object that registered it.
// Two handlers are equal when they name the same object and the same method.
// A handler bound to a scene object or component lapses when it is destroyed.
class OnMessage {
public:
    template <auto Method, class T>
    static OnMessage Bind(T& target) {
        OnMessage handler;
        handler.target_ = &target;
        handler.invoke_ = [](void* object, const UIMessage& message) {
            (static_cast<T*>(object)->*Method)(message);
        };
        if constexpr (std::is_base_of_v<Object, T>) {
            handler.life_ = ObjectRef<Object>(static_cast<Object*>(&target));
            handler.tracksLife_ = true;
        }
        return handler;
    }

    void operator()(const UIMessage& message) const { invoke_(target_, message); }
    // False once the bound scene object or component was destroyed.
    bool IsAlive() const { return invoke_ != nullptr && (!tracksLife_ || life_); }

    // The weak handle too: a new object at a destroyed one's address is
    // another target.
    friend bool operator==(const OnMessage& a, const OnMessage& b) {
        return a.target_ == b.target_ && a.invoke_ == b.invoke_ && a.life_ == b.life_;
    }

private:
    void* target_ = nullptr;
    void (*invoke_)(void*, const UIMessage&) = nullptr;
    ObjectRef<Object> life_;
    bool tracksLife_ = false;
};

}  // namespace gemfall
