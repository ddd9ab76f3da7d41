/*
 * Lays out and draws the canvases and turns pointers, wheel and keys into events for the
 * components on them. Layout walks the root canvases in sorting order and fills the draw list and
 * the hit list in one pass; DispatchInput later tests input against those hits. Each pointer has a
 * record that carries its hover, press, click and drag targets from one frame to the next, and
 * ProcessPointer drives it through UpdateHover, Press, Move and Release. Events travel by
 * FindHandler, which picks the component, and Send, which calls it. Keys go to the navigation
 * after the pointers are done.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGeometry.h"

namespace gemfall {

UISystem::UISystem() : glyphAtlas_(std::make_shared<GlyphAtlas>()) {}
UISystem::~UISystem() = default;

void UISystem::SetUserScale(float scale) {
    userScale_ = std::clamp(scale, 0.25f, 4.0f);
}

Font& UISystem::GetFont(bool bold) {
    // Each weight is opened on first use and kept in its slot; both are opened with the same glyph
    // atlas.
    auto& font = fonts_[bold ? 1 : 0];
    if (!font) {
        font = Font::Open(bold ? "NanumGothicBold.ttf" : "NanumGothic.ttf", glyphAtlas_);
    }
    return *font;
}

const Texture* UISystem::whiteTexture(glm::vec2& uv) {
    const Texture* texture = nullptr;
    // Set before the lookup, so uv has a defined value even when null is returned.
    uv = glm::vec2(0.0f);
    if (!GetFont(false).GetWhiteTexel(texture, uv)) {
        return nullptr;
    }
    return texture;
}

void UISystem::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be laid out, drawn and hit twice in one walk.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

GameObject* UISystem::selectedObject() const {
    return selected_.Get();
}

void UISystem::SetSelectedObject(GameObject* object) {
    selected_ = ObjectRef<GameObject>(object);
}

void UISystem::SortCanvases() {
    // Insertion sort: stable (equal orders keep the order they were enabled
    // in) and free of the scratch memory std::stable_sort takes.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* moving = canvases_[i];
        std::size_t j = i;
        // The strict comparison is what keeps equal orders in place: in 0, 5, 0 the last entry
        // passes the 5 and stops behind the first 0. A list that is already sorted costs one
        // comparison per canvas.
        while (j > 0 && canvases_[j - 1]->sortingOrder > moving->sortingOrder) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = moving;
    }
}

// A null geometry still places everything and collects the hits, but draws nothing and leaves the
// ring state untouched.
void UISystem::Walk(UIGeometry* geometry) {
    SortCanvases();
    const glm::ivec2 window = Engine::Current().input().windowSize;
    hits_.Clear(glm::vec2(window));
    const float scale = Canvas::ComputeScale(window, userScale_);
    // The canvas rectangle is in canvas units, which the scale maps back to pixels: a 1920 x 1080
    // window at scale 1.5 gives 1280 x 720.
    const UIRect canvasRect{glm::vec2(0.0f), glm::vec2(window) / scale};
    const Canvas* ringCanvas = geometry != nullptr ? navigation_.BeginLayout() : nullptr;
    for (Canvas* canvas : canvases_) {
        const Transform* parent = canvas->transform().parent();
        // A canvas below another one is left to the Visit of its ancestor. Walking it here as well
        // would draw it twice.
        if (parent != nullptr && parent->gameObject().GetComponentInParent<Canvas>() != nullptr) {
            continue;
        }
        canvas->SetScaleFactor(scale);
        canvas->rectTransform().SetStretch();
        Visit(canvas->gameObject(), glm::vec2(0.0f), glm::vec2(scale), canvasRect, scale, false,
              glm::vec4(0.0f), geometry);
        // After the canvas' content, so nothing of it hides the ring; later
        // canvases still draw over it.
        if (canvas == ringCanvas) {
            glm::vec2 uv;
            const Texture* white = whiteTexture(uv);
            navigation_.AddRing(*geometry, hits_, white, uv);
        }
    }
}

// Handles the object's own graphics first and its children after, so children draw over their
// parent and the hits end up in drawing order. The clip is passed by value: narrowing it here
// affects this subtree but not the siblings.
void UISystem::Visit(GameObject& object, glm::vec2 mapOffset, glm::vec2 mapScale,
                     const UIRect& parentRect, float canvasScale, bool clipped, glm::vec4 clip,
                     UIGeometry* geometry) {
    if (!object.activeInHierarchy()) {
        return;
    }
    RectTransform* rt = object.GetComponent<RectTransform>();
    // Without a RectTransform there is no frame to hand down, so the whole subtree is skipped,
    // just as for an inactive object.
    if (rt == nullptr) {
        return;
    }
    rt->SetParentFrame(parentRect, mapOffset, mapScale, canvasScale);
    const int count = object.componentCount();
    UIRect screen;
    bool screenKnown = false;
    for (int i = 0; i < count; ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
        if (graphic == nullptr || graphic->IsDestroyed() || !graphic->isActiveAndEnabled()) {
            continue;
        }
        if (geometry != nullptr) {
            // Set anew for each graphic, because a subtree visited earlier or the focus ring may
            // have left another clip behind.
            geometry->SetClip(clipped, UIGeometry::ToScissor(clip));
            graphic->Populate(*geometry, *rt);
        }
        // A graphic that is no raycast target is drawn but never hit, so pointers reach what lies
        // beneath it.
        if (graphic->raycastTarget) {
            if (!screenKnown) {
                screen = rt->screenRect();
                screenKnown = true;
            }
            hits_.Add(*graphic, screen, clipped, clip);
        }
    }
    // Comes after the object's own graphics, so these keep the inherited clip and only the
    // children get the narrower one.
    if (rt->clipsChildren) {
        const UIRect own = rt->screenRect();
        glm::vec4 mine{own.min, own.max()};
        if (clipped) {
            mine = {glm::max(glm::vec2(mine.x, mine.y), glm::vec2(clip.x, clip.y)),
                    glm::min(glm::vec2(mine.z, mine.w), glm::vec2(clip.z, clip.w))};
        }
        clip = mine;
        clipped = true;
    }
    glm::vec2 childOffset;
    glm::vec2 childScale;
    rt->ChildMap(childOffset, childScale);
    const UIRect own = rt->rect();
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Visit(t.GetChild(i).gameObject(), childOffset, childScale, own, canvasScale, clipped, clip,
              geometry);
    }
}

void UISystem::Layout() {
    drawList_.Clear();
    UIGeometry geometry(drawList_);
    Walk(&geometry);
    geometry.Finish();
    // Against the whole layout: a canvas above may now cover the focus.
    navigation_.Refresh(hits_);
}

// Uses the position the pointer had when last processed. An id with no record in use gives false.
bool UISystem::IsPointerOverUI(int pointerId) const {
    for (const PointerRecord& record : pointers_) {
        if (record.inUse && record.id == pointerId) {
            return hits_.HitTest(record.position) != nullptr;
        }
    }
    return false;
}

// Walks up from the hit object, and the first enabled component that accepts the type wins. Each
// type is looked up separately, so one hit on a button's label can send the press to the button
// and the drag to a scroll view around it.
Component* UISystem::FindHandler(GameObject* start, PointerEventType type) {
    for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        GameObject& object = t->gameObject();
        const int count = object.componentCount();
        for (int i = 0; i < count; ++i) {
            Component& component = object.GetComponentAt(i);
            if (component.IsDestroyed() || !component.isActiveAndEnabled()) {
                continue;
            }
            auto* handler = dynamic_cast<PointerHandler*>(&component);
            if (handler != nullptr && handler->AcceptsPointerEvent(type)) {
                return &component;
            }
        }
    }
    return nullptr;
}

// Null and destroyed targets are ignored, so callers need not check. Unlike FindHandler it does
// not ask whether the target is still enabled, so a component disabled during a press still gets
// its Up.
void UISystem::Send(Component* target, PointerEventType type, const PointerEventData& data) {
    if (target == nullptr || target->IsDestroyed()) {
        return;
    }
    auto* handler = dynamic_cast<PointerHandler*>(target);
    if (handler == nullptr) {
        return;
    }
    switch (type) {
        case PointerEventType::Down:
            handler->OnPointerDown(data);
            break;
        case PointerEventType::Up:
            handler->OnPointerUp(data);
            break;
        case PointerEventType::Click:
            handler->OnPointerClick(data);
            break;
        case PointerEventType::BeginDrag:
            handler->OnBeginDrag(data);
            break;
        case PointerEventType::Drag:
            handler->OnDrag(data);
            break;
        case PointerEventType::EndDrag:
            handler->OnEndDrag(data);
            break;
        case PointerEventType::Enter:
            handler->OnPointerEnter(data);
            break;
        case PointerEventType::Exit:
            handler->OnPointerExit(data);
            break;
        case PointerEventType::Scroll:
            handler->OnScroll(data);
            break;
    }
}

UISystem::PointerRecord* UISystem::Record(int id) {
    PointerRecord* free = nullptr;
    for (PointerRecord& record : pointers_) {
        if (record.inUse && record.id == id) {
            return &record;
        }
        // The first free slot is only remembered, because the id may still turn up in a later one.
        // With all slots taken and no match the result is null, and ProcessPointer ignores that
        // pointer.
        if (!record.inUse && free == nullptr) {
            free = &record;
        }
    }
    if (free != nullptr) {
        *free = PointerRecord{};
        free->id = id;
        free->inUse = true;
    }
    return free;
}

// A snapshot of the record: data made before a press or drag starts does not follow the change,
// which is why Press and Move correct their own copies.
PointerEventData UISystem::MakeData(const PointerRecord& record, glm::vec2 delta) const {
    PointerEventData data;
    data.pointerId = record.id;
    data.position = record.position;
    data.delta = delta;
    data.pressPosition = record.pressPosition;
    data.dragging = record.dragging;
    return data;
}

void UISystem::DispatchInput(const InputState& input) {
    // Hits are tested against the last layout: what the player saw when they
    // pressed.
    for (PointerRecord& record : pointers_) {
        // ProcessPointer sets this again; a record still unseen after the pointers are processed
        // belongs to one that has left.
        record.seen = false;
    }
    bool mouseListed = false;
    for (int i = 0; i < input.pointerCount; ++i) {
        const Pointer& p = input.pointers[static_cast<std::size_t>(i)];
        mouseListed = mouseListed || p.id == Pointer::kMouseId;
        ProcessPointer(p.id, p.position, p.down, p.pressed);
    }
    const bool mouseMoved = input.mousePosition != lastMouse_;
    if (mouseMoved) {
        mouseSeen_ = true;
        lastMouse_ = input.mousePosition;
    }
    // A mouse missing from the pointer list still hovers, so it is processed as not down, which
    // also releases a press its record still holds. Until its position has changed once, no such
    // hover is made up.
    if (!mouseListed && mouseSeen_) {
        ProcessPointer(Pointer::kMouseId, input.mousePosition, false, false);
    }
    // A pointer that left without a release seen (a lost window, a cancelled
    // touch) lets go where it was last.
    for (PointerRecord& record : pointers_) {
        if (!record.inUse || record.seen) {
            continue;
        }
        const PointerEventData data = MakeData(record, glm::vec2(0.0f));
        if (record.down) {
            // The null hit matches no click target, so the press ends with its Up, and an EndDrag
            // if it was dragging, but no click.
            Release(record, nullptr, data);
        }
        UpdateHover(record, nullptr, data);
        record.inUse = false;
    }
    if (input.wheel != 0.0f) {
        PointerEventData data;
        data.pointerId = Pointer::kMouseId;
        data.position = input.mousePosition;
        data.scrollDelta = {0.0f, input.wheel};
        Send(FindHandler(hits_.HitTest(input.mousePosition), PointerEventType::Scroll),
             PointerEventType::Scroll, data);
    }
    // Keys after pointers: a key in the same frame as a pointer leads.
    if (navigation_.keysLead() && PointerUsed(input, mouseMoved)) {
        // A navigation key in this same frame then finds the ring hidden, so it brings the ring
        // back without moving or pressing.
        navigation_.HideRing();
    }
    // A modal screen has no menu to walk: its keys are only its back key, so
    // Enter never presses a button on it (an advertisement's call to action).
    if (navigation_.mode() != UINavigationMode::Off && !IsEditingText() && TopModal() == nullptr) {
        // Skipped while a text field is being edited, so Tab, Enter or the arrows do not move the
        // focus away from under the typing.
        navigation_.HandleKeys(input, hits_);
    }
}

const Canvas* UISystem::TopModal() const {
    const Canvas* modal = nullptr;
    for (const Canvas* canvas : canvases_) {
        const Transform* parent = canvas->transform().parent();
        const bool root =
            parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
        // With equal orders the later canvas in the list wins, which is also the one drawn on top.
        // The modal flag of a nested canvas is not considered.
        if (root && canvas->modal && (modal == nullptr || canvas->sortingOrder >= modal->sortingOrder)) {
            modal = canvas;
        }
    }
    return modal;
}

void UISystem::ApplyModal(InputState& input) {
    const Canvas* modal = TopModal();
    if (modal == nullptr) {
        return;
    }
    if (input.IsPressed(Key::Escape) || input.controllerBackPressed) {
        if (Button* back = modal->backButton.Get()) {
            back->Submit();
        }
    }
    // Taken even when no back key was pressed or the modal has no back button. It comes last
    // because the tests above read the same input.
    input.Take();
}

bool UISystem::PointerUsed(const InputState& input, bool mouseMoved) const {
    for (int i = 0; i < input.pointerCount; ++i) {
        if (input.pointers[static_cast<std::size_t>(i)].pressed) {
            return true;
        }
    }
    // A press counts wherever it lands, a mere move only over the interface, and a pointer that is
    // just held does not count.
    return mouseMoved && hits_.HitTest(input.mousePosition) != nullptr;
}

bool UISystem::IsEditingText() const {
    const GameObject* selected = selected_.Get();
    const InputField* field = selected != nullptr ? selected->GetComponent<InputField>() : nullptr;
    return field != nullptr && field->isFocused();
}

void UISystem::ProcessPointer(int id, glm::vec2 position, bool down, bool pressed) {
    PointerRecord* record = Record(id);
    if (record == nullptr) {
        return;
    }
    record->seen = true;
    // A pointer's first position has nothing to be compared with. Appearing at (400, 300) gives no
    // movement rather than a jump from the origin; going on to (410, 300) gives (10, 0).
    const glm::vec2 delta = record->placed ? position - record->position : glm::vec2(0.0f);
    record->placed = true;
    record->position = position;
    GameObject* hit = hits_.HitTest(position);
    const PointerEventData data = MakeData(*record, delta);
    const bool mouse = id == Pointer::kMouseId;
    // Pressed and released within one frame still makes a press and a release.
    if ((down || pressed) && !record->down) {
        // Hover comes first, so a touch's target also gets its Enter before its Down.
        UpdateHover(*record, hit, data);
        Press(*record, hit, data);
    } else if (mouse || record->down) {
        UpdateHover(*record, hit, data);
    }
    if (record->down && delta != glm::vec2(0.0f)) {
        Move(*record, MakeData(*record, delta));
    }
    // Tests the record, not the state before this call, so a tap within one frame is pressed above
    // and released here.
    if (!down && record->down) {
        Release(*record, hit, MakeData(*record, delta));
        if (!mouse) {
            // A lifted finger hovers over nothing, while the mouse stays where it is.
            UpdateHover(*record, nullptr, data);
        }
    }
}

void UISystem::UpdateHover(PointerRecord& record, GameObject* hit, const PointerEventData& data) {
    Component* now = FindHandler(hit, PointerEventType::Enter);
    Component* before = record.hover.Get();
    // Handlers are compared, not hit objects: moving from a button's label to its background sends
    // nothing if the button handles both.
    if (now == before) {
        return;
    }
    if (before != nullptr) {
        auto* handler = dynamic_cast<PointerHandler*>(before);
        if (handler != nullptr && handler->AcceptsPointerEvent(PointerEventType::Exit)) {
            Send(before, PointerEventType::Exit, data);
        }
    }
    record.hover = ObjectRef<Component>(now);
    Send(now, PointerEventType::Enter, data);
}

void UISystem::Press(PointerRecord& record, GameObject* hit, const PointerEventData& data) {
    record.down = true;
    record.dragging = false;
    record.eligibleForClick = true;
    record.pressPosition = record.position;
    Component* press = FindHandler(hit, PointerEventType::Down);
    Component* click = FindHandler(hit, PointerEventType::Click);
    record.press = ObjectRef<Component>(press);
    record.click = ObjectRef<Component>(click);
    // The three targets are fixed at the press and kept until the release, wherever the pointer
    // goes in between.
    record.drag = ObjectRef<Component>(FindHandler(hit, PointerEventType::BeginDrag));
    GameObject* selected = press != nullptr   ? &press->gameObject()
                           : click != nullptr ? &click->gameObject()
                                              : hit;
    // Selected before Down is sent, so the handler already finds its object selected. A press on
    // empty space has a null hit and clears the selection.
    SetSelectedObject(selected);
    PointerEventData pressData = data;
    pressData.pressPosition = record.pressPosition;
    Send(press, PointerEventType::Down, pressData);
}

void UISystem::Move(PointerRecord& record, const PointerEventData& data) {
    Component* drag = record.drag.Get();
    // The distance is measured from the press position, so slow movement adds up over frames.
    // Without a drag target no drag starts, and the press can still click however far it wandered.
    if (!record.dragging && drag != nullptr &&
        glm::length(record.position - record.pressPosition) >= kDragThreshold) {
        record.dragging = true;
        record.eligibleForClick = false;
        PointerEventData begin = data;
        begin.dragging = true;
        Send(drag, PointerEventType::BeginDrag, begin);
        // Something else drags now (a scroll view under a button): the press
        // ends without a click.
        Component* press = record.press.Get();
        if (press != nullptr && press != drag) {
            Send(press, PointerEventType::Up, begin);
            // Reset so that Release does not send a second Up. A component that takes both press
            // and drag skips this and gets its Up at the release.
            record.press.Reset();
        }
    }
    if (record.dragging) {
        PointerEventData dragData = data;
        dragData.dragging = true;
        Send(record.drag.Get(), PointerEventType::Drag, dragData);
    }
}

void UISystem::Release(PointerRecord& record, GameObject* hit, const PointerEventData& data) {
    record.down = false;
    Send(record.press.Get(), PointerEventType::Up, data);
    Component* click = record.click.Get();
    // The release must lead to the same click handler as the press: sliding from a button's
    // background to its label still clicks, sliding off does not. Since Move ends eligibility when
    // a drag begins, a release never sends both Click and EndDrag.
    if (record.eligibleForClick && click != nullptr &&
        FindHandler(hit, PointerEventType::Click) == click) {
        Send(click, PointerEventType::Click, data);
    }
    if (record.dragging) {
        Send(record.drag.Get(), PointerEventType::EndDrag, data);
    }
    record.dragging = false;
    record.press.Reset();
    record.click.Reset();
    record.drag.Reset();
}

}  // namespace gemfall
