#pragma once

#include <map>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Effect;

// Short particle effects, made up front and reused: every effect type has a
// list of inactive copies of its template, which grows by one copy at a time
// only when it runs dry.
class EffectManager final : public SceneSingleton<EffectManager> {
public:
    enum class EffectType : int {
        None = -1,
        // A fighter hit by a melee attack or a thrown weapon.
        PlayerHit01 = 0,
        PlayerHit02 = 1,
        PlayerHit03 = 2,
        PlayerDieCloud = 3,
        // A fighter comes into view.
        SpawnCloud = 4,
        IceSlow = 5,
        Heal = 6,
        Poison = 7,
    };

    // Copies made of each template when the manager starts.
    static constexpr int kInitialCopies = 10;

    // Effect templates (inactive trees), set in the scene.
    std::vector<ObjectRef<Effect>> EffectList;
    // Inactive copies by type, the next to hand out first.
    std::map<EffectType, std::vector<ObjectRef<Effect>>> EffectPool;

    std::unique_ptr<Component> Clone() const override;

    // An active copy of the type's effect, or null when the type has no pool.
    // The caller places it and calls StartPlay.
    Effect* GetEffect(EffectType type);
    // Deactivates the effect, puts it under the manager and back in its
    // type's list.
    void ReturnEffect(Effect& effect);
    // The first template of that type, or null.
    Effect* GetEffectObject(EffectType type) const;
    void InitEffect();
    void CreateEffect(const Effect& templateEffect, int count);

    // Inactive copies of the type waiting in its list.
    int GetPooledCount(EffectType type) const;

protected:
    void Start() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool initialised_ = false;
};

}  // namespace gemfall
