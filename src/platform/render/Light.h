#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/RenderList.h"

namespace gemfall {

// The scene's lighting as the renderer uses it.
struct LightingSettings {
    // Where the light travels, unit length (down and forward by default).
    glm::vec3 direction{0.3f, -0.85f, 0.42f};
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.38f, 0.40f, 0.46f};
};

// The directional light of the scene: it shines along its transform's forward.
// The first enabled one lights the scene; without one, a default sun does.
class Light final : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    // Light that reaches every surface from everywhere.
    glm::vec3 ambientColor{0.38f, 0.40f, 0.46f};

    ~Light() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Light>(*this); }

    static Light* main();
    // The light of `main()`, or the default settings.
    static LightingSettings Current();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline RenderList<Light> list_;
    RenderListSlot slot_;
};

}  // namespace gemfall
