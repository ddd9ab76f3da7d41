#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Window.h"

namespace gemfall::test {

// Stands where the window's event pump stands in the frame: what a test
// queues is written into the input state after the frame cleared its
// one-frame flags, as real events would be. Draws and shows nothing.
class ScriptedInputWindow final : public Window {
public:
    void PollEvents(InputState& input, Engine& /*engine*/) override {
        for (auto& write : pending) {
            write(input);
        }
        pending.clear();
    }
    void Present() override {}
    glm::ivec2 size() const override { return {1280, 720}; }
    void SetTextInputActive(bool active, glm::ivec2 /*caret*/) override {
        textInputActive = active;
        ++textInputRequests;
    }

    // A pointer pressed, moved or lifted at window point `p` on the next
    // frame; the mouse (kMouseId) also moves there.
    void QueueDown(glm::vec2 p, int id = Pointer::kMouseId) {
        QueuePointer(&InputState::PointerDown, p, id);
    }
    void QueueMove(glm::vec2 p, int id = Pointer::kMouseId) {
        QueuePointer(&InputState::PointerMove, p, id);
    }
    void QueueUp(glm::vec2 p, int id = Pointer::kMouseId) {
        QueuePointer(&InputState::PointerUp, p, id);
    }

    std::vector<std::function<void(InputState&)>> pending;
    bool textInputActive = false;
    int textInputRequests = 0;

private:
    void QueuePointer(void (InputState::*event)(int, glm::vec2), glm::vec2 p, int id) {
        pending.push_back([=](InputState& in) {
            if (id == Pointer::kMouseId) {
                in.mousePosition = p;
            }
            (in.*event)(id, p);
        });
    }
};

// A headless engine (fixed step, fixed seed, no renderer, no audio) whose
// input comes from the test, with helpers to build interface trees.
class UITest : public ::testing::Test {
protected:
    UITest() : window_(new ScriptedInputWindow), engine_(MakeOptions(window_)) {}

    static EngineOptions MakeOptions(ScriptedInputWindow* window) {
        EngineOptions options;
        options.seed = 12345;
        options.window.reset(window);
        return options;
    }

    Engine& engine() { return engine_; }
    ScriptedInputWindow& window() { return *window_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_.RunFrame();
        }
    }
    // Queues an input write for the next frame.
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
    void Tap(glm::vec2 p, int id = Pointer::kMouseId) {
        Down(p, id);
        Up(p, id);
    }
    // A key pressed in one frame and let go in the next.
    void PressKey(Key key) {
        Queue([=](InputState& in) { in.SetKey(key, true); });
        Step();
        Queue([=](InputState& in) { in.SetKey(key, false); });
        Step();
    }
    void Type(std::string text) {
        Queue([=](InputState& in) { in.typedText = text; });
        Step();
    }
    void Compose(std::string text) {
        Queue([=](InputState& in) { in.composition = text; });
        Step();
    }
    void SetWindowSize(glm::ivec2 size) { engine_.input().windowSize = size; }

    Canvas& MakeCanvas(int sortingOrder = 0, std::string name = "Canvas") {
        GameObject& object = GameObject::Create(std::move(name));
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    // An element of a fixed size whose anchors and pivot sit at `anchor`.
    static RectTransform& MakeRect(Component& parent, glm::vec2 anchor, glm::vec2 position,
                                   glm::vec2 size, std::string name = "Element") {
        GameObject& object = GameObject::Create(std::move(name), &parent.transform());
        auto& rt = object.AddComponent<RectTransform>();
        rt.SetAnchors(anchor);
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }
    static Image& MakeImage(Component& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            std::string name = "Image") {
        RectTransform& rt = MakeRect(parent, anchor, position, size, std::move(name));
        return rt.gameObject().AddComponent<Image>();
    }

private:
    ScriptedInputWindow* window_;
    Engine engine_;
};

}  // namespace gemfall::test
