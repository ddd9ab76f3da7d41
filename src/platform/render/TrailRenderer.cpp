#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

TrailRenderer::TrailRenderer() : ring_(kDefaultCapacity) {}

// A copy has the same settings and an empty ribbon.
std::unique_ptr<Component> TrailRenderer::Clone() const {
    auto copy = std::make_unique<TrailRenderer>(*this);
    copy->Clear();
    return copy;
}

void TrailRenderer::SetCapacity(int points) {
    ring_.assign(static_cast<std::size_t>(std::max(2, points)), Point{});
    Clear();
}

void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
}

const TrailRenderer::Point& TrailRenderer::GetPoint(int index) const {
    return ring_[static_cast<std::size_t>((first_ + index) % capacity())];
}

// The engine disables a component before freeing it; this covers one freed
// without that, so that the list never keeps a dangling entry.
TrailRenderer::~TrailRenderer() {
    list_.Remove(slot_);
}

void TrailRenderer::OnEnable() {
    list_.Add(*this, slot_);
}

void TrailRenderer::OnDisable() {
    list_.Remove(slot_);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    while (count_ > 0 && now - GetPoint(0).time > static_cast<double>(time)) {
        first_ = (first_ + 1) % capacity();
        --count_;
    }
    if (!emitting) {
        return;
    }
    const glm::vec3 position = transform().position();
    if (count_ > 0) {
        const glm::vec3 last = GetPoint(count_ - 1).position;
        if (glm::distance(last, position) < minVertexDistance) {
            return;
        }
    }
    if (count_ == capacity()) {
        first_ = (first_ + 1) % capacity();
        --count_;
    }
    ring_[static_cast<std::size_t>((first_ + count_) % capacity())] = Point{position, now};
    ++count_;
}

}  // namespace gemfall
