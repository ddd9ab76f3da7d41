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

// How the top row shares a canvas `canvasWidth` units wide: the level bar
// starts at `gaugeLeft` and is `gaugeWidth` long at most, the counters are
// `countersWidth` together and stand in the middle where they fit, else as
// far right as the `rightReserve` of the pause button lets them, with the
// bar cut short (to `shortestGauge` at least) so that nothing overlaps.
struct TopRow {
    float gaugeWidth = 0.0f;
    // Added to the counters' x from the middle.
    float countersShift = 0.0f;
};
TopRow LayTopRow(float canvasWidth, float gaugeLeft, float gaugeWidth, float countersWidth,
                 float rightReserve, float gap, float shortestGauge);
// The scale (at most 1) at which a block of `size` fits into `room`.
float FitScale(glm::vec2 size, glm::vec2 room);

// Where one of the big signs of the middle stands on a canvas `canvasHeight`
// high: designed `height` high with its centre `designedY` above the
// canvas' middle on a canvas `referenceHeight` high, it keeps its share of
// the screen on a shorter canvas (a larger interface scale) and never grows
// on a taller one, and it comes down as far as its top must to stay under
// `ceiling` (above the middle: the top row's lower edge).
struct Sign {
    float y = 0.0f;
    float scale = 1.0f;
};
Sign PlaceSign(float designedY, float height, float canvasHeight, float referenceHeight,
               float ceiling);

}  // namespace HudPlacement

}  // namespace gemfall
