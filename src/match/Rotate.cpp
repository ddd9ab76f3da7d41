#include "match/Rotate.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace gemfall {

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.y += kDegreesPerSecond * Time::deltaTime();
    transform().SetEulerAngles(angle);
}

}  // namespace gemfall
