#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class AnimationClip;
class GameObject;
struct Material;
class Transform;

// Procedural low-poly models of the fighters (numbers 1–8) and the monsters
// (101–103), each a tree of jointed parts under one object with an
// `Animation` that knows the clips below by their names. Each model is made
// once as an inactive template; the copies share its meshes and materials,
// so the renderer draws a crowd of one model instanced.
class FighterModels {
public:
    // Clip names, in the order the fighter's clip list keeps them.
    static constexpr std::string_view kStand = "stand";
    static constexpr std::string_view kMove = "move";
    static constexpr std::string_view kAttack = "attack";
    // The attack clip's moment of release.
    static constexpr std::string_view kThrowEvent = "OnAnimThrow";

    FighterModels();

    static bool IsKnown(int modelNo);
    // A new model standing at its parent's origin, facing +z, playing `stand`;
    // an unknown number gives the first fighter's model.
    GameObject& Build(int modelNo, Transform* parent = nullptr);

private:
    GameObject& Template(int modelNo);

    std::map<int, ObjectRef<GameObject>> templates_;
    // White: the models' colours are in their vertices, so every part of
    // every model shares it.
    std::shared_ptr<Material> material_;
};

}  // namespace gemfall
