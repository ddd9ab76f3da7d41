#pragma once

#include <map>
#include <memory>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
struct Material;

// The thrown weapons of the fighters and monsters as inactive templates for
// the object pool, and the player's aim guide. Each template is made once per
// builder; the copies share its meshes and materials.
class WeaponBuilder {
public:
    // The four flights, and the monsters' short throws.
    enum class Kind {
        // A knife flying straight.
        Knife,
        // A bomb lobbed onto the aimed point; it lies there, burst open.
        Bomb,
        // An ice blade laid on the floor that slides; it slows whom it hits.
        Blade,
        // A spinning boomerang that flies back.
        Boomerang,
        // Monsters: slime spit, a golem's rock, mushroom spores.
        Spit,
        Rock,
        Spore,
    };

    WeaponBuilder();
    WeaponBuilder(const WeaponBuilder&) = delete;
    WeaponBuilder& operator=(const WeaponBuilder&) = delete;

    // The weapon a fighter or monster number throws.
    static Kind KindOf(int characterNo);
    GameObject& Template(Kind kind);
    // A flat ring lying on the ground, hidden.
    GameObject& GuideTemplate();

private:
    GameObject& Build(Kind kind);
    GameObject& BreakEffect(int effectType);

    std::map<Kind, ObjectRef<GameObject>> templates_;
    std::map<int, ObjectRef<GameObject>> breakEffects_;
    ObjectRef<GameObject> guide_;
    // White: the weapons' colours are in their vertices.
    std::shared_ptr<Material> solid_;
    std::shared_ptr<Material> shadow_;
    std::shared_ptr<Material> guideLook_;
};

}  // namespace gemfall
