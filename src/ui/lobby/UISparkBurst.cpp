/*
 * Animates a ring of images from nothing but the burst's age. Play shows the sparks and sets the
 * age to zero, Update advances it and hands it to Place, and Stop hides the sparks once the
 * lifetime is reached or the component is disabled. Positions are computed afresh from the age, so
 * no velocity is stored per spark.
 */
#include "ui/lobby/UISparkBurst.h"

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <numbers>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

namespace {

// Spreads the sparks' speeds without a random draw, so an interface effect
// never moves the game's random sequence.
float SpeedShare(std::size_t index) {
    // The fractional part spreads neighbouring sparks apart: index 0 gives 0.6, index 1 about
    // 0.85, index 2 about 0.69. The result stays below 1, so `speed` is an upper bound.
    const float golden = static_cast<float>(index) * 0.618034f;
    return 0.6f + 0.4f * (golden - std::floor(golden));
}

}  // namespace

void UISparkBurst::Play() {
    playing_ = true;
    age_ = 0.0f;
    for (const ObjectRef<Image>& spark : sparks) {
        if (Image* image = spark.Get()) {
            image->gameObject().SetActive(true);
        }
    }
    Place(0.0f);
}

void UISparkBurst::Stop() {
    playing_ = false;
    for (const ObjectRef<Image>& spark : sparks) {
        if (Image* image = spark.Get()) {
            image->gameObject().SetActive(false);
        }
    }
}

void UISparkBurst::Update() {
    if (!playing_) {
        return;
    }
    // Interface time: a paused match does not hold a burst in the air.
    age_ += Time::unscaledDeltaTime();
    if (age_ >= lifetime) {
        Stop();
        return;
    }
    Place(age_);
}

void UISparkBurst::OnDisable() {
    // Otherwise a burst cut short by hiding would go on when the element is shown again.
    Stop();
}

void UISparkBurst::Place(float age) {
    const std::size_t count = sparks.size();
    // A lifetime of zero counts as finished, which avoids dividing zero by zero when Play places
    // the sparks.
    const float share = lifetime > 0.0f ? age / lifetime : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        Image* image = sparks[i].Get();
        RectTransform* rect = image != nullptr ? image->rectTransform() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec2 velocity =
            glm::vec2(std::cos(angle), std::sin(angle)) * speed * SpeedShare(i);
        rect->anchoredPosition = velocity * age + glm::vec2(0.0f, -0.5f * gravity * age * age);
        // Sparks shrink to 0.4 of full size, while alpha drops late: it is still 0.75 at half the
        // lifetime.
        const float size = 1.0f - 0.6f * share;
        image->transform().SetLocalScale({size, size, 1.0f});
        image->color.a = 1.0f - share * share;
    }
}

void UISparkBurst::OnCloned(const CloneMap& map) {
    for (ObjectRef<Image>& spark : sparks) {
        spark = map.Remap(spark);
    }
}

}  // namespace gemfall
