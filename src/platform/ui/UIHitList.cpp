/*
 * Records where the layout placed each graphic and finds the one under a point. Entries must be
 * added in drawing order, because HitTest searches from the back.
 */
#include "platform/ui/UIHitList.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {
namespace {

bool Inside(glm::vec2 p, glm::vec2 min, glm::vec2 max) {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

}  // namespace

void UIHitList::Add(Graphic& graphic, const UIRect& screen, bool clipped, glm::vec4 clip) {
    targets_.push_back({ObjectRef<Graphic>(graphic), screen.min, screen.max(), clip, clipped});
}

// The index must lie in 0 to size() - 1; it is not checked.
Graphic* UIHitList::GraphicAt(int index) const {
    return targets_[static_cast<std::size_t>(index)].graphic.Get();
}

GameObject* UIHitList::HitTest(glm::vec2 point) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        Graphic* graphic = it->graphic.Get();
        // Checked at the time of the hit, since a graphic may have been destroyed or disabled
        // after the layout.
        if (graphic == nullptr || !graphic->isActiveAndEnabled() || !graphic->raycastTarget) {
            continue;
        }
        if (!Inside(point, it->min, it->max)) {
            continue;
        }
        if (it->clipped && !Inside(point, {it->clip.x, it->clip.y}, {it->clip.z, it->clip.w})) {
            continue;
        }
        return &graphic->gameObject();
    }
    return nullptr;
}

}  // namespace gemfall
