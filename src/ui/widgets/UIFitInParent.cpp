/*
 * Scales an element down each LateUpdate so that its sizeDelta fits its parent's rectangle less
 * the margins, without ever enlarging it past 1.
 */
#include "ui/widgets/UIFitInParent.h"

#include <algorithm>
#include <glm/vec3.hpp>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace gemfall {

void UIFitInParent::LateUpdate() {
    const auto* own = gameObject().GetComponent<RectTransform>();
    const Transform* parent = transform().parent();
    const auto* around = parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (own == nullptr || around == nullptr || !around->laidOut()) {
        return;
    }
    const glm::vec2 room = around->rect().size - glm::vec2(2.0f * margin);
    const glm::vec2 size = own->sizeDelta;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // An 800 by 400 element in a room of 400 by 300 gets min(0.5, 0.75) = 0.5. The floor keeps the
    // scale positive when margins use up the room.
    const float scale = std::clamp(std::min(room.x / size.x, room.y / size.y), 0.05f, 1.0f);
    const glm::vec3 current = transform().localScale();
    if (current.x != scale || current.y != scale) {
        transform().SetLocalScale({scale, scale, current.z});
    }
}

}  // namespace gemfall
