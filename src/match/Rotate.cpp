/*
 * Reads the object's angles once, then advances only y each frame, so any tilt stays as it began.
 */
#include "match/Rotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * Time::deltaTime();
    transform().SetEulerAngles(angle);
}

}  // namespace gemfall
