#include "ui/widgets/TweenCurveMeshColor.h"

#include "platform/CloneMap.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"

namespace gemfall {

void TweenCurveMeshColor::Awake() {
    if (!target) {
        target = gameObject().GetComponent<MeshRenderer>();
    }
}

void TweenCurveMeshColor::OnCloned(const CloneMap& map) {
    target = map.Remap(target);
}

void TweenCurveMeshColor::Rollback() {
    if (MeshRenderer* painted = target.Get()) {
        if (painted->material()) {
            painted->material()->color = origin;
        };
    }
}

void TweenCurveMeshColor::OnUpdate(float factor) {
    if (MeshRenderer* painted = target.Get()) {
        if (painted->material()) {
            painted->material()->color = From * (1.0f - factor) + To * factor;
        };
    }
}

bool TweenCurveMeshColor::OnPlay() {
    MeshRenderer* painted = target.Get();
    if (painted == nullptr) {
        return false;
    }
    origin = painted->material() ? painted->material()->color : glm::vec4(1.0f);
    return true;
}

}  // namespace gemfall
