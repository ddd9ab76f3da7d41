/*
 * Breaks a string into lines, places its glyphs and appends them to the interface's geometry as
 * textured quads. Setters that affect the layout mark it dirty; the size and caret queries and
 * Populate call EnsureLayout first, which runs Relayout when something it depends on has changed.
 * Cached positions are in pixels, y down from the rectangle's top left, so the queries divide by
 * laidScale_ to get back to canvas units. Overflow and the horizontal offset act on the finished
 * layout and need no new one.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/Utf8.h"

namespace gemfall {

// The copy constructor takes the cached layout along; marking it dirty makes the copy lay itself
// out before its first use.
std::unique_ptr<Component> Text::Clone() const {
    auto copy = std::make_unique<Text>(*this);
    copy->dirty_ = true;
    return copy;
}

// Setting an equal string keeps the layout, so repeated calls cost one comparison.
void Text::SetText(std::string_view text) {
    if (text != text_) {
        text_.assign(text);
        MarkDirty();
    }
}

void Text::SetFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        MarkDirty();
    }
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        MarkDirty();
    }
}

void Text::SetWrap(bool wrap) {
    if (wrap != wrap_) {
        wrap_ = wrap;
        MarkDirty();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        MarkDirty();
    }
}

// Clipping happens in Populate, so the layout stays valid and is not marked dirty.
void Text::SetOverflow(TextOverflow overflow) {
    overflow_ = overflow;
}

void Text::SetBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        MarkDirty();
    }
}

float Text::preferredWidth() {
    EnsureLayout();
    return naturalWidth_ / laidScale_;
}

// With wrapping on, this depends on the rectangle's current width, so set the width before asking.
// preferredWidth ignores wrapping.
float Text::preferredHeight() {
    EnsureLayout();
    return blockHeight_ / laidScale_;
}

// Wrapped lines count as well. An empty text has one line; without font metrics there are none.
int Text::lineCount() {
    EnsureLayout();
    return static_cast<int>(lines_.size());
}

int Text::characterCount() {
    EnsureLayout();
    return static_cast<int>(codePoints_.size());
}

int Text::glyphQuadCount() {
    EnsureLayout();
    return static_cast<int>(glyphs_.size());
}

float Text::GetCharacterX(int index) {
    EnsureLayout();
    if (carets_.empty()) {
        return 0.0f;
    }
    index = std::clamp(index, 0, static_cast<int>(carets_.size()) - 1);
    return carets_[static_cast<std::size_t>(index)].x / laidScale_;
}

// Finds the caret in layout pixels, turns it into the rectangle's local units (y up) and maps both
// ends to the window. An index out of range is clamped to the first or last caret.
UIRect Text::GetCaretScreenRect(int index) {
    EnsureLayout();
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || carets_.empty()) {
        return {};
    }
    index = std::clamp(index, 0, static_cast<int>(carets_.size()) - 1);
    const glm::vec2 caret = carets_[static_cast<std::size_t>(index)];
    const UIRect local = rt->rect();
    const float x = local.min.x + caret.x / laidScale_ - horizontalOffset_;
    const float top = local.max().y - (blockTop_ + caret.y * lineHeight_) / laidScale_;
    const float bottom = top - lineHeight_ / laidScale_;
    const glm::vec2 a = rt->LocalToScreen({x, bottom});
    const glm::vec2 b = rt->LocalToScreen({x, top});
    return {glm::min(a, b), glm::abs(b - a)};
}

void Text::EnsureLayout() {
    const RectTransform* rt = rectTransform();
    const float scale = rt != nullptr && rt->laidOut() ? rt->canvasScale() : 1.0f;
    const glm::vec2 rectSize = rt != nullptr ? rt->rect().size : glm::vec2(0.0f);
    // Font size 24 at scale 1.5 gives 36 pixels; a tiny size still asks for at least 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    const glm::vec2 rectPixels = rectSize * scale;
    // The scale is compared besides the pixel size because two scales can round to the same size,
    // yet wrapping and the conversion to canvas units depend on the exact one. The rectangle may
    // differ by under 0.01 pixel from the last layout, so rounding noise does not cause a new one.
    if (!dirty_ && pixelSize == laidPixelSize_ && scale == laidScale_ &&
        glm::all(glm::lessThan(glm::abs(rectPixels - laidRect_), glm::vec2(0.01f)))) {
        return;
    }
    laidScale_ = scale;
    Font& font = Engine::Current().ui().GetFont(bold_);
    Relayout(font, pixelSize, rectPixels);
}

void Text::PrepareGlyphs(std::string_view characters) {
    const RectTransform* rt = rectTransform();
    // A text that was never laid out (its screen still hidden) draws at the
    // scale its root canvas will have in this window.
    const float scale = rt != nullptr && rt->laidOut()
                            ? rt->canvasScale()
                            : Canvas::ComputeScale(Engine::Current().input().windowSize,
                                                   Engine::Current().ui().userScale());
    // Must round as EnsureLayout does, or the glyphs would be prepared at a size the layout never
    // asks for.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    Font& font = Engine::Current().ui().GetFont(bold_);
    for (const std::string_view part : {std::string_view(text_), characters}) {
        for (std::size_t i = 0; i < part.size();) {
            font.GetGlyph(Utf8::Next(part, i), pixelSize);
        }
    }
}

// A missing glyph has no width here, matching the placing loop, which skips it without moving the
// pen.
float Text::GlyphAdvance(Font& font, char32_t cp, int pixelSize) {
    const Glyph* glyph = font.GetGlyph(cp, pixelSize);
    return glyph != nullptr ? glyph->advance : 0.0f;
}

// Works in four steps: decode the text, break it into lines, measure the block, then place glyphs
// and carets. Each step relies on the one before.
void Text::Relayout(Font& font, int pixelSize, glm::vec2 rectPixels) {
    dirty_ = false;
    laidPixelSize_ = pixelSize;
    laidRect_ = rectPixels;
    codePoints_.clear();
    lines_.clear();
    glyphs_.clear();
    carets_.clear();
    naturalWidth_ = 0.0f;
    blockHeight_ = 0.0f;
    for (std::size_t i = 0; i < text_.size();) {
        codePoints_.push_back(Utf8::Next(text_, i));
    }
    const Font::Metrics* metrics = font.GetMetrics(pixelSize);
    if (metrics == nullptr) {
        // Keeps one caret per code point and one past the end, so caret queries still find an
        // entry.
        carets_.assign(codePoints_.size() + 1, glm::vec2(0.0f));
        lineHeight_ = 0.0f;
        return;
    }
    lineHeight_ = static_cast<float>(metrics->lineSkip) * lineSpacing_;
    const int count = static_cast<int>(codePoints_.size());
    const float limit = rectPixels.x;

    // Breaking into lines: a hard break at '\n'; when wrapping, the last space
    // before the line got too long, so that Korean words stay whole as Latin
    // ones do; else between two syllables (a word longer than the line, or
    // text without spaces); else where the line got too long.
    int lineStart = 0;
    int spaceBreak = -1;
    int wideBreak = -1;
    float pen = 0.0f;
    for (int i = 0; i < count; ++i) {
        const char32_t cp = codePoints_[static_cast<std::size_t>(i)];
        if (cp == U'\n') {
            lines_.push_back({lineStart, i});
            lineStart = i + 1;
            spaceBreak = wideBreak = -1;
            pen = 0.0f;
            continue;
        }
        const float advance = GlyphAdvance(font, cp, pixelSize);
        const bool wide = Utf8::IsWideScript(cp);
        if (wide && i > lineStart) {
            wideBreak = i;
        }
        // A space never starts a new line; it may hang past the limit. Requiring i > lineStart
        // leaves at least one character on each line, so the loop advances even when the limit is
        // zero.
        if (wrap_ && cp != U' ' && i > lineStart && pen + advance > limit) {
            const int end = spaceBreak > lineStart  ? spaceBreak
                            : wideBreak > lineStart ? wideBreak
                                                    : i;
            // With limit 50 and every advance 10, "aaa bbbb" overflows at index 5. The space at 3
            // had set spaceBreak to 4, so this line is 0 to 4 and measuring resumes at the first
            // b.
            lines_.push_back({lineStart, end});
            lineStart = end;
            while (lineStart < count && codePoints_[static_cast<std::size_t>(lineStart)] == U' ') {
                ++lineStart;
            }
            spaceBreak = wideBreak = -1;
            pen = 0.0f;
            // Measure the carried-over characters again from the new line's start.
            i = lineStart - 1;
            continue;
        }
        pen += advance;
        if (cp == U' ') {
            spaceBreak = i + 1;
        } else if (wide) {
            wideBreak = i + 1;
        }
    }
    // Added even when nothing is left: an empty text, or one ending in '\n', still gets a last
    // line for its caret.
    lines_.push_back({lineStart, count});

    // Natural widths of the hard lines, for the preferred size.
    float hardLine = 0.0f;
    for (int i = 0; i < count; ++i) {
        const char32_t cp = codePoints_[static_cast<std::size_t>(i)];
        if (cp == U'\n') {
            naturalWidth_ = std::max(naturalWidth_, hardLine);
            hardLine = 0.0f;
        } else {
            hardLine += GlyphAdvance(font, cp, pixelSize);
        }
    }
    naturalWidth_ = std::max(naturalWidth_, hardLine);

    const float ascent = static_cast<float>(metrics->ascent);
    const float fontHeight = static_cast<float>(metrics->ascent - metrics->descent);
    const auto lineTotal = static_cast<float>(lines_.size());
    // The last line adds the font's height, not the line distance: three lines at distance 30 and
    // height 28 take 2 * 30 + 28 = 88.
    blockHeight_ = (lineTotal - 1.0f) * lineHeight_ + fontHeight;
    // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, so column 7 % 3
    // = 1 and row 7 / 3 = 2.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    // Negative when a middle or lower block is taller than the rectangle: height 100 and block 140
    // give -20 in the middle row.
    blockTop_ = row == 0   ? 0.0f
                : row == 1 ? (rectPixels.y - blockHeight_) * 0.5f
                           : rectPixels.y - blockHeight_;

    carets_.assign(static_cast<std::size_t>(count) + 1, glm::vec2(0.0f));
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        float width = 0.0f;
        // Trailing spaces are left out of the width, so centred and right-aligned lines line up by
        // their visible text. They still get carets below.
        int visibleEnd = line.end;
        while (visibleEnd > line.first &&
               codePoints_[static_cast<std::size_t>(visibleEnd - 1)] == U' ') {
            --visibleEnd;
        }
        for (int i = line.first; i < visibleEnd; ++i) {
            width += GlyphAdvance(font, codePoints_[static_cast<std::size_t>(i)], pixelSize);
        }
        // Rounding down starts a centred line on a whole layout pixel; an odd remainder would
        // otherwise put it on a half.
        const float x0 = column == 0   ? 0.0f
                         : column == 1 ? std::floor((rectPixels.x - width) * 0.5f)
                                       : rectPixels.x - width;
        const float baseline = blockTop_ + static_cast<float>(li) * lineHeight_ + ascent;
        float x = x0;
        // Carets between this line's start and the next line's start.
        const int nextFirst = li + 1 < lines_.size() ? lines_[li + 1].first : count + 1;
        for (int i = line.first; i < nextFirst && i <= count; ++i) {
            carets_[static_cast<std::size_t>(i)] = {x, static_cast<float>(li)};
            // Reached by the '\n' that ends a line and by the position past the text. Both need a
            // caret but have no glyph to place, and the latter is no valid index into codePoints_.
            if (i >= line.end) {
                continue;
            }
            const Glyph* glyph = font.GetGlyph(codePoints_[static_cast<std::size_t>(i)], pixelSize);
            if (glyph == nullptr) {
                continue;
            }
            // A glyph without a texture only moves the pen, so there can be fewer quads than
            // characters.
            if (glyph->texture != nullptr) {
                PlacedGlyph placed;
                placed.position = {x + static_cast<float>(glyph->offset.x),
                                   baseline + static_cast<float>(glyph->offset.y)};
                placed.size = glm::vec2(glyph->size);
                placed.uvMin = glyph->uvMin;
                placed.uvMax = glyph->uvMax;
                placed.texture = glyph->texture;
                glyphs_.push_back(placed);
            }
            x += glyph->advance;
        }
    }
}

void Text::Populate(UIGeometry& geometry, const RectTransform& rect) {
    EnsureLayout();
    if (glyphs_.empty() || color.a <= 0.0f) {
        return;
    }
    const UIRect local = rect.rect();
    const glm::vec2 topLeft = rect.LocalToScreen({local.min.x, local.max().y});
    // Turns layout pixels into window pixels; it is 1 when the element's screen scale equals the
    // scale it was laid out at.
    const glm::vec2 k = rect.screenScale() / laidScale_;
    const UIRect bounds = rect.screenRect();
    const bool clip = overflow_ == TextOverflow::Clip;
    const glm::vec4 c = drawColor();
    const float shift = horizontalOffset_ * laidScale_;
    for (const PlacedGlyph& g : glyphs_) {
        // The layout's y runs down and the window's up, so y is negated and the glyph's bottom
        // edge becomes the lower corner.
        glm::vec2 lo = topLeft + glm::vec2(g.position.x - shift, -(g.position.y + g.size.y)) * k;
        glm::vec2 hi = topLeft + glm::vec2(g.position.x - shift + g.size.x, -g.position.y) * k;
        // uv of the lower-left and upper-right corners (v grows down the page).
        glm::vec2 uvLo{g.uvMin.x, g.uvMax.y};
        glm::vec2 uvHi{g.uvMax.x, g.uvMin.y};
        // Cuts the quads here instead of setting a scissor, which would start a new batch for the
        // text.
        if (clip) {
            const glm::vec2 cmin = glm::max(lo, bounds.min);
            const glm::vec2 cmax = glm::min(hi, bounds.max());
            if (cmin.x >= cmax.x || cmin.y >= cmax.y) {
                continue;
            }
            const glm::vec2 span = hi - lo;
            const glm::vec2 uvSpan = uvHi - uvLo;
            // A quad from x 10 to 30 cut at 15 starts (15 - 10) / 20 = 0.25 of the way through its
            // uv range. Both new corners are computed before lo and uvLo are overwritten, since
            // both use the old values.
            const glm::vec2 newUvLo = uvLo + (cmin - lo) / span * uvSpan;
            const glm::vec2 newUvHi = uvLo + (cmax - lo) / span * uvSpan;
            lo = cmin;
            hi = cmax;
            uvLo = newUvLo;
            uvHi = newUvHi;
        }
        // Called per glyph because glyphs may lie on different textures; a repeated texture
        // continues the same batch.
        geometry.Begin(g.texture, material);
        geometry.AddQuad(lo, hi, uvLo, uvHi, c);
    }
}

}  // namespace gemfall
