#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/GlyphAtlas.h"

namespace gemfall {

// One rasterised glyph at one pixel size.
struct Glyph {
    float advance = 0.0f;
    // Top-left corner of the bitmap from the pen on the baseline, pixels,
    // x right and y down.
    glm::ivec2 offset{0};
    glm::ivec2 size{0};
    // Top-left and bottom-right in the page (v grows down).
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    // Null for glyphs with nothing to draw (spaces).
    const Texture* texture = nullptr;
};

// A typeface (SDL2_ttf) drawing into a glyph atlas, its own or one shared
// with other fonts. Glyphs are rasterised when a text first needs them, at
// the pixel size it asks for, and packed into the atlas' pages; a full page
// makes a new one. A font whose file could not be opened draws nothing.
class Font {
public:
    struct Metrics {
        int ascent = 0;
        // Negative: below the baseline.
        int descent = 0;
        int lineSkip = 0;
    };

    static constexpr int kPageSize = GlyphAtlas::kPageSize;
    static constexpr int kMaxPixelSize = 512;

    // Looks for `fileName` in assets/fonts/ (source tree, then install prefix),
    // then in the system's Nanum fonts. Logs one error when none opens. Without
    // an atlas the font makes its own.
    static std::unique_ptr<Font> Open(std::string_view fileName,
                                      std::shared_ptr<GlyphAtlas> atlas = nullptr);
    // `path` empty or unreadable gives a font that draws nothing.
    explicit Font(std::string path, std::shared_ptr<GlyphAtlas> atlas = nullptr);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    bool valid() const { return valid_; }
    const std::string& path() const { return path_; }

    // The glyph of a code point at a pixel size, rasterised on first use; null
    // when the font is not valid. A found glyph costs a hash lookup, no
    // allocation; the pointer stays valid as long as the font.
    const Glyph* GetGlyph(char32_t codePoint, int pixelSize);
    // Null when the font is not valid.
    const Metrics* GetMetrics(int pixelSize);

    // The atlas' white patch: untextured interface geometry samples it, so
    // that it batches with text. False when the font is not valid.
    bool GetWhiteTexel(const Texture*& texture, glm::vec2& uv);

    // Glyphs rasterised so far, and the atlas pages holding them.
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    int pageCount() const { return atlas_->pageCount(); }
    const Texture& page(int index) const { return atlas_->page(index); }

private:
    struct SizeFace {
        // The library's font at this size; null if it failed to open.
        void* face = nullptr;
        Metrics metrics;
    };
    bool ReadFile();
    // The library's font at a size, reading from fileData_; null on failure.
    void* OpenSize(int pixelSize);
    SizeFace* FaceFor(int pixelSize);
    Glyph Rasterise(char32_t codePoint, int pixelSize, SizeFace& face);

    std::string path_;
    bool valid_ = false;
    std::vector<std::uint8_t> fileData_;
    std::unordered_map<int, SizeFace> faces_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::shared_ptr<GlyphAtlas> atlas_;
};

}  // namespace gemfall
