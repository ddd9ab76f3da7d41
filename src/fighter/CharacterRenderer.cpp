/*
 * Keeps a list of the mesh renderers below one model, each paired with the material it wore when
 * found, and drives three looks over it: a swapped material, a silhouette colour and a fading
 * flash. The public calls gather the list themselves, so they also work before Start. Flash sets
 * the timer, Update runs it down, and SetFlash writes each step to the renderers still alive.
 */
#include "fighter/CharacterRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace gemfall {

void CharacterRenderer::Start() {
    Collect();
}

void CharacterRenderer::Collect() {
    if (collected_) {
        return;
    }
    collected_ = true;
    matList.clear();
    CollectFrom(gameObject());
}

void CharacterRenderer::CollectFrom(GameObject& node) {
    // This leaves out the node alone. Its children are still walked, so a mesh under a shadow or
    // particle node is collected.
    const bool skipped = node.name() == "Shadow" || node.GetComponent<ParticleSystem>() != nullptr;
    if (!skipped) {
        if (MeshRenderer* renderer = node.GetComponent<MeshRenderer>()) {
            matList.push_back({ObjectRef<MeshRenderer>(renderer), renderer->material()});
        }
    }
    Transform& t = node.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        CollectFrom(t.GetChild(i).gameObject());
    }
}

void CharacterRenderer::SetSilhouette(const glm::vec4& color, bool overAll) {
    Collect();
    for (MaterialInfo& info : matList) {
        if (MeshRenderer* renderer = info.renderer.Get()) {
            renderer->silhouette = color;
            renderer->silhouetteOverAll = overAll;
        }
    }
}

void CharacterRenderer::SetImmortal(const std::shared_ptr<Material>& protection) {
    // May come before Start: the protection begins as the model is shown.
    Collect();
    for (MaterialInfo& info : matList) {
        if (MeshRenderer* renderer = info.renderer.Get()) {
            renderer->SetMaterial(protection ? protection : info.mat);
        }
    }
}

void CharacterRenderer::Flash(const glm::vec4& color, float seconds) {
    Collect();
    if (seconds <= 0.0f) {
        return;
    }
    flashColor_ = color;
    flashTime_ = seconds;
    flashLeft_ = seconds;
    SetFlash(color);
}

void CharacterRenderer::Update() {
    if (flashLeft_ <= 0.0f) {
        return;
    }
    // Scaled time: a hit-stop or the pause holds the flash where it is.
    flashLeft_ = std::max(0.0f, flashLeft_ - Time::deltaTime());
    // flashTime_ is above zero here, since Flash turns away lengths of zero or less. With 0.2
    // seconds set and 0.05 left the strength is 0.25, so an alpha of 0.8 is laid on at 0.2.
    const float strength = flashLeft_ / flashTime_;
    SetFlash({flashColor_.r, flashColor_.g, flashColor_.b, flashColor_.a * strength});
}

void CharacterRenderer::OnDisable() {
    if (flashLeft_ > 0.0f) {
        flashLeft_ = 0.0f;
        SetFlash(glm::vec4(0.0f));
    }
}

void CharacterRenderer::SetFlash(const glm::vec4& flash) {
    for (MaterialInfo& info : matList) {
        if (MeshRenderer* renderer = info.renderer.Get()) {
            renderer->flash = flash;
        }
    }
}

}  // namespace gemfall
