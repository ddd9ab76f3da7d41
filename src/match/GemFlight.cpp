/*
 * Moves a pooled object along an arc to its collector. Fly sets the path and the clock, Update
 * advances them each frame and hands the object back at the end, and OnDisable drops a flight that
 * is cut short. Awake has to run before the first Fly, because it records the full scale that Fly
 * restores after an earlier flight shrank the object.
 */
#include "match/GemFlight.h"

#include <algorithm>
#include <glm/common.hpp>

#include "core/SceneObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

// Of its size the gem keeps when it reaches the collector.
constexpr float kEndScale = 0.25f;
// Degrees a second it turns as it flies.
constexpr float kSpin = 540.0f;

}  // namespace

std::unique_ptr<Component> GemFlight::Clone() const {
    auto copy = std::make_unique<GemFlight>(*this);
    // A copy made in mid-flight must not fly on to the original's collector; it rests until its
    // own Fly.
    copy->collector_ = {};
    copy->flying_ = false;
    return copy;
}

void GemFlight::Awake() {
    scale_ = transform().localScale();
}

void GemFlight::Fly(const glm::vec3& from, GameObject& collector, float height, float seconds) {
    from_ = from;
    collector_ = ObjectRef<GameObject>(&collector);
    to_ = collector.transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    height_ = height;
    // Kept above zero because Update divides by it.
    time_ = std::max(seconds, 1e-3f);
    elapsed_ = 0.0f;
    flying_ = true;
    transform().SetPosition(from);
    transform().SetLocalScale(scale_);
}

void GemFlight::Update() {
    if (!flying_) {
        return;
    }
    elapsed_ += Time::deltaTime();
    if (const GameObject* collector = collector_.Get();
        collector != nullptr && collector->activeInHierarchy()) {
        to_ = collector->transform().position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    }
    const float t = std::min(elapsed_ / time_, 1.0f);
    // Slow off the ground and fast into the collector, over a parabola.
    const float along = t * t;
    // The rise is 0 at both ends and largest at t = 0.5. With height_ 2 the gem is then 2 above
    // the line, but only 0.25 of the way along it.
    const glm::vec3 at =
        glm::mix(from_, to_, along) + glm::vec3(0.0f, height_ * 4.0f * t * (1.0f - t), 0.0f);
    transform().SetPosition(at);
    transform().SetLocalScale(scale_ * glm::mix(1.0f, kEndScale, t));
    transform().SetEulerAngles({0.0f, kSpin * elapsed_, 0.0f});
    if (t >= 1.0f) {
        flying_ = false;
        if (SceneObjectPool* pool = SceneObjectPool::Registered()) {
            pool->ReturnItem(gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
}

void GemFlight::OnDisable() {
    flying_ = false;
    collector_ = {};
}

}  // namespace gemfall
