/*
 * Packs glyph bitmaps into square texture pages, left to right along shelves that stack up from
 * row 0. Allocate only reserves the room and writes no pixels; AddPage opens a page and resets the
 * shelf, and only the last page takes new glyphs.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace gemfall {
namespace {

// Space between packed glyphs, so linear filtering never bleeds a neighbour in.
constexpr int kPadding = 1;

}  // namespace

bool GlyphAtlas::Allocate(glm::ivec2 size, Texture*& page, glm::ivec2& corner) {
    if (size.x + kPadding > kPageSize || size.y + kPadding > kPageSize) {
        Log::Warning("A glyph of ", size.x, "x", size.y, " pixels does not fit the atlas");
        return false;
    }
    if (!pages_.empty() && cursor_.x + size.x + kPadding > kPageSize) {
        cursor_ = {0, cursor_.y + shelfHeight_ + kPadding};
        shelfHeight_ = 0;
    }
    if (pages_.empty() || cursor_.y + size.y + kPadding > kPageSize) {
        AddPage();
    }
    page = pages_.back().get();
    corner = cursor_ + glm::ivec2(kPadding);
    // The cursor stops before the gap: past the white patch it is at 4, a glyph 10 pixels wide
    // takes columns 5 to 14, and the next one starts at 16.
    cursor_.x += size.x + kPadding;
    shelfHeight_ = std::max(shelfHeight_, size.y);
    return true;
}

const Texture& GlyphAtlas::GetWhiteTexel(glm::vec2& uv) {
    if (pages_.empty()) {
        AddPage();
    }
    // 2/1024 is the border of texels 1 and 2, both white.
    uv = glm::vec2(0.5f * static_cast<float>(kWhiteSize) / static_cast<float>(kPageSize));
    return *pages_.front();
}

void GlyphAtlas::AddPage() {
    auto page = std::make_unique<Texture>(kPageSize, kPageSize);
    page->linearFilter = true;
    cursor_ = {0, 0};
    shelfHeight_ = 0;
    if (pages_.empty()) {
        for (int y = 0; y < kWhiteSize; ++y) {
            std::uint8_t* row = page->pixels() + static_cast<std::size_t>(y) * kPageSize * 4;
            std::fill(row, row + kWhiteSize * 4, std::uint8_t{255});
        }
        cursor_.x = kWhiteSize;
        shelfHeight_ = kWhiteSize;
    }
    pages_.push_back(std::move(page));
}

}  // namespace gemfall
