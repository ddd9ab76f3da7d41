#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace gemfall {

class Font;
class Texture;
struct Glyph;

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextOverflow : std::uint8_t { Clip, Overflow };

// A UTF-8 string drawn in its rectangle with the interface font (NanumGothic,
// regular or bold). The font size is in canvas units; glyphs are rasterised at
// the canvas' pixel scale so they stay crisp. The layout is kept until the
// text, a setting, the pixel scale or the rectangle's size changes.
class Text : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    // Wraps at spaces; Hangul and CJK may also break between characters, and a
    // word longer than the line breaks where it must.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    // Multiplies the font's line distance.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    TextOverflow overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    // Shifts the glyphs left by this many canvas units (text fields scroll
    // their text with it to keep the caret in view).
    void SetHorizontalOffset(float offset) { horizontalOffset_ = offset; }
    float horizontalOffset() const { return horizontalOffset_; }

    // Size the text needs, unwrapped width and height of its lines, in canvas units.
    float preferredWidth();
    float preferredHeight();
    int lineCount();
    // Code points of the text (invalid bytes count one each).
    int characterCount();
    // Pen position before the code point `index` (the end at characterCount),
    // canvas units from the rectangle's left, the horizontal offset not applied.
    float GetCharacterX(int index);
    // The caret before code point `index`, in window pixels, offset applied.
    UIRect GetCaretScreenRect(int index);
    // Glyph quads of the last layout (for tests and measurements).
    int glyphQuadCount();
    // Rasterises now, at the size this text draws at, the glyphs of its text
    // and of `characters`, so that showing them later (a name, a number)
    // makes none. For screens to call while they load; works on inactive
    // texts, at the interface scale of the window.
    void PrepareGlyphs(std::string_view characters);

    void Populate(UIGeometry& geometry, const RectTransform& rect) override;

private:
    struct PlacedGlyph {
        // Top-left corner and size in pixels, from the rectangle's top-left, y down.
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        const Texture* texture = nullptr;
    };
    struct Line {
        int first = 0;
        int end = 0;
    };

    void MarkDirty() { dirty_ = true; }
    // Lays out again when something it depends on changed.
    void EnsureLayout();
    void Relayout(Font& font, int pixelSize, glm::vec2 rectPixels);
    float GlyphAdvance(Font& font, char32_t cp, int pixelSize);

    std::string text_;
    float fontSize_ = 24.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool bold_ = false;
    float horizontalOffset_ = 0.0f;

    // Layout cache.
    bool dirty_ = true;
    int laidPixelSize_ = 0;
    glm::vec2 laidRect_{-1.0f};
    float laidScale_ = 1.0f;
    float naturalWidth_ = 0.0f;
    float blockHeight_ = 0.0f;
    float lineHeight_ = 0.0f;
    // Top of the first line from the rectangle's top, pixels.
    float blockTop_ = 0.0f;
    std::vector<char32_t> codePoints_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
    // Per code point and one past the end: pen x and line index.
    std::vector<glm::vec2> carets_;
};

}  // namespace gemfall
