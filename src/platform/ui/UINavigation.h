#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/ObjectRef.h"

namespace gemfall {

class Button;
class Canvas;
class GameObject;
class Texture;
class UIGeometry;
class UIHitList;
struct InputState;

// Which keys the interface reads to move and press its focus.
enum class UINavigationMode : std::uint8_t {
    // None: the match, where the keys steer and attack.
    Off,
    // Tab / Shift+Tab, the arrows and the D-pad move the focus; Enter, Space
    // and the controller's A press the focused button.
    Menus,
    // Over a fight: only Tab / Shift+Tab and the D-pad move the focus and only
    // Enter presses, so the arrows, WASD, Space and A stay with the fighter.
    Overlay,
};

// A focus that keys and a controller move between the buttons a pointer could
// reach, with a ring drawn around it while the keys lead.
//
// The candidates are the interactable, active and enabled buttons on which a
// hit test at their rectangle's centre lands on the button or a child of it.
// Whatever covers the rest of the screen (a pop-up's dimming background) so
// keeps the focus among the buttons above it. A key only ever acts on a focus
// the player can see: with no focus, or with the ring hidden by the pointer,
// the first key shows the focus and does nothing else.
class UINavigation {
public:
    // The ring around the focused button, in canvas units: drawn this far
    // outside the button's rectangle, this wide.
    static constexpr float kRingGap = 3.0f;
    static constexpr float kRingWidth = 4.0f;
    static constexpr glm::vec4 kRingColor{1.0f, 0.84f, 0.24f, 1.0f};
    // Spatial moves weigh distance across the direction this much more than
    // along it, so a button in line wins over a nearer one off to the side.
    static constexpr float kAcrossWeight = 2.0f;

    UINavigation();

    void SetMode(UINavigationMode mode) { mode_ = mode; }
    UINavigationMode mode() const { return mode_; }

    // The focused button, or null.
    Button* focused() const;
    // Focuses the object's Button (none, or a null object, clears the focus).
    // The focus waits unshown until the button can be reached, so a pop-up
    // may preselect its main button while it still slides in.
    void SetFocus(GameObject* object);
    void ClearFocus();
    // The ring is in the last layout's draw list: the keys lead and the
    // focused button could be reached.
    bool isRingShown() const { return ringDrawn_; }

    // Interface-system side, in frame order.
    // A pointer went down or the mouse moved over the interface: the ring
    // hides until the next navigation key.
    void HideRing() { keysLead_ = false; }
    bool keysLead() const { return keysLead_; }
    // Moves or presses the focus by this frame's keys, against the last
    // layout's hits (what the player saw).
    void HandleKeys(const InputState& input, const UIHitList& hits);
    // Starts a layout that draws: the root canvas after whose content the
    // ring goes, or null when no ring is to be drawn.
    const Canvas* BeginLayout();
    // The ring, if the focus is reachable among the hits laid out so far.
    void AddRing(UIGeometry& geometry, const UIHitList& hits, const Texture* white,
                 glm::vec2 whiteUv);
    // After a layout: a focus that was reachable and is no longer is dropped.
    void Refresh(const UIHitList& hits);

private:
    enum class Action : std::uint8_t { None, Next, Previous, Up, Down, Left, Right, Press };

    Action ReadAction(const InputState& input) const;
    void CollectCandidates(const UIHitList& hits);
    Button* FirstCandidate(Action action) const;
    Button* NextInOrder(const Button& from, bool forward) const;
    Button* Nearest(const Button& from, glm::vec2 direction) const;

    UINavigationMode mode_ = UINavigationMode::Off;
    ObjectRef<Button> focus_;
    // The focused button has been reachable since it got the focus; until
    // then it is not dropped for being out of reach.
    bool reached_ = false;
    // A navigation key was the player's last use of the interface.
    bool keysLead_ = false;
    // The last layout drew the ring.
    bool ringDrawn_ = false;
    // Scratch of HandleKeys: the candidates in drawing order.
    std::vector<Button*> candidates_;
};

}  // namespace gemfall
