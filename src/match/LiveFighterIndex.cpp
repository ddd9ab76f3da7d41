#include "match/LiveFighterIndex.h"

#include <algorithm>
#include <cmath>

#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

// A search edge worked out in floats may fall a rounding short of a fighter
// standing right on it.
constexpr float kEdgeSlack = 0.01f;

}  // namespace

std::span<PlayCharacter* const> LiveFighterIndex::All(
    const std::vector<ObjectRef<GameObject>>& live) const {
    Refresh(live);
    answer_.clear();
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        if (PlayCharacter* fighter = FighterAt(i)) {
            answer_.push_back(fighter);
        }
    }
    return answer_;
}

std::span<PlayCharacter* const> LiveFighterIndex::Near(
    const std::vector<ObjectRef<GameObject>>& live, const glm::vec3& from, float range) const {
    Refresh(live);
    const float reach = range + kEdgeSlack;
    // Nowhere on the grid: only a walk of the list measures it as it is.
    if (unplaced_ || !std::isfinite(from.x) || !std::isfinite(from.z)) {
        return All(live);
    }
    const Cell low = CellOf(from.x - reach, from.z - reach);
    const Cell high = CellOf(from.x + reach, from.z + reach);
    const double span =
        (static_cast<double>(high.x) - low.x + 1.0) * (static_cast<double>(high.z) - low.z + 1.0);
    // A search wider than the crowd is a walk of the list.
    if (!(span < static_cast<double>(seen_.size()))) {
        return All(live);
    }
    found_.clear();
    for (std::int32_t x = low.x; x <= high.x; ++x) {
        for (std::int32_t z = low.z; z <= high.z; ++z) {
            const Cell cell{x, z};
            const std::size_t bucket = BucketOf(cell);
            for (std::uint32_t k = start_[bucket]; k < start_[bucket + 1]; ++k) {
                const std::uint32_t entry = order_[k];
                if (cells_[entry] == cell) {
                    found_.push_back(entry);
                }
            }
        }
    }
    std::sort(found_.begin(), found_.end());
    answer_.clear();
    for (const std::uint32_t entry : found_) {
        if (PlayCharacter* fighter = FighterAt(entry)) {
            answer_.push_back(fighter);
        }
    }
    return answer_;
}

void LiveFighterIndex::Refresh(const std::vector<ObjectRef<GameObject>>& live) const {
    if (!std::equal(live.begin(), live.end(), seen_.begin(), seen_.end())) {
        seen_.assign(live.begin(), live.end());
        fighters_.clear();
        for (const ObjectRef<GameObject>& entry : seen_) {
            const GameObject* object = entry.Get();
            PlayCharacter* fighter = object ? object->GetComponent<PlayCharacter>() : nullptr;
            if (fighter != nullptr) {
                fighter->transform().Watch();
            }
            fighters_.emplace_back(fighter);
        }
        placed_ = false;
    }
    if (!placed_ || placedAt_ != Transform::WatchedChanges()) {
        Place();
    }
}

void LiveFighterIndex::Place() const {
    const std::size_t count = seen_.size();
    // Twice as many buckets as fighters, a power of two, keep collisions of
    // cells rare.
    std::size_t buckets = 16;
    while (buckets < 2 * count) {
        buckets *= 2;
    }
    cells_.resize(count);
    order_.resize(count);
    start_.assign(buckets + 1, 0);
    unplaced_ = false;
    for (std::size_t i = 0; i < count; ++i) {
        const PlayCharacter* fighter = FighterAt(i);
        if (fighter == nullptr) {
            // Never found by place; it is left out of every answer anyway.
            cells_[i] = {INT32_MIN, INT32_MIN};
            continue;
        }
        const glm::vec3 at = fighter->transform().position();
        unplaced_ = unplaced_ || !std::isfinite(at.x) || !std::isfinite(at.z);
        cells_[i] = CellOf(at.x, at.z);
        ++start_[BucketOf(cells_[i]) + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b) {
        start_[b + 1] += start_[b];
    }
    // Filled in list order, so each bucket keeps it; the counts are used as
    // the next free place and moved back afterwards.
    for (std::size_t i = 0; i < count; ++i) {
        if (cells_[i].x != INT32_MIN || cells_[i].z != INT32_MIN) {
            order_[start_[BucketOf(cells_[i])]++] = static_cast<std::uint32_t>(i);
        }
    }
    for (std::size_t b = buckets; b > 0; --b) {
        start_[b] = start_[b - 1];
    }
    start_[0] = 0;
    placedAt_ = Transform::WatchedChanges();
    placed_ = true;
}

LiveFighterIndex::Cell LiveFighterIndex::CellOf(float x, float z) {
    // Far beyond any arena: clamped, still a cell (and not a number: cell 0).
    const auto axis = [](float v) {
        const float cell = std::floor(v / kCellSize);
        return std::isnan(cell) ? 0 : static_cast<std::int32_t>(std::clamp(cell, -1.0e6f, 1.0e6f));
    };
    return {axis(x), axis(z)};
}

std::size_t LiveFighterIndex::BucketOf(const Cell& cell) const {
    const auto x = static_cast<std::uint32_t>(cell.x);
    const auto z = static_cast<std::uint32_t>(cell.z);
    return ((x * 73856093u) ^ (z * 19349663u)) & (start_.size() - 2);
}

PlayCharacter* LiveFighterIndex::FighterAt(std::size_t i) const {
    return seen_[i].Get() != nullptr ? fighters_[i].Get() : nullptr;
}

}  // namespace gemfall
