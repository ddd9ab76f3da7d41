#pragma once

#include <memory>
#include <vector>

#include "ai/AICharacter.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gemfall::test {

// A brain that only notes what its fighter tells it.
class RecordingBrain final : public AICharacter {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<RecordingBrain>(*this);
    }

    void InitInfo(PlayCharacter& my) override {
        AICharacter::InitInfo(my);
        ++inits;
    }
    void SetEnable(bool flag) override { enables.push_back(flag); }
    void SetPause(bool flag) override { pauses.push_back(flag); }
    void OnAttackEnd() override { ++attackEnds; }
    void OnAttackCancel() override { ++cancels; }

    // Makes one on a child of `fighter` and gives it to the fighter as its
    // brain.
    static RecordingBrain& Attach(PlayCharacter& fighter) {
        GameObject& object = GameObject::Create("Brain", &fighter.transform());
        auto& brain = object.AddComponent<RecordingBrain>();
        fighter.AICharacterIns = ObjectRef<AICharacter>(&brain);
        return brain;
    }

    int inits = 0;
    std::vector<bool> enables;
    std::vector<bool> pauses;
    int attackEnds = 0;
    int cancels = 0;
};

}  // namespace gemfall::test
