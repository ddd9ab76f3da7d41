/*
 * Dresses bare figures from FighterModels into match fighters in two separate steps. BuildTemplate
 * makes an inactive fighter that holds no model, just a callback; when the callback runs,
 * BuildModel copies the dressed model kept by ModelTemplate. DisplayTemplate keeps a second,
 * lighter set for the interface. Both sets are filled on first request and looked up by number
 * afterwards. Numbers from WeaponBuilder::kFirstMonsterNo up take the monster branch wherever the
 * two kinds differ.
 */
#include "content/FighterBuilder.h"

#include <string>

#include "fighter/CharacterAnimation.h"
#include "fighter/CharacterRenderer.h"
#include "fighter/NPCCharacter.h"
#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttribute.h"
#include "fighter/WeaponThrow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animation.h"

namespace gemfall {

namespace {

// Capsule and throw of a model: people stand about two units tall and throw
// from the shoulder; monsters are low and throw from near the ground.
void SetAttribute(PlayCharacterAttribute& attribute, int characterNo) {
    if (characterNo >= WeaponBuilder::kFirstMonsterNo) {
        // The centre is half the height, so the capsule stands on the model's origin: 1.2 / 2 =
        // 0.6 here, 2.0 / 2 = 1.0 for people. Change the two together.
        attribute.capsuleCenter = {0.0f, 0.6f, 0.0f};
        attribute.capsuleRadius = 0.6f;
        attribute.capsuleHeight = 1.2f;
        attribute.WeaponThrowHeight = 0.5f;
        attribute.WeaponThrowTerm = 2.5f;
    } else {
        attribute.capsuleCenter = {0.0f, 1.0f, 0.0f};
        attribute.capsuleRadius = 0.5f;
        attribute.capsuleHeight = 2.0f;
        attribute.WeaponThrowHeight = 1.2f;
        attribute.WeaponThrowTerm = 2.0f;
    }
}

// The model's clips in CharacterAnimType order, taken from its player.
void AddClipList(GameObject& model) {
    auto& clips = model.AddComponent<CharacterAnimation>();
    // One slot for each type up to attack3, so a type serves directly as an index. Slots that
    // take() does not fill stay null.
    clips.animation.assign(static_cast<std::size_t>(CharacterAnimType::attack3) + 1, nullptr);
    if (Animation* player = model.GetComponent<Animation>()) {
        const auto take = [&](CharacterAnimType type, std::string_view name) {
            if (AnimationState* state = player->GetState(name)) {
                clips.animation[static_cast<std::size_t>(type)] = state->clip;
            }
        };
        take(CharacterAnimType::stand, FighterModels::kStand);
        take(CharacterAnimType::move, FighterModels::kMove);
        take(CharacterAnimType::attack, FighterModels::kAttack);
    }
}

}  // namespace

GameObject& FighterBuilder::ModelTemplate(int characterNo) {
    if (GameObject* made = modelTemplates_[characterNo].Get()) {
        return *made;
    }
    GameObject& model = models_.Build(characterNo);
    // Build hands out an active copy; this one is switched off again because it serves as a source
    // for Instantiate.
    model.SetActive(false);
    model.SetName(std::string("Character_") + std::to_string(characterNo));

    auto& attribute = model.AddComponent<PlayCharacterAttribute>();
    SetAttribute(attribute, characterNo);
    // The reach is the weapon's range, so aim, auto-attack and flight agree.
    GameObject& projectile = weapons_.Template(WeaponBuilder::KindOf(characterNo));
    attribute.WeaponProjectile = ObjectRef<GameObject>(&projectile);
    attribute.WeaponThrowDistance = projectile.GetComponent<WeaponThrow>()->GetThrowDistance();
    if (characterNo < WeaponBuilder::kFirstMonsterNo) {
        attribute.WeaponBoundaryGuide = ObjectRef<GameObject>(&weapons_.GuideTemplate());
    }

    AddClipList(model);
    model.AddComponent<CharacterRenderer>();

    // Stored once fully dressed, so later calls return it from the lookup above.
    modelTemplates_[characterNo] = ObjectRef<GameObject>(&model);
    return model;
}

GameObject& FighterBuilder::DisplayTemplate(int characterNo) {
    if (GameObject* made = displayTemplates_[characterNo].Get()) {
        return *made;
    }
    GameObject& model = models_.Build(characterNo);
    model.SetActive(false);
    model.SetName(std::string("UICharacter_") + std::to_string(characterNo));
    AddClipList(model);
    displayTemplates_[characterNo] = ObjectRef<GameObject>(&model);
    return model;
}

GameObject& FighterBuilder::BuildModel(int characterNo, Transform& parent) {
    GameObject& copy = Object::Instantiate(ModelTemplate(characterNo), &parent);
    copy.SetActive(true);
    return copy;
}

GameObject& FighterBuilder::BuildTemplate(int characterNo) {
    GameObject& fighter = GameObject::Create(std::string("Fighter_") + std::to_string(characterNo));
    fighter.SetActive(false);
    // Stages tell their monsters from their scenery by it.
    fighter.SetTag("CharacterNormal");
    fighter.AddComponent<CharacterController>();
    // Both kinds are set up through this one pointer, so the fields they share are written in a
    // single place below.
    PlayCharacter* made = nullptr;
    if (characterNo >= WeaponBuilder::kFirstMonsterNo) {
        auto& monster = fighter.AddComponent<NPCCharacter>();
        monster.CharacterNo = characterNo;
        made = &monster;
    } else {
        made = &fighter.AddComponent<PlayCharacter>();
    }
    PlayCharacter& character = *made;
    character.currentCharacterNo = characterNo;
    // It builds the number passed in, not this template's characterNo, so a fighter can ask for a
    // different model than the one it began with.
    character.modelSource = [this](int no, Transform& parent) -> GameObject& {
        return BuildModel(no, parent);
    };
    return fighter;
}

}  // namespace gemfall
