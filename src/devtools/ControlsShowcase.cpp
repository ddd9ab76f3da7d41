/*
 * Sets up a small playable scene and moves its stick with a scripted finger. BuildControlsShowcase
 * makes the surroundings and then the component; Start loads the first arena, makes one fighter
 * and hands it to the match, the camera and the controller. Update then sends the finger's press,
 * pull and lift through the engine's input, as a real touch would come, and does nothing more once
 * the finger has lifted.
 */
#include "devtools/ControlsShowcase.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "content/ControlsBuilder.h"
#include "content/EffectBuilder.h"
#include "content/FighterBuilder.h"
#include "content/StageBuilder.h"
#include "controls/MobileInputController.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "core/SceneObjectPool.h"
#include "data/TableManager.h"
#include "fighter/GamePlayCharacterInfo.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

namespace {

// Where the scripted finger pulls: up and to the right, past the rim.
constexpr float kDemoAngle = 60.0f;
constexpr float kDemoReach = 1.4f;
// The finger lands at 0.3 s at the earliest, so the pull is at its full reach by 0.8 s and is held
// there until kDemoEnd.
constexpr float kDemoPullTime = 0.5f;
// Shown on the attack button for the picture: a reload a third done.
constexpr float kDemoReload = 0.65f;

}  // namespace

std::unique_ptr<Component> ControlsShowcase::Clone() const {
    return std::make_unique<ControlsShowcase>(*this);
}

void ControlsShowcase::Start() {
    StageList* list = StageList::instance();
    StageInfo* stage = list != nullptr ? list->LoadStage(1) : nullptr;
    if (stage == nullptr) {
        Log::Error("Controls showcase: the first arena could not be loaded");
        return;
    }
    TableManager& tables = TableManager::instance();
    // Tables that already hold fighter 1 are kept as they are; otherwise they are loaded here,
    // before the builder is used.
    if (tables.GetCharacterInfo(1) == nullptr) {
        tables.LoadGameTable({});
    }
    // Held in a member rather than a local, so that the builder lives on after Start for as long
    // as the showcase does.
    builder_ = std::make_shared<FighterBuilder>();
    GameObject& object = Object::Instantiate(builder_->BuildTemplate(1));
    object.SetName("Player");
    object.transform().SetPosition(stage->GetPlayerSpawnPostion());
    object.SetActive(true);
    PlayCharacter& player = *object.GetComponent<PlayCharacter>();
    player.stage = stage;
    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->playerIndex = 0;
    info->team = PlayerID::blue;
    info->nickName = "Player";
    info->characterNo = 1;
    info->heightLock = true;
    info->abilityInfo.CharacterLv = 1;
    info->abilityInfo.PlayLv = 1;
    GamePlayManager* match = GamePlayManager::instance();
    // The match and the character info go in before CreateCharacter; the reset, the showing and
    // the readying follow on the finished fighter.
    player.SetMatch(match);
    player.SetCharacterInfo(info);
    player.CreateCharacter(true);
    player.ResetCharacter(true);
    player.Show();
    player.Ready(true);
    fighter = ObjectRef<PlayCharacter>(&player);

    // The match is put straight into play, with this one fighter as the whole of its lists.
    if (match != nullptr) {
        match->CharacterMy = fighter;
        match->characterListAll = {ObjectRef<GameObject>(&object)};
        match->characterListLive = match->characterListAll;
        match->characterListPlayer = match->characterListAll;
        match->currentState = GamePlayState::play;
        match->gameStart = true;
    }
    if (PlayCameraController* camera = PlayCameraController::Find()) {
        camera->SetStageBoundary(*stage);
        // Start over the fighter rather than gliding in from the origin.
        const glm::vec3 at = object.transform().position();
        // Only x and z are replaced; the camera keeps its own height. The boundary holds the x
        // limits in x and y and the z limits in z and w: with x limits of -5 and 5, a fighter at
        // 12 puts the camera at 5.
        glm::vec3 p = camera->transform().localPosition();
        p.x = std::min(std::max(at.x, camera->boundary.x), camera->boundary.y);
        p.z = std::min(std::max(at.z + camera->DistanceZ, camera->boundary.z), camera->boundary.w);
        camera->transform().SetLocalPosition(p);
    }
    player.SetCamera();
    if (PlayController* controller = PlayController::Find()) {
        controller->OnSelectPadMode(false);
        controller->SetCharacter(&player);
        controller->RightPadState(kDemoReload);
    }
}

void ControlsShowcase::Update() {
    if (demoDone_) {
        return;
    }
    time_ += Time::deltaTime();
    PlayController* controller = PlayController::Find();
    MobileInputController* stick = controller != nullptr ? controller->GetLeftStick() : nullptr;
    const RectTransform* base = stick != nullptr ? stick->Background.Get() : nullptr;
    // The clock runs on while the stick is not ready, so a late stick shortens the pull; one ready
    // only after kDemoEnd gets a press and, a frame later, the lift.
    if (base == nullptr || !stick->IsStarted() || time_ < kDemoStart) {
        return;
    }
    InputState& input = Engine::Current().input();
    const glm::vec2 home = base->screenRect().center();
    if (!fingerDown_) {
        fingerDown_ = true;
        // The press gets a frame of its own at the stick's centre, so that the pull starts from
        // there.
        input.PointerDown(kDemoFinger, home);
        return;
    }
    if (time_ >= kDemoEnd) {
        demoDone_ = true;
        // Lifts where the finger last was, so the lift itself adds no movement.
        if (Pointer* finger = input.FindPointer(kDemoFinger)) {
            input.PointerUp(kDemoFinger, finger->position);
        }
        return;
    }
    // Grows from 0 to 1: at 0.55 s it is (0.55 - 0.3) / 0.5, so half the reach.
    const float pull = std::min(1.0f, (time_ - kDemoStart) / kDemoPullTime);
    const float radius = stick->controllerSize.x * kDemoReach * pull;
    // The angle is measured from straight up towards the right, hence sine for x and cosine for y:
    // 60 degrees gives about (0.87, 0.5).
    const glm::vec2 dir{std::sin(glm::radians(kDemoAngle)), std::cos(glm::radians(kDemoAngle))};
    // The finger is in window pixels; the stick's radius in canvas units.
    const float pixels = base->screenScale().x;
    // With a controllerSize.x of 100 and a screen scale of 2, the full pull is 100 * 1.4 * 2 = 280
    // pixels from the centre.
    input.PointerMove(kDemoFinger, home + dir * radius * pixels);
}

// The showcase component comes last, because its Start looks up the stage list, the match, the
// camera and the controller.
void BuildControlsShowcase() {
    GameObject::Create("SceneObjectPool").AddComponent<SceneObjectPool>();
    GameObject::Create("GamePlayManager").AddComponent<GamePlayManager>();
    StageBuilder::BuildStageList();
    EffectBuilder::BuildEffectManager();
    ControlsBuilder::BuildCamera();
    ControlsBuilder::BuildPlayController();
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.05f;
    GameObject::Create("ControlsShowcase").AddComponent<ControlsShowcase>();
}

}  // namespace gemfall
