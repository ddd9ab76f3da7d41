#pragma once

#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace gemfall {

class CloneMap;
class Collider;
class GameObject;
struct Collision;
class Transform;

// Behaviour attached to a game object. The engine calls the hooks below; a
// component overrides the ones it needs.
//
// Order of the hooks:
// - Awake: once, when the component first becomes active in the hierarchy
//   (at once when it is added to an active object), before its OnEnable.
// - OnEnable / OnDisable: whenever "enabled and active in the hierarchy"
//   changes, following both the component's own flag and its object's
//   activation. Deactivating the object also stops the component's routines.
// - Start: once, before the first Update, in the frame's start pass that runs
//   before any Update of that frame.
// - Update: every frame while enabled and active.
// - OnTriggerEnter / OnCollisionEnter: after the routines and before
//   LateUpdate, once per contact that began this frame (a trigger entered, a
//   collider hit that was not touched the frame before), to the components of
//   both objects; never to a disabled component or an inactive object.
// - LateUpdate: every frame after all Updates and after the routines resumed.
// - OnDestroy: once, when destroyed, after OnDisable; only if it woke up.
// - OnApplicationPause(true/false): when the application goes to the
//   background and comes back; OnApplicationQuit: before everything is
//   destroyed at quit.
// A component added during a frame gets its Start and first Update in the next
// frame.
class Component : public Object {
public:
    Component() = default;
    // A copy keeps the enabled flag and the subclass's own fields; it belongs to
    // no object and has not woken up.
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Copy used by Instantiate; every concrete component returns a copy of
    // itself, e.g. `return std::make_unique<Mine>(*this);`.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Runs the routine up to its first wait at once, then resumes it after
    // Update every frame its wait is over. Refused (and logged) while the
    // object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only take the component out of the frame's walk of
    // that hook: it has none, and is left out from then on.
    virtual void Update();
    virtual void LateUpdate();
    // `other` entered one of this object's triggers, or this object's collider
    // entered the trigger `other`.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // After Instantiate copied the whole tree: point references into the
    // template's tree at the copy's objects (map.Remap).
    virtual void OnCloned(const CloneMap& map) { (void)map; }

private:
    friend class GameObject;
    friend class Object;
    friend class ComponentRegistry;
    friend class ContactQueue;
    friend class RoutineScheduler;

    // Awake if needed, then OnEnable if enabled; the object just became active.
    void Activate();
    // OnDisable if OnEnable ran, and the routines stop; the object went inactive.
    void Deactivate();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // OnEnable ran and OnDisable has not yet: keeps the two strictly paired.
    bool enableCalled_ = false;
    bool destroying_ = false;
    // Position in the engine's update list; -1 until Awake.
    int registryIndex_ = -1;
    // Positions in the walks of Start (until it ran), Update and LateUpdate
    // (-1 once the component turned out not to have one).
    int startIndex_ = -1;
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
    // Routines started on this component and still running.
    int routineCount_ = 0;
};

}  // namespace gemfall
