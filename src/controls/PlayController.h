#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerHandler.h"

namespace gemfall {

class Button;
class GameObject;
class Image;
class MobileInputController;
class PlayCharacter;

enum class ControlMode : int { touch = 0, pad = 1 };

// The player's controller: turns the movement stick (or the keys and a game
// controller's stick, which drive the same stick) into move commands for the
// player's fighter every frame, and the attack button, Space or a
// controller's A into attacks. In `touch` mode, which nothing in the game
// selects, a tap on the floor attacks that spot instead.
class PlayController final : public SceneSingleton<PlayController>, public PointerHandler {
public:
    // A stick vector shorter than this stands the fighter.
    static constexpr float kDeadZone = 0.05f;
    // Touch rays reach this far and hit only the floor.
    static constexpr float kTouchRayLength = 500.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PlayController>(*this);
    }

    ControlMode controlMode = ControlMode::touch;
    // The movement stick's object; the right stick's (aiming) is hidden at
    // start and never shown.
    ObjectRef<GameObject> m_inpul_left;
    ObjectRef<GameObject> m_inpul_Right;
    ObjectRef<Button> ButtonAttack;
    ObjectRef<Button> ButtonJump;
    // Hints shown on the player's first match.
    ObjectRef<GameObject> leftGuide;
    ObjectRef<GameObject> rightGuide;
    // The attack pad's reload fill.
    ObjectRef<Image> rightPadState;
    ObjectRef<PlayCharacter> character;
    // Last floor point tapped in `touch` mode.
    glm::vec3 touchPos{0.0f};
    // The last move command.
    glm::vec3 move{0.0f};
    // A tap is held in `touch` mode.
    bool onClick = false;

    // The play screen's stick hint (on or off); may be left empty.
    std::function<void(bool)> setJoystickGuideEnable;

    // The fighter to control (the countdown's end), or none.
    void SetCharacter(PlayCharacter* target);
    // Shows or hides the controller and its movement stick.
    void SetEnable(bool enable);
    // Shows or hides the attack button (the town has nobody to attack).
    void SetAttackShown(bool shown);
    // Re-centres the movement stick.
    void Stop();
    void OnSelectPadMode(bool useRightPad);
    void OnSelectTouchMode();
    // The attack button: the fighter picks its own target.
    void OnAttack();
    void OnJump() {}
    // The end of a touch on the stick in `touch` mode: an attack that way.
    void OnDragEnd(glm::vec2 dir);
    glm::vec3 GetMoveKnobPoint() const;
    glm::vec3 GetAttackKnobPoint() const;
    void RightPadState(float fillAmount);

    MobileInputController* GetLeftStick() const;
    MobileInputController* GetRightStick() const;
    // The registered controller, or the scene's one; never creates one.
    static PlayController* Find();
    // The player's first match: the profile has counted no battle yet.
    static bool IsFirstMatch();

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    // Finds nothing to register: the controller registers on first lookup.
    void Awake() override;
    void Update() override;

private:
    // The stick's vector turned by the camera's heading, for the fighter.
    void Steer(PlayCharacter& fighter, const MobileInputController& stick);
    void ShowGuides(bool show) const;
    void SetTouchArea(bool hittable) const;

    // The attack button shows (and so may its guide).
    bool attackShown_ = true;
};

}  // namespace gemfall
