#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace gemfall {

// The pages every font of the interface packs its glyphs into, with a white
// patch in the first page's corner: panels, regular and bold text sample the
// same picture, so that the interface draws them in one batch until a page
// is full.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    // Room for a bitmap of `size` pixels: its page and top-left corner; false
    // when it can never fit a page.
    bool Allocate(glm::ivec2 size, Texture*& page, glm::ivec2& corner);
    // The middle of the white patch, where filtering only ever sees white.
    const Texture& GetWhiteTexel(glm::vec2& uv);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const Texture& page(int index) const { return *pages_[static_cast<std::size_t>(index)]; }

private:
    // Side of the white patch.
    static constexpr int kWhiteSize = 4;
    void AddPage();

    std::vector<std::unique_ptr<Texture>> pages_;
    // Shelf packing of the last page.
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
};

}  // namespace gemfall
