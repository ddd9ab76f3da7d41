#include "platform/render/Light.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

Light* Light::main() {
    return list_.items().empty() ? nullptr : list_.items().front();
}

LightingSettings Light::Current() {
    LightingSettings settings;
    settings.direction = glm::normalize(settings.direction);
    if (const Light* light = main()) {
        settings.direction = glm::normalize(light->transform().forward());
        settings.color = light->color;
        settings.intensity = light->intensity;
        settings.ambient = light->ambientColor;
    }
    return settings;
}

// The engine disables a component before freeing it; this covers one freed
// without that, so that the list never keeps a dangling entry.
Light::~Light() {
    list_.Remove(slot_);
}

void Light::OnEnable() {
    list_.Add(*this, slot_);
}

void Light::OnDisable() {
    list_.Remove(slot_);
}

}  // namespace gemfall
