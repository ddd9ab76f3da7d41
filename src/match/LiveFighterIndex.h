#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class PlayCharacter;

// The fighters of a live list by where they stand: a grid of square cells
// over the ground, worked out again only when the list changed or one of its
// fighters moved since, so that the many searches of a frame each look at the
// few fighters around them rather than at the whole crowd. Answers keep the
// order of the list, so a search that ranks them ranks as a walk of the list
// would, ties included. Its buffers only grow: once warm it allocates nothing.
class LiveFighterIndex {
public:
    // About the reach of a bot's nearer searches.
    static constexpr float kCellSize = 8.0f;

    // The fighters of `live`, in its order (entries without one left out).
    // Valid until the next question to the index.
    std::span<PlayCharacter* const> All(const std::vector<ObjectRef<GameObject>>& live) const;
    // Those of them that may stand within `range` of `from` on the ground:
    // every one that does, and a few beyond; the caller measures. Valid until
    // the next question to the index.
    std::span<PlayCharacter* const> Near(const std::vector<ObjectRef<GameObject>>& live,
                                         const glm::vec3& from, float range) const;

private:
    struct Cell {
        std::int32_t x = 0;
        std::int32_t z = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    // Follows `live`: its fighters when the list changed, their cells when
    // one of them moved.
    void Refresh(const std::vector<ObjectRef<GameObject>>& live) const;
    void Place() const;
    static Cell CellOf(float x, float z);
    std::size_t BucketOf(const Cell& cell) const;
    // The fighter of entry `i` while it and its object are not destroyed.
    PlayCharacter* FighterAt(std::size_t i) const;

    // The list as last seen, and the fighter of each entry.
    mutable std::vector<ObjectRef<GameObject>> seen_;
    mutable std::vector<ObjectRef<PlayCharacter>> fighters_;
    // Each entry's cell, and the entries by bucket of cells (list order
    // within a bucket): bucket b holds order_[start_[b] .. start_[b + 1]).
    mutable std::vector<Cell> cells_;
    mutable std::vector<std::uint32_t> order_;
    mutable std::vector<std::uint32_t> start_;
    // Fighters' moves counted when the cells were worked out.
    mutable std::uint64_t placedAt_ = 0;
    mutable bool placed_ = false;
    // A fighter stands at no number: searches walk the whole list.
    mutable bool unplaced_ = false;
    // The last answer: entries found, and their fighters.
    mutable std::vector<std::uint32_t> found_;
    mutable std::vector<PlayCharacter*> answer_;
};

}  // namespace gemfall
