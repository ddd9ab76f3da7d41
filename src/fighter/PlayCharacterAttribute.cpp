/*
 * Ties a model to the fighter wearing it and passes the model's clip events on. SetPlayCharacter
 * must run first: until characterMain is set, events are dropped and OwnerOf finds nobody.
 */
#include "fighter/PlayCharacterAttribute.h"

#include "fighter/PlayCharacter.h"
#include "fighter/PlayCharacterAttackCollider.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"

namespace gemfall {

void PlayCharacterAttribute::SetPlayCharacter(PlayCharacter& character) {
    characterMain = ObjectRef<PlayCharacter>(&character);
    if (PlayCharacterAttackCollider* touch = attackCollider.Get()) {
        touch->character = ObjectRef<PlayCharacter>(&character);
    }
}

PlayCharacter* PlayCharacterAttribute::OwnerOf(const GameObject& object) {
    // An attribute on the way up settles the answer, even when its owner is empty; the fighter
    // lookup below is then not tried.
    if (const auto* attribute = object.GetComponentInParent<PlayCharacterAttribute>()) {
        return attribute->characterMain.Get();
    }
    PlayCharacter* fighter = object.GetComponent<PlayCharacter>();
    if (fighter == nullptr) {
        return nullptr;
    }
    // The link must hold both ways: the fighter wears the attribute and the attribute names that
    // fighter.
    const PlayCharacterAttribute* worn = fighter->GetAttribute();
    return worn != nullptr && worn->characterMain.Get() == fighter ? fighter : nullptr;
}

void PlayCharacterAttribute::OnCloned(const CloneMap& map) {
    // Clone copies the handle as it is, so it still points at the source model's collider until it
    // is remapped here.
    attackCollider = map.Remap(attackCollider);
}

void PlayCharacterAttribute::OnAnimEnd() {
    if (PlayCharacter* main = characterMain.Get()) {
        main->OnAnimEnd();
    }
}

void PlayCharacterAttribute::OnAnimAttackComboCheckStart() {
    if (PlayCharacter* main = characterMain.Get()) {
        main->OnAnimAttackComboCheckStart();
    }
}

void PlayCharacterAttribute::OnAnimAttackComboCheckEnd() {
    if (PlayCharacter* main = characterMain.Get()) {
        main->OnAnimAttackComboCheckEnd();
    }
}

void PlayCharacterAttribute::OnAnimAttackComboEnd() {
    if (PlayCharacter* main = characterMain.Get()) {
        main->OnAnimAttackComboEnd();
    }
}

void PlayCharacterAttribute::OnAnimThrow() {
    if (PlayCharacter* main = characterMain.Get()) {
        main->OnAnimThrow();
    }
}

// Matches the event by its exact name, so a renamed clip event must be renamed here too. Unlisted
// names are ignored.
void PlayCharacterAttribute::OnAnimationEvent(const AnimationEvent& event) {
    const std::string& name = event.functionName;
    if (name == "OnAnimEnd") {
        OnAnimEnd();
    } else if (name == "OnAnimThrow") {
        OnAnimThrow();
    } else if (name == "OnAnimAttackComboCheckStart") {
        OnAnimAttackComboCheckStart();
    } else if (name == "OnAnimAttackComboCheckEnd") {
        OnAnimAttackComboCheckEnd();
    } else if (name == "OnAnimAttackComboEnd") {
        OnAnimAttackComboEnd();
    }
}

}  // namespace gemfall
