#pragma once

#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class PlayCharacter;

// One thing a brain can have its fighter do. The brain sets the targets and
// runs it; while it is the running action the brain hands it every frame.
class AIActionBase {
public:
    AIActionBase() = default;
    explicit AIActionBase(PlayCharacter* fighter);
    virtual ~AIActionBase() = default;
    AIActionBase(const AIActionBase&) = delete;
    AIActionBase& operator=(const AIActionBase&) = delete;

    void SetCharacter(PlayCharacter& fighter);
    // `attack` may be null: no one to attack.
    void SetTarget(ObjectRef<GameObject> move, PlayCharacter* attack);

    // Per-frame work while running.
    virtual void Update() {}
    // Starts or restarts the action.
    virtual bool Run() { return false; }
    virtual void Stop() {}

    ObjectRef<PlayCharacter> character;
    // Where to go: a fighter's object or a gem; may be none.
    ObjectRef<GameObject> moveTarget;
    ObjectRef<PlayCharacter> attackTarget;
};

}  // namespace gemfall
