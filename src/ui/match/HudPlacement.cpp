/*
 * Turns world and screen points into anchored positions and works out scales and offsets for the
 * match interface. PlaceAtWorld chains the steps: WorldToScreen projects, AnchoredAt converts into
 * the parent's space, and PlaceAtScreen writes the result. The layout functions below are pure
 * arithmetic and leave applying the result to the caller.
 */
#include "ui/match/HudPlacement.h"

#include <algorithm>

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
    // Anchored positions count from the anchor point. In a parent from (-400, -300) sized (800,
    // 600), anchor (1, 1) lies at (400, 300), so local (100, 50) becomes (-300, -250).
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
    // Depth is tested first because a point behind the camera would still project to some x and y.
    // On failure `screenPoint` is left untouched.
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

TopRow LayTopRow(float canvasWidth, float gaugeLeft, float gaugeWidth, float countersWidth,
                 float rightReserve, float gap, float shortestGauge) {
    const float centredLeft = (canvasWidth - countersWidth) * 0.5f;
    if (centredLeft >= gaugeLeft + gaugeWidth + gap) {
        return {gaugeWidth, 0.0f};
    }
    // Canvas 800, bar at 20 and 300 long, counters 400, reserve 100, gap 10: centred counters
    // would start at 200, short of 330. They start at 290 instead, a shift of 90, and the bar gets
    // 260. The clamp needs `shortestGauge` to be no more than `gaugeWidth`.
    const float left = canvasWidth - rightReserve - gap - countersWidth;
    const float room = left - gap - gaugeLeft;
    return {std::clamp(room, shortestGauge, gaugeWidth), left - centredLeft};
}

float FitScale(glm::vec2 size, glm::vec2 room) {
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return 1.0f;
    }
    // The tighter side decides: 400 by 100 in a room of 200 by 100 gives 0.5.
    return std::clamp(std::min(room.x / size.x, room.y / size.y), 0.1f, 1.0f);
}

Sign PlaceSign(float designedY, float height, float canvasHeight, float referenceHeight,
               float ceiling) {
    const float scale =
        referenceHeight > 0.0f ? std::clamp(canvasHeight / referenceHeight, 0.1f, 1.0f) : 1.0f;
    // The scaled height counts here: height 100 at scale 0.5 reaches 25 above its centre, so a
    // ceiling of 110 holds the centre at 85 or lower.
    const float half = height * scale * 0.5f;
    return {std::min(designedY * scale, ceiling - half), scale};
}

}  // namespace gemfall::HudPlacement
