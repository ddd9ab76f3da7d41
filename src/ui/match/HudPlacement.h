#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace gemfall {

class RectTransform;

// Putting interface elements over points of the screen and of the world: the
// interface plane is the canvas, so a point is turned into the anchored
// position that puts the element's pivot on it inside its parent.
namespace HudPlacement {

// The anchored position of `element` (whose anchors meet at one point) that
// puts its pivot on the screen point, in window pixels from the bottom left.
glm::vec2 AnchoredAt(const RectTransform& element, glm::vec2 screenPoint);
void PlaceAtScreen(RectTransform& element, glm::vec2 screenPoint);
// The screen point of a world point through the main camera; false without
// a camera or for a point behind it.
bool WorldToScreen(const glm::vec3& world, glm::vec2& screenPoint);
// Places the element over a world point; hides nothing when that fails.
bool PlaceAtWorld(RectTransform& element, const glm::vec3& world);

}  // namespace HudPlacement

}  // namespace gemfall
