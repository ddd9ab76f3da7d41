/*
 * Moves a key and controller focus between buttons and draws a ring around it, with a layout's hit
 * list deciding what can be reached. HandleKeys reduces a frame's input to one action, then shows
 * the focus, presses it, or rebuilds the candidate list and picks a button from it. During a
 * drawing layout, BeginLayout names the canvas the ring belongs to, AddRing emits it once that
 * canvas has filled the hits, and Refresh then drops a focus that was lost. Two flags link these
 * calls: keysLead_ says whether a ring is wanted, and reached_ keeps a preselected focus from
 * being dropped too early.
 */
#include "platform/ui/UINavigation.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIHitList.h"

namespace gemfall {
namespace {

// Room for a lobby's worth of buttons before the scratch list grows.
constexpr std::size_t kReservedCandidates = 64;
// The ring stays this many pixels wide however small the window.
constexpr float kMinRingPixels = 2.0f;

const RectTransform* RectOf(const Button& button) {
    const RectTransform* rt = button.gameObject().GetComponent<RectTransform>();
    return rt != nullptr && rt->laidOut() ? rt : nullptr;
}

// Needs RectOf(button) to be non-null. IsCandidate checks that first, and Nearest is given only
// buttons that have passed IsCandidate.
glm::vec2 CentreOf(const Button& button) {
    return RectOf(button)->screenRect().center();
}

// A null object gives false, so a hit test that finds nothing never counts as reaching a button.
bool IsSelfOrChildOf(const GameObject* object, const GameObject& ancestor) {
    for (const Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (&t->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// Whether the button can take the focus now: a pointer at its centre would
// reach it, as the hits stand.
bool IsCandidate(const Button& button, const UIHitList& hits) {
    if (!button.interactable || !button.isActiveAndEnabled() || RectOf(button) == nullptr) {
        return false;
    }
    const glm::vec2 centre = CentreOf(button);
    // Only the centre is tested: a button covered at its edge still counts, one covered just at
    // its centre does not.
    return hits.IsOnScreen(centre) && IsSelfOrChildOf(hits.HitTest(centre), button.gameObject());
}

// The button a hit on this object would press: the first active one up from it.
Button* NearestButton(GameObject& object) {
    // Interactable is not looked at here. A button that is not interactable is still returned, and
    // IsCandidate then rejects it, so the hit does not pass on to a button further up.
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        Button* button = t->gameObject().GetComponent<Button>();
        if (button != nullptr && button->isActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

UINavigation::UINavigation() {
    candidates_.reserve(kReservedCandidates);
}

Button* UINavigation::focused() const {
    return focus_.Get();
}

void UINavigation::SetFocus(GameObject* object) {
    Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    // Focusing the same button again keeps reached_. A new focus starts unreached, so Refresh
    // spares it until a hit test has found it once.
    if (button != focus_.Get()) {
        focus_ = ObjectRef<Button>(button);
        reached_ = false;
    }
}

void UINavigation::ClearFocus() {
    focus_.Reset();
}

UINavigation::Action UINavigation::ReadAction(const InputState& input) const {
    // The order of these tests is the priority when several keys go down in one frame: Tab, then
    // up, down, left, right, then a press.
    if (input.IsPressed(Key::Tab)) {
        const bool shift = input.IsHeld(Key::LeftShift) || input.IsHeld(Key::RightShift);
        return shift ? Action::Previous : Action::Next;
    }
    const bool menus = mode_ == UINavigationMode::Menus;
    const auto pressed = [&](Key key, DpadButton pad) {
        return input.IsDpadPressed(pad) || (menus && input.IsPressed(key));
    };
    if (pressed(Key::Up, DpadButton::Up)) {
        return Action::Up;
    }
    if (pressed(Key::Down, DpadButton::Down)) {
        return Action::Down;
    }
    if (pressed(Key::Left, DpadButton::Left)) {
        return Action::Left;
    }
    if (pressed(Key::Right, DpadButton::Right)) {
        return Action::Right;
    }
    if (input.IsPressed(Key::Enter) ||
        (menus && (input.IsPressed(Key::Space) || input.controllerAttackPressed))) {
        return Action::Press;
    }
    return Action::None;
}

void UINavigation::HandleKeys(const InputState& input, const UIHitList& hits) {
    if (mode_ == UINavigationMode::Off) {
        return;
    }
    const Action action = ReadAction(input);
    if (action == Action::None) {
        return;
    }
    Button* current = focus_.Get();
    // Read before keysLead_ is set below; otherwise the first key after the pointer would already
    // move or press a focus the player could not see.
    const bool wasShown = keysLead_;
    keysLead_ = true;
    if (current != nullptr && IsCandidate(*current, hits)) {
        reached_ = true;
        if (!wasShown) {
            // The first key after the pointer shows where the focus is.
            return;
        }
        if (action == Action::Press) {
            current->Submit();
            return;
        }
        // The list holds raw pointers, so it is rebuilt right before it is used and is not read
        // across frames.
        CollectCandidates(hits);
        Button* next = nullptr;
        switch (action) {
            case Action::Next:
            case Action::Previous:
                next = NextInOrder(*current, action == Action::Next);
                break;
            case Action::Up:
                next = Nearest(*current, {0.0f, 1.0f});
                break;
            case Action::Down:
                next = Nearest(*current, {0.0f, -1.0f});
                break;
            case Action::Left:
                next = Nearest(*current, {-1.0f, 0.0f});
                break;
            case Action::Right:
                next = Nearest(*current, {1.0f, 0.0f});
                break;
            case Action::None:
            case Action::Press:
                break;
        }
        // Null means nothing lies that way: the focus stays put. Tab wraps around, the arrows do
        // not.
        if (next != nullptr) {
            focus_ = ObjectRef<Button>(next);
        }
        return;
    }
    // Nothing focused that the player could reach: this key only places the focus.
    CollectCandidates(hits);
    // With no candidates this stores null, and the next key tries again.
    focus_ = ObjectRef<Button>(FirstCandidate(action));
    reached_ = true;
}

void UINavigation::CollectCandidates(const UIHitList& hits) {
    candidates_.clear();
    for (int i = 0; i < hits.size(); ++i) {
        Graphic* graphic = hits.GraphicAt(i);
        Button* button = graphic != nullptr ? NearestButton(graphic->gameObject()) : nullptr;
        // A button with several graphics, such as a background and a label, turns up more than
        // once. Its first graphic fixes its place in the order.
        if (button == nullptr ||
            std::find(candidates_.begin(), candidates_.end(), button) != candidates_.end()) {
            continue;
        }
        if (IsCandidate(*button, hits)) {
            candidates_.push_back(button);
        }
    }
}

Button* UINavigation::FirstCandidate(Action action) const {
    if (candidates_.empty()) {
        return nullptr;
    }
    if (action == Action::Next) {
        return candidates_.front();
    }
    if (action == Action::Previous) {
        return candidates_.back();
    }
    // The one whose top-left corner is nearest the screen's, walking along
    // the edges: the reading start of the screen.
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : candidates_) {
        const UIRect rect = RectOf(*button)->screenRect();
        // Y grows upwards, so the distance along the edges is x plus screen height minus top; the
        // height is the same for all and is left out. Left 100 with top 700 scores -600 and beats
        // left 20 with top 500, which scores -480.
        const float score = rect.min.x - rect.max().y;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    return best;
}

Button* UINavigation::NextInOrder(const Button& from, bool forward) const {
    if (candidates_.empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::ptrdiff_t>(candidates_.size());
    const auto found = std::find(candidates_.begin(), candidates_.end(), &from);
    if (found == candidates_.end()) {
        return forward ? candidates_.front() : candidates_.back();
    }
    const std::ptrdiff_t at = found - candidates_.begin();
    // Going back adds count - 1 instead of subtracting 1, so the left side of % is never negative.
    // With four buttons, back from 0 gives 3 % 4 = 3 and forward from 3 gives 4 % 4 = 0.
    const std::ptrdiff_t next = (at + (forward ? 1 : count - 1)) % count;
    return candidates_[static_cast<std::size_t>(next)];
}

Button* UINavigation::Nearest(const Button& from, glm::vec2 direction) const {
    // Centres less than this far ahead count as level with the focus.
    constexpr float kMinAhead = 0.5f;
    const glm::vec2 origin = CentreOf(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : candidates_) {
        if (button == &from) {
            continue;
        }
        const glm::vec2 offset = CentreOf(*button) - origin;
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along < kMinAhead) {
            continue;
        }
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Moving right, a button at offset (200, 0) scores 200, while one at (120, 60) scores 120
        // + 2 * 60 = 240, so the one in line wins.
        const float score = along + kAcrossWeight * across;
        // Ties go to the first in drawing order.
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    return best;
}

const Canvas* UINavigation::BeginLayout() {
    // Cleared before the early returns, so a layout that draws no ring also reports none. Only
    // AddRing sets it again.
    ringDrawn_ = false;
    if (mode_ == UINavigationMode::Off || !keysLead_) {
        return nullptr;
    }
    const Button* button = focus_.Get();
    if (button == nullptr || !button->interactable || !button->isActiveAndEnabled()) {
        return nullptr;
    }
    // The root canvas: the interface draws a canvas under another with it.
    const Canvas* root = nullptr;
    // The walk does not stop at the first canvas: each one found replaces the last, which leaves
    // the outermost.
    for (const Transform* t = &button->transform(); t != nullptr; t = t->parent()) {
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

void UINavigation::AddRing(UIGeometry& geometry, const UIHitList& hits, const Texture* white,
                           glm::vec2 whiteUv) {
    const Button* button = focus_.Get();
    // Canvases drawn later are not in the hits yet. One of them may still cover the button; the
    // ring then lies beneath it and Refresh settles the focus.
    if (button == nullptr || !IsCandidate(*button, hits)) {
        return;
    }
    const RectTransform& rt = *RectOf(*button);
    // The ring shares the clipping of the button (a scroll view's viewport).
    bool clipped = false;
    glm::vec4 clip{0.0f};
    // Starts at the parent because a button's own clipsChildren cuts its children, not the ring
    // around it.
    for (const Transform* t = button->transform().parent(); t != nullptr; t = t->parent()) {
        const RectTransform* parent = t->gameObject().GetComponent<RectTransform>();
        if (parent == nullptr || !parent->clipsChildren) {
            continue;
        }
        const UIRect own = parent->screenRect();
        const glm::vec4 mine{own.min, own.max()};
        // Nested clips intersect, with min in x, y and max in z, w: 0 to 300 inside 100 to 500
        // leaves 100 to 300.
        clip = clipped ? glm::vec4{glm::max(glm::vec2(mine.x, mine.y), glm::vec2(clip.x, clip.y)),
                                   glm::min(glm::vec2(mine.z, mine.w), glm::vec2(clip.z, clip.w))}
                       : mine;
        clipped = true;
    }
    const float unit = rt.canvasScale();
    const float gap = kRingGap * unit;
    float corner = 0.0f;
    if (const auto* image = dynamic_cast<const Image*>(button->targetGraphic.Get())) {
        const glm::vec2 scale = glm::abs(rt.screenScale());
        corner = image->cornerRadius * std::min(scale.x, scale.y);
    }
    const UIRect rect = rt.screenRect();
    geometry.SetClip(clipped, UIGeometry::ToScissor(clip));
    geometry.Begin(white, UIMaterial::Default);
    // The gap is added to the radius too, so the ring runs parallel to the button's corner: radius
    // 10 with a gap of 6 gives 16. Without an Image the corner is 0 and the ring is rounded by the
    // gap alone.
    geometry.AddRoundedOutline(rect.min - gap, rect.max() + gap, corner + gap,
                               std::max(kRingWidth * unit, kMinRingPixels), whiteUv, kRingColor);
    ringDrawn_ = true;
}

void UINavigation::Refresh(const UIHitList& hits) {
    Button* button = focus_.Get();
    // In Off mode the focus is left alone, even if its button is out of reach by now.
    if (mode_ == UINavigationMode::Off || button == nullptr) {
        return;
    }
    if (IsCandidate(*button, hits)) {
        reached_ = true;
    } else if (reached_) {
        focus_.Reset();
    }
}

}  // namespace gemfall
