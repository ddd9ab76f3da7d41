#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace gemfall {

// Small steps the interface repeats on its elements.
namespace ElementSteps {

inline void SetShown(const ObjectRef<GameObject>& element, bool shown) {
    if (GameObject* object = element.Get()) {
        object->SetActive(shown);
    }
}

template <class T>
void SetShown(const ObjectRef<T>& element, bool shown) {
    if (T* component = element.Get()) {
        component->gameObject().SetActive(shown);
    }
}

inline bool IsActive(const ObjectRef<GameObject>& element) {
    const GameObject* object = element.Get();
    return object != nullptr && object->activeSelf();
}

template <class T>
bool IsActive(const ObjectRef<T>& element) {
    const T* component = element.Get();
    return component != nullptr && component->gameObject().activeSelf();
}

inline void Write(const ObjectRef<Text>& field, const std::string& text) {
    if (Text* shown = field.Get()) {
        shown->SetText(text);
    }
}

// The number's own text and its children's (a face and its shadow).
inline void WriteAll(GameObject& object, const std::string& text) {
    if (Text* own = object.GetComponent<Text>()) {
        own->SetText(text);
    }
    Transform& node = object.transform();
    for (int i = 0; i < node.childCount(); ++i) {
        if (Text* child = node.GetChild(i).gameObject().GetComponent<Text>()) {
            child->SetText(text);
        }
    }
}

// Unscaled game time, the sum of the unscaled frame times as the time service
// counts it: damage numbers keep their pace whatever the time scale. Read from
// the frame itself, so it does not matter whether the HUD updates before or
// after the time service.
inline double UnscaledClock() {
    return Time::unscaledTime();
}

// Clocks are sums of frame times: a hair of slack keeps exact periods exact.
inline constexpr double kClockSlack = 1e-4;

}  // namespace ElementSteps

}  // namespace gemfall
