/*
 * Supplies small components for engine tests: Recorder logs the hooks it receives, Plain carries a
 * value, and Linker holds references to objects. Recorders given the same journal append to one
 * list, so a test can check the order of hooks across several objects. Clones come from the copy
 * constructor, after which Linker passes its references through the clone map.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace gemfall::test {

// Writes "label.Hook" into a shared journal for every hook it receives.
class Recorder : public Component {
public:
    // Keeps a pointer, so the journal must outlive the component, including the OnDisable and
    // OnDestroy of a shutdown.
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(&journal), label_(std::move(label)) {}

    // The clone writes to the same journal under the same label until SetLabel, and takes the
    // update count over.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Recorder>(*this); }

    const std::string& label() const { return label_; }
    void SetLabel(std::string label) { label_ = std::move(label); }
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }

    std::vector<std::string>* journal_;
    std::string label_;
};

// A component with no behaviour, and one holding a reference into its tree.
class Plain : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Plain>(*this); }
    int value = 0;
};

class Linker : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Linker>(*this); }
    ObjectRef<GameObject> inside;
    ObjectRef<GameObject> outside;

protected:
    // The copied references still name the original's targets until this hook runs; both go
    // through the map, which decides what each becomes.
    void OnCloned(const CloneMap& map) override {
        inside = map.Remap(inside);
        outside = map.Remap(outside);
    }
};

}  // namespace gemfall::test
