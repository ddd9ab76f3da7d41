/*
 * Turns stick, key, button and tap input into move, aim and attack calls on the fighter held in
 * `character`. In pad mode Update reads the sticks every frame, and Steer turns the left one by
 * the camera's heading before passing it on. In touch mode attacks also come from pointer events
 * and from the end of a drag on the left stick. SetCharacter connects both sides: it stores the
 * fighter and gives it callbacks into this controller. The fighter, sticks and guides are held by
 * references that may be empty, and each use checks for that first.
 */
#include "controls/PlayController.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "controls/MobileInputController.h"
#include "controls/PlayCameraController.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "profile/UserDataManager.h"

namespace gemfall {

namespace {

void SetShown(const ObjectRef<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

MobileInputController* StickOf(const ObjectRef<GameObject>& object) {
    GameObject* o = object.Get();
    return o != nullptr ? o->GetComponent<MobileInputController>() : nullptr;
}

// Turns a ground vector about the vertical axis by a heading in degrees
// (positive turns +z towards +x).
glm::vec3 TurnByHeading(const glm::vec3& v, float degrees) {
    // At 90 degrees c is 0 and s is 1, so a forward push (0, 0, 1) becomes (1, 0, 0).
    const float r = glm::radians(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c};
}

// Without a camera the heading is 0, which leaves the stick's vector unturned.
float CameraHeading() {
    const PlayCameraController* follow = PlayCameraController::Find();
    const Camera* view = follow != nullptr ? follow->GetCamera() : nullptr;
    return view != nullptr ? view->transform().eulerAngles().y : 0.0f;
}

}  // namespace

// Both sticks start hidden; the left one appears once a fighter is set, the controller is enabled
// or a mode is selected.
void PlayController::Awake() {
    SetShown(m_inpul_left, false);
    SetShown(m_inpul_Right, false);
}

PlayController* PlayController::Find() {
    if (IsInstance() || Engine::Current().components().FindActive<PlayController>()) {
        return instance();
    }
    return nullptr;
}

bool PlayController::IsFirstMatch() {
    const UserDataManager* profile = UserDataManager::instance();
    // A missing profile counts as not the first match, so no guides appear without one.
    return profile != nullptr && profile->GetBattleCount() == 0;
}

MobileInputController* PlayController::GetLeftStick() const {
    return StickOf(m_inpul_left);
}

MobileInputController* PlayController::GetRightStick() const {
    return StickOf(m_inpul_Right);
}

void PlayController::SetCharacter(PlayCharacter* target) {
    character = ObjectRef<PlayCharacter>(target);
    if (target != nullptr) {
        SetShown(m_inpul_left, true);
        // The callbacks hold a reference instead of `this`, so a fighter that outlives the
        // controller does not call into a destroyed object.
        ObjectRef<PlayController> self(this);
        target->stopControls = [self] {
            if (PlayController* controller = self.Get()) {
                controller->Stop();
            }
        };
        target->hud.RightPadState = [self](float fill) {
            if (PlayController* controller = self.Get()) {
                controller->RightPadState(fill);
            }
        };
        // Only pad mode with a fighter turns the joystick hint on; touch mode and an empty target
        // both fall through to turning it off.
        if (controlMode == ControlMode::pad) {
            if (setJoystickGuideEnable) {
                setJoystickGuideEnable(true);
            }
            ShowGuides(IsFirstMatch());
            return;
        }
    } else {
        SetShown(m_inpul_left, false);
    }
    if (setJoystickGuideEnable) {
        setJoystickGuideEnable(false);
    }
}

void PlayController::SetEnable(bool enable) {
    gameObject().SetActive(enable);
    SetShown(m_inpul_left, enable);
}

void PlayController::SetAttackShown(bool shown) {
    attackShown_ = shown;
    // Hiding takes the guide along at once. Showing leaves the guide to Update, which brings it
    // back in pad mode on a first match while the aim is idle.
    if (!shown) {
        SetShown(rightGuide, false);
    }
    if (Button* attack = ButtonAttack.Get()) {
        attack->gameObject().SetActive(shown);
    }
}

void PlayController::Stop() {
    if (MobileInputController* stick = GetLeftStick()) {
        stick->Stop();
    }
}

void PlayController::OnSelectPadMode(bool useRightPad) {
    (void)useRightPad;
    controlMode = ControlMode::pad;
    SetShown(m_inpul_left, true);
    if (MobileInputController* stick = GetLeftStick()) {
        stick->SetEnablePad(true);
    }
    // Floor taps count only in touch mode, so the controller's own graphic stops taking hits here.
    SetTouchArea(false);
}

void PlayController::OnSelectTouchMode() {
    controlMode = ControlMode::touch;
    SetShown(m_inpul_left, true);
    if (MobileInputController* stick = GetLeftStick()) {
        ObjectRef<PlayController> self(this);
        stick->SetFinishDragEvent([self](glm::vec2 dir) {
            if (PlayController* controller = self.Get()) {
                controller->OnDragEnd(dir);
            }
        });
        stick->SetEnablePad(false);
    }
    SetTouchArea(true);
}

void PlayController::OnAttack() {
    if (PlayCharacter* fighter = character.Get()) {
        fighter->OnAttack(glm::vec3(0.0f));
    }
}

void PlayController::OnDragEnd(glm::vec2 dir) {
    if (PlayCharacter* fighter = character.Get()) {
        // The stick's vertical axis becomes the ground's z: (0.6, 0.8) attacks along (0.6, 0,
        // 0.8).
        fighter->OnAttack({dir.x, 0.0f, dir.y});
    }
}

glm::vec3 PlayController::GetMoveKnobPoint() const {
    const MobileInputController* stick = GetLeftStick();
    return stick != nullptr ? stick->Coordinate() : glm::vec3(0.0f);
}

glm::vec3 PlayController::GetAttackKnobPoint() const {
    const MobileInputController* stick = GetRightStick();
    return stick != nullptr ? stick->CoordinateNormal() : glm::vec3(0.0f);
}

void PlayController::RightPadState(float fillAmount) {
    if (Image* fill = rightPadState.Get()) {
        fill->fillAmount = fillAmount;
    }
}

bool PlayController::AcceptsPointerEvent(PointerEventType type) const {
    return type == PointerEventType::Down || type == PointerEventType::Up;
}

void PlayController::OnPointerDown(const PointerEventData& data) {
    if (controlMode != ControlMode::touch) {
        return;
    }
    const PlayCameraController* follow = PlayCameraController::Find();
    const Camera* view = follow != nullptr ? follow->GetCamera() : nullptr;
    if (view != nullptr) {
        const Ray ray = view->ScreenPointToRay(data.position);
        RaycastHit hit;
        const std::uint32_t floor = LayerMask::Bit(LayerMask::NameToLayer("Floor"));
        // The attack vector runs from the fighter to the floor point and keeps its length: from
        // (2, 0, 3) to a tap at (5, 0, 7) it is (3, 0, 4). A ray that misses the floor gives no
        // attack and keeps the old touchPos, but the tap still counts as held.
        if (Physics::Raycast(ray.origin, ray.direction, kTouchRayLength, floor, &hit)) {
            touchPos = hit.point;
            if (PlayCharacter* fighter = character.Get()) {
                fighter->OnAttack(touchPos - fighter->transform().position());
            }
        }
    }
    onClick = true;
}

void PlayController::OnPointerUp(const PointerEventData& data) {
    (void)data;
    if (controlMode != ControlMode::touch) {
        return;
    }
    onClick = false;
    if (PlayCharacter* fighter = character.Get()) {
        fighter->OnAttackStop();
    }
}

void PlayController::Update() {
    PlayCharacter* fighter = character.Get();
    // A stopped clock (the pause) takes no commands: they would all land at
    // once when it runs again.
    if (fighter == nullptr || Time::timeScale() <= 0.0f) {
        return;
    }
    // Space and a controller's A press the attack button.
    if (Input::GetKeyDown(Key::Space) || Input::state().controllerAttackPressed) {
        OnAttack();
    }
    if (controlMode != ControlMode::pad) {
        return;
    }
    if (const MobileInputController* left = GetLeftStick()) {
        Steer(*fighter, *left);
    }
    const MobileInputController* right = GetRightStick();
    const glm::vec3 aim =
        right != nullptr ? glm::vec3(right->Horizontal, 0.0f, right->Vertical) : glm::vec3(0.0f);
    // Called every frame in pad mode, with zero when the right stick is missing or centred, so the
    // fighter also learns that aiming has ended.
    fighter->OnAim(aim);
    if (IsFirstMatch()) {
        // The guide hides while the aim is at or past the dead zone and returns when it is let go:
        // (0.02, 0, 0.03) is about 0.036 long and still shows it.
        SetShown(rightGuide, attackShown_ && glm::length(aim) < kDeadZone);
    }
}

void PlayController::Steer(PlayCharacter& fighter, const MobileInputController& stick) {
    glm::vec3 m{stick.Horizontal, 0.0f, stick.Vertical};
    // While idle the fighter is told to stand and `move` keeps the last real command.
    const bool idle = glm::length(m) < kDeadZone;
    if (idle) {
        fighter.OnStand();
    } else {
        m = TurnByHeading(m, CameraHeading());
        const float length = glm::length(m);
        // The cap keeps a diagonal from counting for more than a straight push: (1, 0, 1) is 1.41
        // long and becomes about (0.71, 0, 0.71), while a half push stays 0.5 long.
        if (length > 1.0f) {
            m /= length;
        }
        move = m;
        fighter.OnMove(move);
    }
    if (IsFirstMatch()) {
        SetShown(leftGuide, idle);
    }
}

void PlayController::ShowGuides(bool show) const {
    SetShown(leftGuide, show);
    SetShown(rightGuide, show && attackShown_);
}

void PlayController::SetTouchArea(bool hittable) const {
    if (auto* area = gameObject().GetComponent<Graphic>()) {
        area->raycastTarget = hittable;
    }
}

}  // namespace gemfall
