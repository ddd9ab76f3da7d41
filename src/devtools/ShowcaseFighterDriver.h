#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class DropItem;
class PlayCharacter;
class StageInfo;

// A developer's stand-in for a brain, on a fighter of the arena showcase: it
// goes for the nearest gem or a fighter near by, throws at fighters within
// its reach and stands still now and then. Its choices come from the seeded
// random draws, so a run repeats under the same seed.
class ShowcaseFighterDriver final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ShowcaseFighterDriver>(*this);
    }

    // Seconds between two choices, give or take a third.
    float thinkInterval = 0.5f;
    // Gems farther than this are not worth the walk.
    float gemRange = 14.0f;
    // Fighters within this are hunted.
    float chaseRange = 12.0f;
    // The share of choices that are to stand still for a moment.
    float standChance = 0.12f;
    // Inside this share of its reach a hunter stops walking and throws from
    // where it stands.
    float closeShare = 0.6f;

protected:
    void Start() override;
    void Update() override;

private:
    enum class Plan { stand, gem, hunt, wander };

    void Think(PlayCharacter& self, const StageInfo& stage);
    // Walks at the target until well inside its reach, throwing when it can.
    void Hunt(PlayCharacter& self, PlayCharacter& target);
    void Throw(PlayCharacter& self, const PlayCharacter& target);
    // The nearest fighter this one may fight, within `maxDistance`, or null.
    PlayCharacter* NearestOpponent(const PlayCharacter& self, float maxDistance) const;
    bool IsOpponent(const PlayCharacter& self, const PlayCharacter& other) const;
    // Where the fighter wants to walk when nothing is near: a player spawn
    // point, or the middle of the battle area.
    glm::vec3 WanderPoint(const StageInfo& stage) const;

    ObjectRef<PlayCharacter> fighter_;
    Plan plan_ = Plan::stand;
    ObjectRef<PlayCharacter> target_;
    ObjectRef<DropItem> gem_;
    glm::vec3 wanderPoint_{0.0f};
    // Seconds until the next choice.
    float thinkLeft_ = 0.0f;
    bool wasAttacking_ = false;
};

}  // namespace gemfall
