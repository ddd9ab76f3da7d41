/*
 * Gives physics tests a component that records contacts and builders for boxes, a floor and a
 * character. A test builds its objects, adds a ContactLog to one, steps frames with the fixture's
 * Step and then reads the entries or counts them by kind. The builders return the component; its
 * object is reached through it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"

namespace gemfall::test {

// Notes every contact its object receives.
class ContactLog : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ContactLog>(*this);
    }

    // For a trigger the normal stays zero, since that hook is given only the other collider.
    struct Entry {
        bool trigger = false;
        std::string other;
        glm::vec3 normal{0.0f};
    };
    std::vector<Entry> entries;

    // Count(true) gives the trigger contacts, Count(false) the solid ones.
    int Count(bool trigger) const {
        int n = 0;
        for (const auto& e : entries) {
            n += e.trigger == trigger ? 1 : 0;
        }
        return n;
    }

protected:
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({true, other.gameObject().name(), glm::vec3(0.0f)});
    }
    void OnCollisionEnter(const Collision& collision) override {
        entries.push_back({false, collision.gameObject.name(), collision.normal});
    }
};

// Builders of the scenes the physics tests step.
inline BoxCollider& MakeBox(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size, const char* layer = "Default") {
    GameObject& object = GameObject::Create(name);
    object.SetLayer(LayerMask::NameToLayer(layer));
    object.transform().SetPosition(position);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    // The size goes on the collider, and the object's scale is left alone.
    box.size = size;
    return box;
}

// A floor whose top is at y = 0.
inline BoxCollider& MakeFloor() {
    // One unit high around y = -0.5, it spans -1 to 0.
    return MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}, "Floor");
}

// A capsule of radius 0.5 and height 2 whose object stands at its bottom.
inline CharacterController& MakeCharacter(const std::string& name, const glm::vec3& feet) {
    GameObject& object = GameObject::Create(name);
    object.SetLayer(LayerMask::NameToLayer("CharacterNormal"));
    object.transform().SetPosition(feet);
    CharacterController& controller = object.AddComponent<CharacterController>();
    // Raised by half the height of 2, the capsule spans 0 to 2 above its object. Radius and height
    // are not set here, so they rest on the controller's defaults.
    controller.center = {0.0f, 1.0f, 0.0f};
    return controller;
}

using PhysicsTest = EngineTest;

}  // namespace gemfall::test
