/*
 * Shows a character model from the scene's pool on a private stage and draws it, through a camera
 * of its own, into a texture worn by the element's Image. ShowCharacter drives the path: it gives
 * back the old model, builds the stage if there is none, hangs the new model under the turning
 * node, then has Frame place the camera and FitTexture size the texture. Update spins the node,
 * and LateUpdate refits the texture while a model is up. The stage follows the view's enabled
 * state and is destroyed with it.
 */
#include "ui/widgets/UIModelView.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <limits>

#include "core/SceneObjectPool.h"
#include "fighter/CharacterAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"

namespace gemfall {
namespace {

// Far below every arena, the town and the lobby's stand, and out of reach of
// their cameras' far planes; views stand this far apart from each other.
constexpr glm::vec3 kStageOrigin{0.0f, -20000.0f, 0.0f};
constexpr float kStageSpacing = 100.0f;
constexpr float kFieldOfView = 30.0f;
// Room around the model, as a share of its size.
constexpr float kMargin = 1.12f;
// Texture sides in pixels.
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 1024;

// Starts inverted, min at the largest float and max at the lowest, so the first corner folded in
// replaces both. Until then min.x lies above max.x and empty() holds.
struct Extent {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
};

// The world box around the meshes under `node`.
void Measure(const Transform& node, Extent& extent) {
    if (const MeshRenderer* renderer = node.gameObject().GetComponent<MeshRenderer>();
        renderer != nullptr && renderer->mesh() != nullptr) {
        const Bounds& bounds = renderer->mesh()->bounds();
        const glm::mat4 model = node.localToWorldMatrix();
        // The three bits of `corner` pick max or min on x, y and z: corner 5 (binary 101) is
        // max.x, min.y, max.z. All eight are transformed because under a rotation any of them can
        // become a world extreme.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? bounds.max.x : bounds.min.x,
                                  (corner & 2) ? bounds.max.y : bounds.min.y,
                                  (corner & 4) ? bounds.max.z : bounds.min.z);
            const glm::vec3 world(model * glm::vec4(local, 1.0f));
            extent.min = glm::min(extent.min, world);
            extent.max = glm::max(extent.max, world);
        }
    }
    for (int i = 0; i < node.childCount(); ++i) {
        Measure(node.GetChild(i), extent);
    }
}

}  // namespace

UIModelView::~UIModelView() = default;

std::unique_ptr<Component> UIModelView::Clone() const {
    // A copy builds a stage of its own when it first shows a model.
    auto copy = std::make_unique<UIModelView>();
    // Only the settings are copied. The references to stage and model stay empty, so the copy
    // cannot give the original's model back to the pool or destroy its stage.
    copy->degreesPerSecond = degreesPerSecond;
    copy->pitch = pitch;
    return copy;
}

void UIModelView::Awake() {
    // Slots count up and are not reused: slot 2 puts its stage at x = 200.
    slot_ = nextSlot++;
}

Camera* UIModelView::camera() const {
    return camera_.Get();
}

void UIModelView::BuildStage() {
    if (stage_.Get() != nullptr) {
        return;
    }
    GameObject& stage = GameObject::Create("ModelViewStage");
    stage.transform().SetPosition(kStageOrigin +
                                  glm::vec3(kStageSpacing * static_cast<float>(slot_), 0.0f, 0.0f));
    // The model hangs under this node and the camera beside it, so Update can turn the model
    // without moving the camera or disturbing the model's own half turn.
    GameObject& turn = GameObject::Create("Turn", &stage.transform());
    GameObject& eye = GameObject::Create("ModelViewCamera", &stage.transform());
    Camera& view = eye.AddComponent<Camera>();
    view.fieldOfView = kFieldOfView;
    view.clearFlags = CameraClear::Color;
    // Transparent: the pop-up shows around the model.
    view.clearColor = glm::vec4(0.0f);
    const int layer = LayerMask::NameToLayer("UI");
    // The camera draws the UI layer alone, so ShowCharacter has to pass each model through
    // MoveToUILayer.
    view.cullingMask = LayerMask::Bit(layer);
    UIConfig::MoveToUILayer(stage);
    stage_ = ObjectRef<GameObject>(&stage);
    turn_ = ObjectRef<GameObject>(&turn);
    camera_ = ObjectRef<Camera>(&view);
    // A model may be asked for while the view is disabled; the stage then starts inactive and
    // OnEnable wakes it.
    stage.SetActive(isActiveAndEnabled());
}

bool UIModelView::ShowCharacter(int characterNo) {
    // The fighter already on show keeps its turn angle. If its model has been destroyed meanwhile,
    // Get() is null and a new one is fetched.
    if (characterNo == shownNo_ && model_.Get() != nullptr) {
        return true;
    }
    // The old model goes back before the new one is looked up, so after a failure the view holds
    // no model and shownNo_ is 0.
    Clear();
    const UIConfig* config = UIConfig::Registered();
    const GameObject* source =
        config != nullptr ? config->GetCharacterTemplate(characterNo) : nullptr;
    SceneObjectPool* pool = SceneObjectPool::instance();
    if (source == nullptr || pool == nullptr) {
        Log::Warning("The interface has no model to show fighter ", characterNo);
        return false;
    }
    BuildStage();
    GameObject& model = pool->GetItem(*source);
    Transform& t = model.transform();
    t.SetParent(&turn_.Get()->transform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    // Models face +z; the camera looks along +z at them.
    t.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    t.SetLocalScale(glm::vec3(1.0f));
    model.SetActive(true);
    if (auto* clips = model.GetComponent<CharacterAnimation>()) {
        clips->Play(CharacterAnimType::stand, 1.0f);
    }
    UIConfig::MoveToUILayer(model);
    model_ = ObjectRef<GameObject>(&model);
    shownNo_ = characterNo;
    // The turn returns to zero before Frame measures, so the framing does not depend on the angle
    // the last model had reached.
    turned_ = 0.0f;
    turn_.Get()->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    // Needed besides FitTexture, which returns early when the texture already has the right size,
    // while a new model has bounds of its own.
    Frame();
    FitTexture();
    return true;
}

void UIModelView::Clear() {
    // At the scene's end the pool may be gone before this view: the model
    // goes with the scene then.
    if (GameObject* shown = model_.Get(); shown != nullptr && SceneObjectPool::IsInstance()) {
        SceneObjectPool::instance()->ReturnItem(*shown);
    }
    model_ = {};
    shownNo_ = 0;
}

void UIModelView::Frame() {
    Camera* view = camera_.Get();
    GameObject* model = model_.Get();
    if (view == nullptr || model == nullptr) {
        return;
    }
    Extent extent;
    Measure(model->transform(), extent);
    const glm::vec3 floor = turn_.Get()->transform().position();
    // With no mesh to measure, a box 2 units high and without width, standing on the turning node,
    // keeps the distance finite.
    if (extent.empty()) {
        extent.min = floor;
        extent.max = floor + glm::vec3(0.0f, 2.0f, 0.0f);
    }
    // It turns: any side may face the camera, so the widest is what fits.
    const glm::vec3 size = extent.max - extent.min;
    const float across = std::max(size.x, size.z);
    // Example with a size of 1 x 2 x 1, an aspect of 1 and a 30 degree field: halfTan is 0.268,
    // fitHeight 4.18, fitWidth 2.09, and the distance 4.18 + 0.5 = 4.68. The added half width
    // keeps the model's near side from coming closer than the fitting distance.
    const float halfTan = std::tan(glm::radians(view->fieldOfView) * 0.5f);
    const float fitHeight = size.y * 0.5f * kMargin / halfTan;
    const float fitWidth = across * 0.5f * kMargin / (halfTan * view->aspect());
    const float distance = std::max(fitHeight, fitWidth) + across * 0.5f;
    const glm::vec3 centre((extent.min + extent.max) * 0.5f);
    const float down = glm::radians(pitch);
    Transform& eye = view->transform();
    // The eye sits above the centre and back along -z: at 8 degrees and a distance of 4.68 that is
    // 0.65 up and 4.63 back. The same pitch then aims it at the centre.
    eye.SetPosition(centre - glm::vec3(0.0f, -std::sin(down), std::cos(down)) * distance);
    eye.SetEulerAngles({pitch, 0.0f, 0.0f});
    // A wide model can make the difference zero or negative, which a perspective projection cannot
    // use, hence the floor of 0.05.
    view->nearClipPlane = std::max(0.05f, distance - across * 2.0f);
    view->farClipPlane = distance + across * 2.0f + 1.0f;
}

void UIModelView::FitTexture() {
    Image* image = gameObject().GetComponent<Image>();
    const RectTransform* rect = image != nullptr ? image->rectTransform() : nullptr;
    Camera* view = camera_.Get();
    if (rect == nullptr || view == nullptr) {
        return;
    }
    const glm::vec2 pixels = rect->screenRect().size;
    // Rounds to whole pixels within the limits: 0 becomes 16 and 1500 becomes 1024.
    const auto side = [](float length) {
        return std::clamp(static_cast<int>(std::lround(length)), kSmallestSide, kLargestSide);
    };
    const int width = side(pixels.x);
    const int height = side(pixels.y);
    // LateUpdate comes here each frame, so a texture is made only when the size in pixels changes.
    if (texture_ != nullptr && texture_->width() == width && texture_->height() == height) {
        return;
    }
    texture_ = std::make_shared<Texture>(width, height, Texture::CameraTarget{});
    view->targetTexture = texture_;
    image->sprite = Sprite{texture_};
    // Frame's width fit uses the camera's aspect, so it is done again with the new target in
    // place.
    Frame();
}

void UIModelView::OnEnable() {
    if (GameObject* stage = stage_.Get()) {
        stage->SetActive(true);
    }
}

void UIModelView::OnDisable() {
    if (GameObject* stage = stage_.Get()) {
        stage->SetActive(false);
    }
}

void UIModelView::OnDestroy() {
    // The model goes back to the pool first, because it is parented below the stage that is
    // destroyed next.
    Clear();
    if (GameObject* stage = stage_.Get()) {
        Object::Destroy(*stage);
    }
}

void UIModelView::Update() {
    if (GameObject* turn = turn_.Get(); turn != nullptr && degreesPerSecond != 0.0f) {
        // Wrapping keeps the angle small, so it loses no float precision over time: 359.9 plus a
        // step of 0.4 goes on from 0.3.
        turned_ = std::fmod(turned_ + degreesPerSecond * Time::deltaTime(), 360.0f);
        turn->transform().SetLocalEulerAngles({0.0f, turned_, 0.0f});
    }
}

void UIModelView::LateUpdate() {
    // The layout of this frame is done: the element's size on screen is known.
    if (model_.Get() != nullptr) {
        FitTexture();
    }
}

}  // namespace gemfall
