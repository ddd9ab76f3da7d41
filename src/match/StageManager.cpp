/*
 * Casts a ray through the pointer on each update that finds a main camera, picks a stage item with
 * it on a press, and slides the picked item over the plane y = 0. The pick outlives the press, so
 * a press that hits no item keeps the old one.
 */
#include "match/StageManager.h"

#include <cmath>

#include "match/StageItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace gemfall {

namespace {
constexpr float kPickDistance = 1000.0f;
}

void StageManager::Update() {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        RaycastHit hit;
        if (Physics::Raycast(ray.origin, ray.direction, kPickDistance, LayerMask::kAll, &hit) &&
            hit.gameObject != nullptr) {
            if (StageItem* item = hit.gameObject->GetComponent<StageItem>()) {
                selectItem = ObjectRef<StageItem>(item);
            }
        }
    }
    StageItem* item = selectItem.Get();
    // The pointer's point on the ground; a ray that never comes down to it
    // leaves the item where it is.
    if (item == nullptr || std::abs(ray.direction.y) < 1e-6f) {
        return;
    }
    // Solves origin.y + along * direction.y = 0: from height 10 with direction.y -0.5, along is
    // 20. A negative result puts the ground behind the ray.
    const float along = -ray.origin.y / ray.direction.y;
    if (along < 0.0f) {
        return;
    }
    const glm::vec3 ground = ray.GetPoint(along);
    // floor rounds towards lower numbers, so x 2.7 gives 2 and z -0.3 gives -1.
    item->transform().SetPosition({std::floor(ground.x), 0.0f, std::floor(ground.z)});
}

}  // namespace gemfall
