#include <gtest/gtest.h>

#include <string>

#include "UIFixture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Utf8.h"

namespace gemfall::test {
namespace {

class TextTest : public UITest {
protected:
    Text& MakeText(glm::vec2 size, std::string text, float fontSize = 24.0f) {
        Canvas& canvas = canvas_ != nullptr ? *canvas_ : (canvas_ = &MakeCanvas(), *canvas_);
        RectTransform& rt = MakeRect(canvas, {0, 0}, {100, 100}, size, "Text");
        Text& label = rt.gameObject().AddComponent<Text>();
        label.SetFontSize(fontSize);
        label.SetText(text);
        return label;
    }
    // Bounds of every textured vertex of the frame.
    void InkBounds(glm::vec2& lo, glm::vec2& hi) {
        lo = glm::vec2(1e9f);
        hi = glm::vec2(-1e9f);
        const UIDrawList& list = engine().ui().drawList();
        for (const UIDrawBatch& batch : list.batches) {
            if (batch.texture == nullptr) {
                continue;
            }
            for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
                const glm::vec2 p = list.vertices[list.indices[batch.firstIndex + i]].position;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
    }
    Font& font() { return engine().ui().GetFont(false); }

private:
    Canvas* canvas_ = nullptr;
};

TEST_F(TextTest, HangulAndLatinLayOutOnOneLineAndDraw) {
    ASSERT_TRUE(font().valid()) << "NanumGothic from fonts-nanum is needed";
    Text& label = MakeText({600, 40}, "안녕 Hello");
    Step();
    EXPECT_EQ(label.characterCount(), 8);
    EXPECT_EQ(label.lineCount(), 1);
    // Every character but the space has ink.
    EXPECT_EQ(label.glyphQuadCount(), 7);
    EXPECT_GT(label.preferredWidth(), 80.0f);
    EXPECT_LT(label.preferredWidth(), 200.0f);
    EXPECT_GT(label.preferredHeight(), 20.0f);
    const UIDrawList& list = engine().ui().drawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, &font().page(0));
    EXPECT_EQ(list.batches[0].indexCount, 7u * 6u);
    // Upper-left alignment: the ink starts at the rectangle's left and top.
    glm::vec2 lo;
    glm::vec2 hi;
    InkBounds(lo, hi);
    EXPECT_NEAR(lo.x, 100.0f, 3.0f);
    EXPECT_LE(hi.y, 140.0f);
    EXPECT_GT(hi.y, 125.0f);
}

TEST_F(TextTest, PanelsRegularAndBoldTextInTurnAreOneBatch) {
    // Name labels over fighters: a panel, a bold name, a panel, a regular one.
    Canvas& canvas = MakeCanvas();
    for (const bool bold : {true, false}) {
        Image& panel = MakeImage(canvas, {0, 0}, {100, bold ? 100.0f : 200.0f}, {300, 40});
        RectTransform& rt = MakeRect(panel, {0, 0}, {0, 0}, {300, 40}, "Name");
        Text& name = rt.gameObject().AddComponent<Text>();
        name.SetBold(bold);
        name.SetText("Player 홍길동");
    }
    Step();
    const UIDrawList& list = engine().ui().drawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, &engine().ui().GetFont(true).page(0));
    EXPECT_EQ(list.batches[0].texture, &font().page(0));
}

TEST_F(TextTest, WrapsInsideItsWidthAtSpacesOrBetweenHangulSyllables) {
    Text& latin = MakeText({200, 300}, "alpha beta gamma delta epsilon zeta eta theta");
    Text& hangul = MakeText({120, 300}, "가나다라마바사아자차카타파하");
    Text& unwrapped = MakeText({120, 300}, "가나다라마바사아자차카타파하");
    unwrapped.SetWrap(false);
    Step();
    EXPECT_GT(latin.lineCount(), 2);
    EXPECT_GT(hangul.lineCount(), 2);
    EXPECT_EQ(unwrapped.lineCount(), 1);
    EXPECT_GT(unwrapped.preferredWidth(), 120.0f);
    // Words of either script break only at spaces when they can: every line
    // starts with a word's first letter.
    Text& sentence = MakeText({150, 300}, "보석을 모아 레벨을 올리고 마지막까지 살아남으세요");
    Step();
    EXPECT_GT(sentence.lineCount(), 2);
    for (Text* t : {&latin, &sentence}) {
        const std::string& s = t->text();
        for (int i = 1; i < t->characterCount(); ++i) {
            if (t->GetCharacterX(i) == 0.0f) {
                EXPECT_EQ(s[Utf8::ByteOffset(s, i) - 1], ' ') << "a word was split at " << i;
            }
        }
    }
    // No character of a wrapped text goes past its width.
    for (Text* t : {&latin, &hangul}) {
        for (int i = 0; i <= t->characterCount(); ++i) {
            EXPECT_LE(t->GetCharacterX(i), t->rectTransform()->rect().size.x + 0.01f);
        }
    }
    // A word longer than the line still breaks, where it must.
    Text& longWord = MakeText({60, 300}, "supercalifragilistic");
    // Hard breaks start lines, an empty one too.
    Text& lines = MakeText({600, 300}, "one\ntwo\n\nfour");
    Step();
    EXPECT_GT(longWord.lineCount(), 1);
    EXPECT_EQ(lines.lineCount(), 4);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    Text& label = MakeText({400, 200}, "가운데 Middle");
    label.SetAlignment(TextAnchor::MiddleCenter);
    Step();
    glm::vec2 lo;
    glm::vec2 hi;
    InkBounds(lo, hi);
    const glm::vec2 centre = (lo + hi) * 0.5f;
    EXPECT_NEAR(centre.x, 300.0f, 3.0f);
    EXPECT_NEAR(centre.y, 200.0f, 6.0f);
    label.SetAlignment(TextAnchor::LowerRight);
    Step();
    InkBounds(lo, hi);
    EXPECT_NEAR(hi.x, 500.0f, 3.0f);
    EXPECT_LT(lo.y, 110.0f);
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheCanvasPixelScaleOneTexelPerPixel) {
    SetWindowSize({1920, 1080});
    MakeText({400, 100}, "가", 20.0f);
    Step();
    const UIDrawList& list = engine().ui().drawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    const glm::vec2 screen = list.vertices[2].position - list.vertices[0].position;
    const glm::vec2 texels =
        glm::abs(list.vertices[2].uv - list.vertices[0].uv) * static_cast<float>(Font::kPageSize);
    EXPECT_NEAR(screen.x, texels.x, 0.01f);
    EXPECT_NEAR(screen.y, texels.y, 0.01f);
    // 20 units at 1.5 pixels a unit: a Hangul syllable about 30 pixels tall.
    EXPECT_GT(screen.y, 20.0f);
    EXPECT_LT(screen.y, 34.0f);
}

TEST_F(TextTest, GlyphsAreRasterisedOnlyWhenFirstNeeded) {
    Text& label = MakeText({600, 100}, "");
    Step();
    const int before = font().glyphCount();
    label.SetText("갈매기");
    Step();
    EXPECT_EQ(font().glyphCount(), before + 3);
    // The same glyphs in another order cost nothing new; steady frames neither.
    label.SetText("기매갈");
    Step(3);
    EXPECT_EQ(font().glyphCount(), before + 3);
    label.SetText("기매갈 섬");
    Step();
    EXPECT_EQ(font().glyphCount(), before + 5);
    // Another pixel size is another set of glyphs.
    label.SetFontSize(40.0f);
    Step();
    EXPECT_EQ(font().glyphCount(), before + 5 + 5);
}

// A screen makes its glyphs while it loads, hidden, at the scale the window
// will draw it at; shown later with those characters, it makes none.
TEST_F(TextTest, PreparedGlyphsAreTheOnesTheTextDrawsWith) {
    struct Case {
        glm::ivec2 window;
        float userScale;
    };
    for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{1920, 1080}, 2.0f}}) {
        SCOPED_TRACE(c.window.x);
        SetWindowSize(c.window);
        engine().ui().SetUserScale(c.userScale);
        Text& label = MakeText({600, 100}, "HIT", 30.0f * c.userScale);
        label.gameObject().SetActive(false);
        const int before = font().glyphCount();
        label.PrepareGlyphs("0123456789 김치");
        EXPECT_EQ(font().glyphCount(), before + 3 + 11 + 2);
        label.gameObject().SetActive(true);
        label.SetText("김치 42");
        Step(2);
        EXPECT_GT(label.glyphQuadCount(), 0);
        EXPECT_EQ(font().glyphCount(), before + 3 + 11 + 2);
        Object::DestroyImmediate(label.gameObject());
    }
}

TEST_F(TextTest, AtlasGrowsByPagesWhenFull) {
    EXPECT_LE(font().pageCount(), 1);
    std::string many;
    for (char32_t cp = 0xAC00; cp < 0xAC00 + 60; ++cp) {
        Utf8::Append(many, cp);
    }
    // Large glyphs fill a page after a few dozen.
    Text& label = MakeText({1200, 700}, many, 160.0f);
    label.SetWrap(true);
    Step();
    EXPECT_GE(font().pageCount(), 2);
    EXPECT_EQ(label.glyphQuadCount(), 60);
}

TEST_F(TextTest, InvalidUtf8ShowsReplacementCharacters) {
    // A stray continuation byte, a truncated sequence, an overlong form, a lone
    // surrogate, then valid text.
    Text& label = MakeText({600, 100},
                           "\x80"
                           "\xE2\x82"
                           "\xC0\xAF"
                           "\xED\xA0\x80"
                           "ok");
    Step();
    EXPECT_EQ(label.characterCount(), 1 + 2 + 2 + 3 + 2);
    EXPECT_GT(label.glyphQuadCount(), 2);
}

TEST_F(TextTest, Utf8DecodingAndUtf16Lengths) {
    struct Case {
        const char* text;
        int codePoints;
        int utf16Units;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"한글", 2, 2},
        // Outside the basic plane: two UTF-16 units.
        {"a\xF0\x9F\x98\x80", 2, 3},
        {"\xFF", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8::Length(c.text), c.codePoints);
        EXPECT_EQ(Utf8::Utf16Length(c.text), c.utf16Units);
    }
    std::size_t i = 0;
    EXPECT_EQ(Utf8::Next("\xED\x95\x9C", i), U'\uD55C');
    EXPECT_EQ(i, 3u);
}

TEST_F(TextTest, AMissingFontDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    const auto missing = Font::Open("NoSuchTypeface.ttf");
    EXPECT_FALSE(missing->valid());
    EXPECT_EQ(missing->GetGlyph(U'a', 20), nullptr);
    EXPECT_EQ(missing->GetMetrics(20), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("NoSuchTypeface.ttf"));
    Font broken("/dev/null");
    EXPECT_FALSE(broken.valid());
}

}  // namespace
}  // namespace gemfall::test
