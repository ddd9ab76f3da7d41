/*
 * Keeps the renderer in list_ while enabled; slot_ serves to remove it.
 */
#include "platform/SpriteRenderer.h"

namespace gemfall {

void SpriteRenderer::OnEnable() {
    list_.Add(*this, slot_);
}

void SpriteRenderer::OnDisable() {
    list_.Remove(slot_);
}

}  // namespace gemfall
