#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace gemfall::bench {

// The headless engine on its fixed step, with a fixed seed: every run of a
// benchmark steps the same frames.
inline EngineOptions HeadlessOptions() {
    EngineOptions options;
    options.seed = 20240601;
    return options;
}

// Does the least an Update can do, so what is measured is the frame's own cost
// of reaching it.
class UpdateCounter final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UpdateCounter>(*this);
    }

    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// A second kind of component, so a prop carries two different ones as game
// objects do.
class Marker final : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Marker>(*this); }
};

// The shape pools hand out: a root with two components and one child.
// Inactive, it is a template; active, a live object.
inline GameObject& MakeProp(bool active) {
    GameObject& root = GameObject::Create("Prop");
    root.SetActive(active);
    root.AddComponent<UpdateCounter>();
    root.AddComponent<Marker>();
    GameObject::Create("Shadow", &root.transform());
    return root;
}

}  // namespace gemfall::bench
