#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class Image;

// A burst of sparks flying out of an element's centre and fading: the
// interface's own particles, since the world's particle systems are drawn by
// the cameras, under every canvas. The sparks are made once; a burst only
// moves and tints them.
class UISparkBurst final : public Component {
public:
    // The sparks, children of this element; set by the scene.
    std::vector<ObjectRef<Image>> sparks;
    // Seconds a burst lasts.
    float lifetime = 0.8f;
    // Canvas units a second at the start (the fastest spark).
    float speed = 240.0f;
    // Canvas units a second per second, downwards.
    float gravity = 480.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UISparkBurst>(*this);
    }

    // Starts a burst from the beginning.
    void Play();
    // Hides the sparks at once.
    void Stop();
    bool isPlaying() const { return playing_; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Place(float age);

    float age_ = 0.0f;
    bool playing_ = false;
};

}  // namespace gemfall
