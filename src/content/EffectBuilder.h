#pragma once

#include <memory>

namespace gemfall {

class GameObject;
class Texture;
class Transform;

// Effect templates for every effect type, and the footprint decal.
class EffectBuilder {
public:
    // The EffectManager object with one inactive template per effect type
    // under it, listed in its EffectList.
    static GameObject& BuildEffectManager(Transform* parent = nullptr);

    // An inactive footprint template: a sole-shaped decal lying flat, fading
    // through its sprite colour tween.
    static GameObject& BuildFootPrintTemplate(Transform* parent = nullptr);

    // White sole and heel on transparent, soft at the edges; the sprite's
    // colour tints it. Shared by every footprint.
    static const std::shared_ptr<Texture>& FootTexture();

    // A four-pointed star `size` times its own size at `at` under `parent`,
    // the light a thing catches: twinkling all the while (`steady`, a weapon
    // in flight) or flashing now and then (a gem lying on the ground). Every
    // glint is one mesh with one unlit material, all drawn in one go.
    static GameObject& AddGlint(Transform& parent, const glm::vec3& at, float size, bool steady);
};

}  // namespace gemfall
