#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/input/InputState.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIHitList.h"
#include "platform/ui/UINavigation.h"

namespace gemfall {

class Button;
class Canvas;
class Component;
class Font;
class GameObject;
class GlyphAtlas;
class Graphic;
class UIGeometry;
struct UIRect;

// The interface toolkit's frame work: pointer events to the top-most element
// under each pointer and the menus' keys to the focused button, then the
// layout of every rect before drawing.
class UISystem {
public:
    // Distance in window pixels a pressed pointer moves before it drags.
    static constexpr float kDragThreshold = 10.0f;

    UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    ~UISystem();

    // Sends each pointer's events (down, up, click, drag, enter, exit, and the
    // mouse wheel) to the elements of the last layout, then moves or presses
    // the focus by the frame's navigation keys.
    void DispatchInput(const InputState& input);
    // After DispatchInput: while the top-most modal root canvas is up, the
    // back key presses its back button and the frame's keys are taken from
    // the game.
    void ApplyModal(InputState& input);
    // Lays out every rect and rebuilds the draw list.
    void Layout();
    const UIDrawList& drawList() const { return drawList_; }

    // The player's interface scale (desktop options: 0.75 to 2).
    void SetUserScale(float scale);
    float userScale() const { return userScale_; }

    // Whether the pointer (a finger's id or Pointer::kMouseId) is over an
    // element that takes pointers, as of this frame's input.
    bool IsPointerOverUI(int pointerId) const;
    // The object that took the last press, or null after a press on nothing;
    // a text field keeps its focus while it is the one.
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* object);

    // Which keys move and press the focus (UINavigationMode); Off, the
    // default, reads none.
    void SetNavigationMode(UINavigationMode mode) { navigation_.SetMode(mode); }
    UINavigationMode navigationMode() const { return navigation_.mode(); }
    // The button the keys move from and press, or null. It loses the focus
    // when it is destroyed, deactivated, disabled, made not interactable or
    // covered at its centre; the next key then focuses a button again.
    Button* focusedButton() const { return navigation_.focused(); }
    // Gives the focus to the object's Button (a pop-up preselecting its main
    // button); an object without one, or null, clears it. It waits unshown
    // until the button can be reached. The ring shows only while the keys
    // lead: after a navigation key, until the pointer is used.
    void SetFocus(GameObject* object) { navigation_.SetFocus(object); }
    void ClearFocus() { navigation_.ClearFocus(); }
    // The focus ring is in the last layout's draw list.
    bool isFocusRingShown() const { return navigation_.isRingShown(); }

    // The interface font, regular or bold, opened on first use.
    Font& GetFont(bool bold);
    // Where untextured geometry samples white: the fonts' atlas, so that
    // panels and text share batches. Null texture without a font.
    const Texture* whiteTexture(glm::vec2& uv);

    // Canvas side.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    // The top-most modal root canvas that is up, or null.
    const Canvas* TopModal() const;
    // What one pointer is doing: its capture and its hover.
    struct PointerRecord {
        int id = 0;
        bool inUse = false;
        bool seen = false;
        // Has a position: movement is measured from it.
        bool placed = false;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        ObjectRef<Component> press;
        ObjectRef<Component> click;
        ObjectRef<Component> drag;
        ObjectRef<Component> hover;
    };

    void Walk(UIGeometry* geometry);
    void Visit(GameObject& object, glm::vec2 mapOffset, glm::vec2 mapScale,
               const UIRect& parentRect, float canvasScale, bool clipped, glm::vec4 clip,
               UIGeometry* geometry);
    void SortCanvases();
    // Whether a pointer went down or the mouse moved over the interface this
    // frame: the player is back on the pointer.
    bool PointerUsed(const InputState& input, bool mouseMoved) const;
    // A text field takes the keys while it is being edited.
    bool IsEditingText() const;
    static Component* FindHandler(GameObject* start, PointerEventType type);
    static void Send(Component* target, PointerEventType type, const PointerEventData& data);

    PointerRecord* Record(int id);
    void ProcessPointer(int id, glm::vec2 position, bool down, bool pressed);
    void UpdateHover(PointerRecord& record, GameObject* hit, const PointerEventData& data);
    void Press(PointerRecord& record, GameObject* hit, const PointerEventData& data);
    void Move(PointerRecord& record, const PointerEventData& data);
    void Release(PointerRecord& record, GameObject* hit, const PointerEventData& data);
    PointerEventData MakeData(const PointerRecord& record, glm::vec2 delta) const;

    UIDrawList drawList_;
    std::vector<Canvas*> canvases_;
    UIHitList hits_;
    UINavigation navigation_;
    std::array<PointerRecord, InputState::kMaxPointers + 1> pointers_{};
    ObjectRef<GameObject> selected_;
    // Both fonts pack into one atlas: regular and bold text batch together.
    std::shared_ptr<GlyphAtlas> glyphAtlas_;
    std::array<std::unique_ptr<Font>, 2> fonts_;
    float userScale_ = 1.0f;
    glm::vec2 lastMouse_{0.0f};
    // The mouse moved at least once: from then on it hovers.
    bool mouseSeen_ = false;
};

}  // namespace gemfall
