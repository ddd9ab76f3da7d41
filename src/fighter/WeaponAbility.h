#pragma once

namespace gemfall {

// Not read by any code; kept for the data that names it.
enum class WeaponAbilityType : int {
    distance = 0,
    speed = 1,
    changeWeaponType = 2,
    weaponReboundWall = 3,
    increaseDamage = 4,
    criticalChance = 5,
    penetrationWall = 6,
    penetrationEnemy = 7,
    reloadSpeed = 8,
    poison = 9,
    explosion = 10,
};

// A fighter's weapon and body modifiers as its skills set them. One per
// fighter, shared with its weapons in flight, so a skill taken mid-flight
// counts at the next hit. Percentages are absolute (100 = unchanged).
struct WeaponAbility {
    // Bits of throwDir.
    static constexpr int kThrowSide = 1;
    static constexpr int kThrowBack = 2;

    int throwDir = 0;
    float distancePer = 100.0f;
    float weaponSpeedPer = 100.0f;
    float moveSpeedPer = 100.0f;
    float hpPer = 100.0f;
    bool reboundWall = false;
    // Damage kept at each wall rebound.
    float reboundDamagePer = 0.0f;
    float damagePer = 100.0f;
    float criticalChanceDefault = 5.0f;
    float criticalChancePer = 0.0f;
    // Damage of a critical hit in percent of the hit; 0: no critical hits.
    float criticalDamage = 0.0f;
    bool penetrationWall = false;
    bool penetrationEnemy = false;
    float reloadSpeedPer = 100.0f;
    // Seconds of poison; 0: none.
    float poisonTime = 0.0f;
    // Poison damage per tick in percent of the hit.
    float poisonDamage = 0.0f;
    float explosion = 0.0f;
    float sideDamage = 0.0f;
    float backDamage = 0.0f;
    // Weapon scale; applied only above 100.
    float weaponSize = 100.0f;
};

}  // namespace gemfall
