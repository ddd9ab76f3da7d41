#include "ui/match/HudPlacement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace gemfall::HudPlacement {

glm::vec2 AnchoredAt(const RectTransform& element, glm::vec2 screenPoint) {
    const Transform* parentNode = element.transform().parent();
    const RectTransform* parent =
        parentNode != nullptr ? parentNode->gameObject().GetComponent<RectTransform>() : nullptr;
    if (parent == nullptr) {
        return screenPoint;
    }
    // The parent's rectangle and map are the ones its children were laid out in.
    const glm::vec2 local = parent->ScreenToLocal(screenPoint);
    const UIRect frame = parent->rect();
    return local - (frame.min + element.anchorMin * frame.size);
}

void PlaceAtScreen(RectTransform& element, glm::vec2 screenPoint) {
    element.anchoredPosition = AnchoredAt(element, screenPoint);
}

bool WorldToScreen(const glm::vec3& world, glm::vec2& screenPoint) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        return false;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) {
        return false;
    }
    screenPoint = {screen.x, screen.y};
    return true;
}

bool PlaceAtWorld(RectTransform& element, const glm::vec3& world) {
    glm::vec2 screen;
    if (!WorldToScreen(world, screen)) {
        return false;
    }
    PlaceAtScreen(element, screen);
    return true;
}

}  // namespace gemfall::HudPlacement
