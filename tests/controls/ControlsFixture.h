#pragma once

#include <functional>
#include <utility>

#include "content/ControlsBuilder.h"
#include "controls/MobileInputController.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "fighter/FighterFixture.h"
#include "platform/input/InputState.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFixture.h"
#include "profile/UserDataManager.h"

namespace gemfall::test {

// Positions and angles worked out by the controls agree to this much.
constexpr float kEps = 1e-3f;

// The fighters' arena with the match's controls and follow camera as the
// builders make them, and input scripted as a window would deliver it.
class ControlsTest : public FighterTest {
protected:
    ControlsTest() : ControlsTest(new ScriptedInputWindow) {}

    explicit ControlsTest(ScriptedInputWindow* window)
        : FighterTest(WindowOptions(window)), window_(window) {
        camera_ = &ControlsBuilder::BuildCamera();
        controller_ = &ControlsBuilder::BuildPlayController();
    }

    static EngineOptions WindowOptions(ScriptedInputWindow* window) {
        EngineOptions options = MakeOptions();
        options.window.reset(window);
        return options;
    }

    // The player's fighter, handed to the controls as a match does.
    PlayCharacter& StartMatch(int battleCount = 0, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        UserDataManager::instance()->userEtcInfo.battleCount = battleCount;
        PlayCharacter& fighter = Spawn(0, at);
        fighter.immortal = false;
        match_->CharacterMy = ObjectRef<PlayCharacter>(&fighter);
        controller_->OnSelectPadMode(false);
        fighter.SetCamera();
        controller_->SetCharacter(&fighter);
        // Two frames: the stick's first layout, then its start.
        Step(2);
        return fighter;
    }

    MobileInputController& Stick() { return *controller_->GetLeftStick(); }
    RectTransform& Base() { return *Stick().Background.Get(); }
    RectTransform& Knob() { return *Stick().Knob.Get(); }
    // The base's centre in window pixels (the canvas is 1:1 at 1280×720).
    glm::vec2 BaseScreen() { return Base().screenRect().center(); }
    glm::vec2 KnobOffset() { return Stick().KnobWorldPosition() - Stick().WorldPosition(Base()); }

    void Queue(std::function<void(InputState&)> write) {
        window_->pending.push_back(std::move(write));
    }
    void Down(glm::vec2 p, int id = Pointer::kMouseId) {
        window_->QueueDown(p, id);
        Step();
    }
    void MoveTo(glm::vec2 p, int id = Pointer::kMouseId) {
        window_->QueueMove(p, id);
        Step();
    }
    void Up(glm::vec2 p, int id = Pointer::kMouseId) {
        window_->QueueUp(p, id);
        Step();
    }
    void Hold(Key key, bool down) {
        Queue([=](InputState& in) { in.SetKey(key, down); });
    }

    ScriptedInputWindow* window_;
    PlayCameraController* camera_ = nullptr;
    PlayController* controller_ = nullptr;
};

}  // namespace gemfall::test
