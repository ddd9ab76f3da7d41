/*
 * Puts together the match part of the main scene in code. BuildMatch works on the GamePlayManager
 * singleton: it hangs the fighter builder, templates and player's fighter under that object and
 * hands the manager references to them. The templates are gathered beneath one switched-off
 * object, and the player's fighter is cloned from the fighter template, which therefore has to be
 * made first. BuildView is a separate step that adds the camera, the touch controls and the sun.
 */
#include "content/MatchBuilder.h"

#include <memory>

#include "content/ControlsBuilder.h"
#include "content/EffectBuilder.h"
#include "content/FighterFactory.h"
#include "content/SkillIconBuilder.h"
#include "content/SoundBuilder.h"
#include "fighter/SkillManager.h"
#include "match/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace gemfall {

namespace {

// A soft gold ring lying under the player's target.
GameObject& BuildTargetMarker(Transform& parent) {
    // The marker is an empty parent with the ring as its child, so placing the marker on a
    // target's position keeps the ring's own small lift.
    GameObject& marker = GameObject::Create("AttackTarget", &parent);
    GameObject& ring = GameObject::Create("Ring", &marker.transform());
    // Lifted slightly, because a flat ring at exactly ground height would flicker against the
    // floor.
    ring.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    auto look = std::make_shared<Material>();
    look->color = {1.0f, 0.82f, 0.25f, 0.85f};
    look->transparent = true;
    look->unlit = true;
    ring.AddComponent<MeshRenderer>(MeshBuilder::Ring(0.75f, 0.95f, 32), look);
    return marker;
}

// The player's own ring on the ground: its team's blue, wide and bright
// enough to be found among a crowd's feet.
GameObject& BuildPlayerRing(Transform& parent) {
    GameObject& ring = GameObject::Create("PlayerRing", &parent);
    GameObject& band = GameObject::Create("Band", &ring.transform());
    band.transform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    auto look = std::make_shared<Material>();
    look->color = {0.3f, 0.65f, 1.0f, 0.9f};
    look->transparent = true;
    look->unlit = true;
    band.AddComponent<MeshRenderer>(MeshBuilder::Ring(0.62f, 0.82f, 40), look);
    // The disc's radius equals the band's inner radius of 0.62, so the two see-through surfaces
    // meet without overlapping and blending twice. It also lies 0.01 lower than the band.
    GameObject& fill = GameObject::Create("Fill", &ring.transform());
    fill.transform().SetLocalPosition({0.0f, 0.03f, 0.0f});
    auto glow = std::make_shared<Material>();
    glow->color = {0.3f, 0.65f, 1.0f, 0.28f};
    glow->transparent = true;
    glow->unlit = true;
    fill.AddComponent<MeshRenderer>(MeshBuilder::Disc(0.62f, 40), glow);
    return ring;
}

}  // namespace

void MatchBuilder::BuildView() {
    ControlsBuilder::BuildCamera();
    ControlsBuilder::BuildPlayController();
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.05f;
}

GamePlayManager& MatchBuilder::BuildMatch() {
    GamePlayManager& match = *GamePlayManager::instance();
    GameObject& root = match.gameObject();
    // The factory component shares ownership of the builder, so this reference stays good while
    // the component lives. The fighters call back into the builder for their models, which is why
    // it is kept on the match's own object and not in a local variable.
    FighterBuilder& fighters = root.AddComponent<FighterFactory>().builder();

    GameObject& templates = GameObject::Create("MatchTemplates", &root.transform());
    // Switching off the parent keeps everything placed under it inactive in the scene, whatever
    // each template's own flag says.
    templates.SetActive(false);
    GameObject& fighter = fighters.BuildTemplate(1);
    fighter.transform().SetParent(&templates.transform(), false);
    match.characterTemplate = ObjectRef<GameObject>(&fighter);
    match.footPrint =
        ObjectRef<GameObject>(&EffectBuilder::BuildFootPrintTemplate(&templates.transform()));
    match.attackTarget = ObjectRef<GameObject>(&BuildTargetMarker(templates.transform()));

    match.CharacterRed =
        ObjectRef<GameObject>(&GameObject::Create("CharacterRed", &root.transform()));
    // The clone goes under the match's root and not under the switched-off templates, where
    // activating it would have no effect. Fighter number 1 gives a PlayCharacter, which the lookup
    // below relies on.
    GameObject& mine = Object::Instantiate(fighter, &root.transform());
    mine.SetName("CharacterMy");
    mine.SetActive(false);
    match.CharacterMy = ObjectRef<PlayCharacter>(mine.GetComponent<PlayCharacter>());
    // The ring is a child of the player's fighter, so it follows the fighter and shows only while
    // the fighter is active.
    match.CharacterMy->groundRing = ObjectRef<GameObject>(&BuildPlayerRing(mine.transform()));

    // The protection look: a pale glow over the whole model.
    auto protection = std::make_shared<Material>();
    protection->color = {0.75f, 0.9f, 1.0f, 1.0f};
    protection->emissive = {0.45f, 0.55f, 0.7f};
    match.CharacterImmortal = protection;
    match.StartGameClip = SoundBuilder::Shared().startGame;

    GameObject& skills = GameObject::Create("SkillManager");
    SkillIconBuilder::Attach(skills.AddComponent<SkillManager>());
    return match;
}

}  // namespace gemfall
