#include "platform/render/SpriteRenderer.h"

namespace gemfall {

// The engine disables a component before freeing it; this covers one freed
// without that, so that the list never keeps a dangling entry.
SpriteRenderer::~SpriteRenderer() {
    list_.Remove(slot_);
}

void SpriteRenderer::OnEnable() {
    list_.Add(*this, slot_);
}

void SpriteRenderer::OnDisable() {
    list_.Remove(slot_);
}

}  // namespace gemfall
