// The generated artwork: every file of the texture table exists, decodes,
// fits its frame grid and shows something; the debug font's glyphs differ;
// the art tool writes the same bytes on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Enums.h"
#include "render/TextureTable.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

// After a successful Decode, rgba holds width x height x 4 bytes, top row first and without
// padding.
struct Decoded {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// Returns false for a missing or undecodable file and leaves rgba untouched. The 4 asks stb_image
// for RGBA whatever the file stores, so the file's own channel count is not used. The pixels are
// copied so that stb's buffer can be freed here.
bool Decode(const std::string& path, Decoded* out) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &out->width, &out->height, &channels, 4);
    if (!pixels) return false;
    out->rgba.assign(pixels, pixels + static_cast<size_t>(out->width) * out->height * 4);
    stbi_image_free(pixels);
    return true;
}

// A file that cannot be opened gives an empty vector, so callers must check for that: two missing
// files would compare equal.
std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One file stands for the whole folder; without it the tests are skipped, not failed.
        if (!fs::exists("art/debug/DebugFont.png"))
            GTEST_SKIP() << "art/ was not generated in the game folder (build with QUILLFEN_CONTENT=ON)";
    }
};

TEST_F(ArtTest, EveryTableFileDecodesFitsItsGridAndShowsSomething) {
    size_t totalBytes = 0;
    for (int i = 0; i < TextureTableSize; ++i) {
        const Texture slot = static_cast<Texture>(i);
        const TextureTableRow* row = TextureTableRowOf(slot);
        ASSERT_NE(row, nullptr);
        const char* name = TextureEnumMacroRecord.SpellingOf(slot);
        // Only the marker entry may lack a path; any other slot without one fails here, and there
        // is no picture to check either way.
        if (!row->path) {
            EXPECT_EQ(slot, Texture::EndOfEditorEnabledTextures) << name;
            continue;
        }
        Decoded image;
        if (!Decode(row->path, &image)) {
            ADD_FAILURE() << name << ": " << row->path << " is missing or does not decode";
            continue;
        }
        // Adds width x height x 4, so a 1024 x 1024 picture counts 4 MiB towards the 200 MiB limit
        // below.
        totalBytes += image.rgba.size();
        // Frames must divide the picture exactly: 512 pixels over 8 columns gives 64 each, while
        // 500 would leave 4 over.
        EXPECT_EQ(image.width % static_cast<int>(row->columns), 0) << name << " width " << image.width;
        EXPECT_EQ(image.height % static_cast<int>(row->rows), 0) << name << " height " << image.height;
        bool visible = false;
        // Starts at byte 3, the first pixel's alpha, and steps a whole pixel at a time; one pixel
        // above zero is enough to stop.
        for (size_t p = 3; p < image.rgba.size() && !visible; p += 4) visible = image.rgba[p] > 0;
        EXPECT_TRUE(visible) << name << " is fully transparent";
    }
    EXPECT_LE(totalBytes, 200u * 1024 * 1024) << "all slots loaded together as RGBA";
}

TEST_F(ArtTest, DebugFontHoldsADistinctGlyphPerPrintableCharacter) {
    const TextureTableRow* row = TextureTableRowOf(Texture::DebugFont);
    Decoded font;
    ASSERT_TRUE(Decode(row->path, &font));
    // The sheet is 16 x 16 cells, so the cell size follows from the picture's size.
    const int cw = font.width / 16, ch = font.height / 16;
    // Returns the raw bytes of one cell, row by row, so comparing two strings compares the glyphs
    // pixel for pixel. Frame 33 is column 1, row 2.
    auto cell = [&](int frame) {
        std::string bytes;
        const int x0 = (frame % 16) * cw, y0 = (frame / 16) * ch;
        for (int y = y0; y < y0 + ch; ++y)
            bytes.append(reinterpret_cast<const char*>(&font.rgba[(static_cast<size_t>(y) * font.width + x0) * 4]), cw * 4);
        return bytes;
    };
    // Seeding the set with the space makes a character drawn just like it fail too.
    std::set<std::string> seen{cell(0)};  // the space
    for (int code = 33; code <= 126; ++code) {
        // Cell 0 is character 32, so 'A' (65) is in cell 33. The insert reports false when an
        // identical cell is already in the set.
        const std::string glyph = cell(code - 32);
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph of '" << static_cast<char>(code) << "' repeats another cell";
    }
}

// The flame warning places each flame picture centred on an edge of the
// view (2 units tall), its right half inside, at most 2.5 units across and
// moved up to 0.125 further in. Its flames must stay a band at that edge,
// shallower than a chase's floor sits above the view's bottom edge (3 units
// of an 18-unit view, a sixth of the 2 view units).
TEST_F(ArtTest, FlameWarningPictureIsABandAtTheViewEdge) {
    Decoded fire;
    ASSERT_TRUE(Decode("art/slicin_sand/slicinsand_fire.png", &fire));
    constexpr double kWidestFlame = 2.5;      // view units across the picture
    constexpr double kFurthestInward = 0.125;  // view units
    constexpr double kClearFromEdge = 2.0 / 6.0;  // the chase's floor, in view units
    int opaque = 0;
    double deepest = 0;
    for (int y = 0; y < fire.height; ++y) {
        for (int x = 0; x < fire.width; ++x) {
            if (fire.rgba[(static_cast<size_t>(y) * fire.width + x) * 4 + 3] == 0) continue;
            ++opaque;
            const double u = (x + 0.5) / fire.width;
            EXPECT_GE(u, 0.47) << "flame far outside the view at column " << x;
            deepest = std::max(deepest, (u - 0.5) * kWidestFlame + kFurthestInward);
        }
    }
    EXPECT_GT(opaque, fire.width * fire.height / 50);
    EXPECT_LT(deepest, kClearFromEdge);
}

// Zones and ground runs repeat their pictures edge to edge with a texture
// wrap: the left column must continue into the right one and the top row
// into the bottom one, or every repeat shows a seam. Compared as the mean
// difference of neighbouring pixels across the wrap against the same inside
// the picture, so a busy picture is not held to a flat one's standard.
TEST_F(ArtTest, RepeatedPicturesTileWithoutSeams) {
    const struct {
        const char* path;
        bool wrapsDown;
    } pictures[] = {
        {"art/octopus_garden/octopusgarden_lights.png", true},    // water
        {"art/octopus_garden/octopusgarden_bubble.png", true},    // bubble vents
        {"art/plastic_beach/plasticbeach_background6.png", true},  // winds and jet streams
        {"art/neon_trees/neontrees_filling.png", true},           // ground
        {"art/neon_trees/neontrees_top.png", false},              // ground's top edge
        {"art/slicin_sand/slicinsand_s_block.png", true},         // desert walls
        {"art/chocolate_disco/chocolatedisco_background.png", true},  // the disco hall's wall
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.path);
        Decoded image;
        ASSERT_TRUE(Decode(picture.path, &image));
        auto at = [&](int x, int y, int c) {
            return static_cast<int>(image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c]);
        };
        auto step = [&](int x0, int y0, int x1, int y1) {  // mean RGBA difference of two pixels
            double sum = 0;
            for (int c = 0; c < 4; ++c) sum += std::abs(at(x0, y0, c) - at(x1, y1, c));
            return sum / 4;
        };
        double across = 0, inside = 0;
        for (int y = 0; y < image.height; ++y) {
            across += step(image.width - 1, y, 0, y);
            inside += step(image.width / 2 - 1, y, image.width / 2, y);
        }
        EXPECT_LE(across / image.height, inside / image.height + 12) << "seam where copies meet side by side";
        if (!picture.wrapsDown) continue;
        across = inside = 0;
        for (int x = 0; x < image.width; ++x) {
            across += step(x, image.height - 1, x, 0);
            inside += step(x, image.height / 2 - 1, x, image.height / 2);
        }
        EXPECT_LE(across / image.width, inside / image.width + 12) << "seam where copies meet one above the other";
    }
}

// A moving state must read as motion at game scale, where a sprite is a
// few dozen pixels tall: each frame's silhouette (its opaque pixels) must
// differ from the next one's, the last from the first, by a share of the
// pixels either covers; and no frame may touch its cell's top or sides,
// where it would be cut off or bleed into the neighbouring frame (the
// bottom edge is the ground the walkers stand on).
TEST_F(ArtTest, MovingStatesChangeTheirSilhouetteEveryFrameInsideTheirCells) {
    constexpr double kLeastChange = 0.10;  // of the pixels either frame covers
    constexpr int kOpaque = 128;           // alpha counted as the silhouette
    const Texture moving[] = {
        Texture::SamsonWalk,         Texture::StyxWalk,           Texture::ChromeoWalk,
        Texture::ReznorWalk,         Texture::SleepyHeadWalk,     Texture::StoopidWalk,
        Texture::IHeartSharksMovement, Texture::FooFighterMovement, Texture::DesperadoWalk,
        Texture::DesperadoWalkShoot, Texture::PsychoKillerJump,   Texture::WannaBe_Walk,
        Texture::WannaBe_Damaged_Walk,
    };
    for (Texture slot : moving) {
        const TextureTableRow* row = TextureTableRowOf(slot);
        SCOPED_TRACE(row->path);
        Decoded sheet;
        ASSERT_TRUE(Decode(row->path, &sheet));
        const int cols = static_cast<int>(row->columns), frames = static_cast<int>(row->columns * row->rows);
        const int cw = sheet.width / cols, ch = sheet.height / static_cast<int>(row->rows);
        auto alpha = [&](int frame, int x, int y) {
            const int px = (frame % cols) * cw + x, py = (frame / cols) * ch + y;
            return static_cast<int>(sheet.rgba[(static_cast<size_t>(py) * sheet.width + px) * 4 + 3]);
        };
        for (int f = 0; f < frames; ++f) {
            int edge = 0;
            for (int i = 0; i < cw; ++i) edge += alpha(f, i, 0) > 0;
            for (int i = 0; i < ch; ++i) edge += (alpha(f, 0, i) > 0) + (alpha(f, cw - 1, i) > 0);
            EXPECT_EQ(edge, 0) << "frame " << f << " touches its cell's top or sides";
            const int next = (f + 1) % frames;
            long either = 0, changed = 0;
            for (int y = 0; y < ch; ++y) {
                for (int x = 0; x < cw; ++x) {
                    const bool a = alpha(f, x, y) >= kOpaque, b = alpha(next, x, y) >= kOpaque;
                    either += a || b;
                    changed += a != b;
                }
            }
            ASSERT_GT(either, 0);
            const double share = static_cast<double>(changed) / either;
            EXPECT_GE(share, kLeastChange) << "frames " << f << " and " << next << " differ in " << share * 100
                                           << "% of the silhouette";
        }
    }
}

TEST_F(ArtTest, TwoRunsOfTheToolWriteIdenticalBytes) {
    // Resolved against the working directory, so the test must run from a folder that has bin
    // beside it.
    const fs::path tool = fs::absolute("../bin/artgen");
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const std::vector<Texture> slots{Texture::DebugFont, Texture::SamsonWalk, Texture::HUD_mainmenu_play,
                                     Texture::NeonTrees_Background1, Texture::Collectable_Note1_Red, Texture::Effects_Gear};
    // Joins the slot names with commas, with none before the first, to form the single --only
    // argument.
    std::string only;
    for (Texture s : slots) only += std::string(only.empty() ? "" : ",") + TextureEnumMacroRecord.SpellingOf(s);
    char pattern[] = "/tmp/quillfen_art_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path base = pattern;
    const fs::path first = base / "first", second = base / "second";
    // Different thread counts must not change a single byte.
    const std::string run1 = "'" + tool.string() + "' '" + first.string() + "' --threads 1 --only " + only + " > /dev/null";
    const std::string run2 = "'" + tool.string() + "' '" + second.string() + "' --threads 3 --only " + only + " > /dev/null";
    // A failed run ends the test here, as there would be no complete output to compare.
    ASSERT_EQ(std::system(run1.c_str()), 0);
    ASSERT_EQ(std::system(run2.c_str()), 0);
    for (Texture s : slots) {
        const char* path = TextureTableRowOf(s)->path;
        const std::vector<unsigned char> a = ReadBytes(first / path), b = ReadBytes(second / path);
        EXPECT_FALSE(a.empty()) << path;
        EXPECT_EQ(a, b) << path << " differs between two runs";
        // Compares with the art already in the game folder, so drawing only a few slots must give
        // the same bytes as drawing them all.
        EXPECT_EQ(a, ReadBytes(path)) << path << " differs from the build's full run";
    }
    // The error code keeps a failed clean-up from throwing and failing the test.
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
