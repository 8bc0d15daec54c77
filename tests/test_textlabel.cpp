// Text labels: glyph layout, frames and retexting.

#include <numbers>

#include "objects/TextLabel.h"
#include "WorldFixture.h"

namespace {

constexpr Color4f White = {1, 1, 1, 1};

// Every test gets its own label in a fresh fixture. Make uses one glyph width for both axes and
// defaults to an unrotated label at the origin with no extra spacing.
class TextLabelTest : public WorldFixture {
protected:
    TextLabel label;
    void Make(const std::string& text, float rotation = 0.0f, Vec2d position = {0, 0}, double glyphWidth = 1.0,
              float spacing = 0.0f) {
        CreateTextLabel(&label, text, Layer::Hud1, rotation, position, {glyphWidth, glyphWidth}, White, spacing);
    }
};

// Characters are spaced (spacing + 0.5) * width apart and centred on the label, so character i of
// n sits at (i - (n - 1) / 2) * step. Here the step is 0.5, giving -0.25 and 0.25.
TEST_F(TextLabelTest, TwoGlyphsSitAQuarterEitherSideOfTheCentre) {
    Make("AB");
    ASSERT_EQ(label.glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(label.glyphs[0]->Position.x, -0.25);
    EXPECT_DOUBLE_EQ(label.glyphs[1]->Position.x, 0.25);
    EXPECT_DOUBLE_EQ(label.glyphs[0]->Position.y, 0.0);
    for (GameObject* g : label.glyphs) {
        EXPECT_EQ(g->TextureSlot, Texture::DebugFont);
        EXPECT_EQ(g->Layer, Layer::Hud1);
        EXPECT_TRUE(g->Ghost);
        EXPECT_DOUBLE_EQ(g->Scale.x, 1.0);
    }
    // The font's frames start at the space character, code 32, so 'A' (65) is frame 33.
    EXPECT_EQ(label.glyphs[0]->AnimationFrame, 'A' - 32);
    EXPECT_EQ(label.glyphs[1]->AnimationFrame, 'B' - 32);
}

TEST_F(TextLabelTest, SpacingAndGlyphWidthScaleTheLayout) {
    Make("abc", 0.0f, {10, 3}, 2.0, 1.0f);  // step = (1 + 0.5) * 2
    ASSERT_EQ(label.glyphs.size(), 3u);
    EXPECT_DOUBLE_EQ(label.glyphs[0]->Position.x, 7.0);
    EXPECT_DOUBLE_EQ(label.glyphs[1]->Position.x, 10.0);
    EXPECT_DOUBLE_EQ(label.glyphs[2]->Position.x, 13.0);
    EXPECT_DOUBLE_EQ(label.glyphs[2]->Position.y, 3.0);
}

// The offsets turn with the label: at a quarter turn the step of 0.5 along x becomes 0.5 along y.
// The cosine of a float pi / 2 is not exactly zero, hence the tolerances.
TEST_F(TextLabelTest, QuarterTurnStacksTheCharactersUpwards) {
    Make("XYZ", static_cast<float>(std::numbers::pi / 2));
    ASSERT_EQ(label.glyphs.size(), 3u);
    EXPECT_NEAR(label.glyphs[0]->Position.y, -0.5, 1e-6);
    EXPECT_NEAR(label.glyphs[1]->Position.y, 0.0, 1e-6);
    EXPECT_NEAR(label.glyphs[2]->Position.y, 0.5, 1e-6);
    EXPECT_NEAR(label.glyphs[0]->Position.x, 0.0, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(label.glyphs[0]->Rotation), static_cast<float>(std::numbers::pi / 2));
}

TEST_F(TextLabelTest, SpacesShiftButCreateNoGlyphs) {
    Make("");
    EXPECT_TRUE(label.glyphs.empty());
    Make("   ");
    EXPECT_TRUE(label.glyphs.empty());
    EXPECT_EQ(LiveObjectCount, 0);

    TextLabel spaced;
    CreateTextLabel(&spaced, "A  B", Layer::Hud1, 0.0f, {0, 0}, {1, 1}, White, 0.0f);
    // Four characters take the places -0.75, -0.25, 0.25 and 0.75; the spaces use up the middle
    // two without making an object.
    ASSERT_EQ(spaced.glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(spaced.glyphs[0]->Position.x, -0.75);
    EXPECT_DOUBLE_EQ(spaced.glyphs[1]->Position.x, 0.75);
}

// The three codes are 127, one above ASCII that is negative where char is signed, and a tab below
// 32. Each must map to a valid frame, '?' (63 - 32 = 31), and not index outside the font.
TEST_F(TextLabelTest, CharactersOutsideTheFontShowAQuestionMark) {
    Make("\x7f\xe9\t");
    ASSERT_EQ(label.glyphs.size(), 3u);
    for (GameObject* g : label.glyphs) EXPECT_EQ(g->AnimationFrame, '?' - 32);
}

TEST_F(TextLabelTest, RetextReusesShrinksAndGrowsTheGlyphList) {
    Make("HELLO");
    GameObject* first = label.glyphs[0];
    // The id is kept, not the pointer, because the fifth glyph is destroyed by the shorter text
    // and only a lookup by id can show that afterwards.
    const int lastId = label.glyphs[4]->Id;
    SetTextLabelText(&label, "HI");
    ASSERT_EQ(label.glyphs.size(), 2u);
    // The surviving glyphs are the same objects given new frames and places, so pointers to the
    // leading glyphs stay valid across a retext.
    EXPECT_EQ(label.glyphs[0], first);
    EXPECT_EQ(label.glyphs[1]->AnimationFrame, 'I' - 32);
    // In "HELLO" this glyph stood at -0.5; centring two characters puts it at 0.25, so reused
    // glyphs have to be laid out again.
    EXPECT_DOUBLE_EQ(label.glyphs[1]->Position.x, 0.25);
    EXPECT_TRUE(label.glyphs[1]->Moved);
    EXPECT_EQ(GetObject(lastId), nullptr);
    EXPECT_EQ(LiveObjectCount, 2);

    SetTextLabelText(&label, "A B C D");
    ASSERT_EQ(label.glyphs.size(), 4u);
    EXPECT_EQ(label.glyphs[0], first);
    // Seven characters with a step of 0.5 put the last one at (6 - 3) * 0.5 = 1.5. The glyph list
    // holds only the four letters, so its indices differ from those of the text.
    EXPECT_DOUBLE_EQ(label.glyphs[3]->Position.x, 1.5);
    EXPECT_EQ(label.glyphs[3]->AnimationFrame, 'D' - 32);
    EXPECT_EQ(LiveObjectCount, 4);
    EXPECT_EQ(label.text, "A B C D");
}

TEST_F(TextLabelTest, MoveRecolourAndDestroy) {
    Make("A B");
    SetTextLabelPosition(&label, {5, 1});
    // The three characters keep their offsets of -0.5, 0 and 0.5 around the new centre; the space
    // in the middle has no entry, so index 1 is 'B'.
    EXPECT_DOUBLE_EQ(label.glyphs[0]->Position.x, 4.5);
    EXPECT_DOUBLE_EQ(label.glyphs[1]->Position.x, 5.5);
    EXPECT_DOUBLE_EQ(label.glyphs[1]->Position.y, 1.0);
    EXPECT_TRUE(label.glyphs[0]->Moved);

    SetTextLabelColor(&label, {0.5f, 0.25f, 0.0f, 0.75f});
    EXPECT_FLOAT_EQ(label.glyphs[1]->Color.g, 0.25f);
    EXPECT_FLOAT_EQ(label.glyphs[1]->Color.a, 0.75f);

    DestroyTextLabel(&label);
    EXPECT_TRUE(label.glyphs.empty());
    EXPECT_TRUE(label.text.empty());
    EXPECT_EQ(LiveObjectCount, 0);
}

TEST_F(TextLabelTest, GlyphComponentsAreAddedOnceAndShadowsRemoved) {
    Make("OK");
    // Gives one glyph the effect beforehand, so the call for the whole label must skip it and add
    // only to the other.
    AddComponent(label.glyphs[0], ComponentType::BlurredBackDropShadowEffect);
    AddComponentToGlyphs(&label, ComponentType::BlurredBackDropShadowEffect);
    for (GameObject* g : label.glyphs) EXPECT_EQ(g->Components.size(), 1u);
    AddComponentToGlyphs(&label, ComponentType::ColorChanger);
    EXPECT_EQ(label.glyphs[1]->Components.size(), 2u);

    // Only the shadow goes; other components on the same glyph must survive.
    RemoveGlyphShadows(&label);
    for (GameObject* g : label.glyphs) {
        EXPECT_EQ(FindComponent(g, ComponentType::BlurredBackDropShadowEffect, 1), nullptr);
        EXPECT_NE(FindComponent(g, ComponentType::ColorChanger, 1), nullptr);
    }
}

}  // namespace
