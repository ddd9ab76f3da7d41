#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Camera;
class GameObject;
class Image;
class Texture;

// A fighter's model turning on its stand inside the interface. The model
// stands far from every arena with a camera of its own that draws it into a
// texture; the element's Image shows that texture, so the model sits in the
// pop-up's layout and under whatever the interface draws over it. Works
// headless too (nothing is drawn, the stand still turns).
class UIModelView final : public Component {
public:
    // Degrees a second the model turns; 0 holds it still, facing the viewer.
    float degreesPerSecond = 24.0f;
    // Degrees the camera looks down on the model.
    float pitch = 8.0f;

    ~UIModelView() override;
    std::unique_ptr<Component> Clone() const override;

    // Shows fighter `characterNo`'s model; false, showing nothing, when the
    // interface has no model for that fighter.
    bool ShowCharacter(int characterNo);
    // Puts the model back in the scene's pool.
    void Clear();
    int shownCharacter() const { return shownNo_; }
    // The camera drawing the model (null before the first ShowCharacter).
    Camera* camera() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void BuildStage();
    // Looks at the model's bounds, whole and with a margin.
    void Frame();
    // A texture as large as the element on screen.
    void FitTexture();

    ObjectRef<GameObject> stage_;
    ObjectRef<GameObject> turn_;
    ObjectRef<GameObject> model_;
    ObjectRef<Camera> camera_;
    std::shared_ptr<Texture> texture_;
    int shownNo_ = 0;
    float turned_ = 0.0f;
    // Each view stands apart from the others, far from any arena.
    int slot_ = 0;
    static inline int nextSlot = 0;
};

}  // namespace gemfall
