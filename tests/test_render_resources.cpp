// Shader programs, texture slots and the matrix helpers: building from
// files on disk, the failure messages and their fallbacks.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ErrorCapture.h"
#include "GlContext.h"
#include "render/Matrix.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

namespace {

// These tests run the loaders for shader programs and texture slots on files in a scratch folder,
// then check the results through GL queries, the slot functions and captured error reports. The
// tests that need GL share a fixture which opens a context, prepares the shader files and frees
// the GL objects before that context closes. Texture tests start from a fresh slot table, and
// several write art only afterwards, since most slots load on request. The table lookups, the
// shader file reader and the matrix helpers are tested without a context. Enumerators below Last
// serve directly as program indices.
constexpr int ProgramCount = EnumValue(GLSL_ShaderType::Last);

// Binary mode keeps each line feed a single byte, which the exact comparisons of shader text rely
// on. The temporary stream is closed at the end of the statement, so a loader called next sees the
// whole file. A bare name such as with.vert has an empty parent path, and no folder is made for
// it.
void WriteText(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << text;
}

// The folder comes first because everything afterwards uses relative paths such as
// shaders/Basic.frag, and it goes last, once nothing can read from it any more.
class GlResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<RenderTestFolder>();
        // A fatal failure here ends SetUp, and the test body is then not run, so no test works
        // without a context.
        ASSERT_TRUE(gl_.Open(64, 64)) << gl_.Error();
        // Every effect stage as a plain copy, so that only what a test breaks fails.
        for (const char* name : {"TextureWrap", "Static", "TextureWaveHorizontal", "ColorTrip", "RadarDish",
                                 "FullColorTrip", "BasicBackDropShadow", "BlurredBackDropShadow", "GaussianBlur",
                                 "Reznor"}) {
            // Opened anew for each name: copying through rdbuf reads the stream to its end, so a
            // single stream shared by the loop would fill only the first copy.
            std::ifstream basic("shaders/Basic.frag", std::ios::binary);
            std::ofstream(std::string("shaders/") + name + ".frag", std::ios::binary) << basic.rdbuf();
        }
    }
    void TearDown() override {
        // Programs and textures belong to the context, so they must be deleted while it is still
        // open.
        DeleteShaderPrograms();
        DeleteLoadedTextures();
        gl_.Close();
        folder_.reset();
    }

    // Reads the parameter from whatever is bound to GL_TEXTURE_2D, hence the bind first. The slot
    // stays bound afterwards.
    static GLint TextureParameter(Texture slot, GLenum parameter) {
        GLint value = 0;
        BindTexture2D(TextureName(slot));
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    }
    // GL reports width 0 for a level that was never given an image, so the tests use 0 to
    // recognise a slot without content.
    static GLint TextureWidth(Texture slot) {
        GLint width = 0;
        BindTexture2D(TextureName(slot));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    }

    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

// --- Shader programs ---

TEST(ShaderFile, EndsWithALineFeedWhetherOrNotTheFileDoes) {
    RenderTestFolder folder;
    WriteText("with.vert", "line one\nline two\n");
    WriteText("without.vert", "line one\nline two");
    // The reader adds a line feed only where the last line lacks one: the first file comes back
    // unchanged, without a blank line at its end, and the second grows by one character.
    EXPECT_EQ(ReadShaderFile("with.vert"), "line one\nline two\n");
    EXPECT_EQ(ReadShaderFile("without.vert"), "line one\nline two\n");
}

TEST(ShaderFile, MissingFileIsReportedAndReadsEmpty) {
    RenderTestFolder folder;
    // The capture has to exist before the call whose report it is meant to collect. The last
    // argument of Has is the line number carried by the report.
    ErrorCapture capture;
    EXPECT_EQ(ReadShaderFile("shaders/Nothing.vert"), "");
    EXPECT_TRUE(capture.Has("Given file does not exist", "src\\Shader", 244));
}

TEST_F(GlResourceTest, AllProgramsBuildFromTheGameShaders) {
    ErrorCapture capture;
    LoadShaderPrograms();
    EXPECT_TRUE(capture.errors().empty());
    // A set, so that its size equals ProgramCount only if no two program types share a GL name.
    std::set<GLuint> names;
    for (int i = 0; i < ProgramCount; ++i) {
        const GLuint program = ShaderProgram(static_cast<GLSL_ShaderType>(i));
        EXPECT_NE(program, 0u) << EnumSpellingOf("GLSL_ShaderType", i);
        names.insert(program);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ProgramCount));
    // Built in table order, except Reznor's screen program before its world program.
    for (int i = 0; i + 1 < ProgramCount - 2; i += 2)
        EXPECT_LT(ShaderProgram(static_cast<GLSL_ShaderType>(i)), ShaderProgram(static_cast<GLSL_ShaderType>(i + 1)));
    // Build order is read from the GL names, the earlier program being expected to have the
    // smaller one. The loop above compares only within pairs (0 with 1, 2 with 3) and stops before
    // the last pair, whose order is reversed and is checked here.
    EXPECT_LT(ShaderProgram(GLSL_ShaderType::GaussianBlurHUD), ShaderProgram(GLSL_ShaderType::ReznorShaderEffectHUD));
    EXPECT_LT(ShaderProgram(GLSL_ShaderType::ReznorShaderEffectHUD),
              ShaderProgram(GLSL_ShaderType::ReznorShaderEffectNormal));

    DeleteShaderPrograms();
    // The names were collected beforehand because the lookup gives 0 after deletion. GL keeps a
    // deleted program alive while it is current, so this also shows that none of them was still
    // selected.
    for (GLuint program : names) EXPECT_FALSE(glIsProgram(program));
    EXPECT_EQ(ShaderProgram(GLSL_ShaderType::Normal), 0u);
}

TEST_F(GlResourceTest, BrokenStagesFailTheirPairOnly) {
    // One broken fragment file and the two program types built from it, with the message and line
    // number expected in the error report.
    struct Case {
        const char* file;
        const char* text;
        const char* message;
        int line;
        GLSL_ShaderType first;
        GLSL_ShaderType second;
    };
    const Case cases[] = {
        {"shaders/TextureWrap.frag", "#version 140\nthis is not glsl\n", "Could not compile fragment shader.", 195,
         GLSL_ShaderType::TextureWrapNormal, GLSL_ShaderType::TextureWrapHUD},
        // Compiles, but has no main function to link.
        {"shaders/Static.frag", "#version 140\nout vec4 FragColor;\nvoid Shade() { FragColor = vec4(1.0); }\n",
         "Could not link shader program.", 211, GLSL_ShaderType::StaticNormal, GLSL_ShaderType::StaticHUD},
    };
    for (const Case& c : cases) {
        WriteText(c.file, c.text);
        // A new capture for each case, so the counts below start from zero.
        ErrorCapture capture;
        LoadShaderPrograms();
        // The file serves two programs and each reports its own failure, so one broken file gives
        // exactly two errors.
        EXPECT_EQ(capture.Count(c.message), 2) << c.file;
        EXPECT_TRUE(capture.Has(c.message, "src\\Shader", c.line));
        EXPECT_EQ(capture.errors().size(), 2u) << c.file;
        for (int i = 0; i < ProgramCount; ++i) {
            const auto type = static_cast<GLSL_ShaderType>(i);
            // Checks both directions at once: the two programs of the broken file must be 0, and
            // every other program must still have been built.
            EXPECT_EQ(ShaderProgram(type) == 0, type == c.first || type == c.second) << c.file << " program " << i;
        }
        DeleteShaderPrograms();
        // Puts the plain copy back before the next case. Otherwise TextureWrap would fail again
        // while Static is tested, giving four errors instead of two.
        std::ifstream basic("shaders/Basic.frag", std::ios::binary);
        std::ofstream(c.file, std::ios::binary) << basic.rdbuf();
    }
}

TEST_F(GlResourceTest, UniformsOfTheCurrentProgramAreFoundByName) {
    LoadShaderPrograms();
    SelectProgram(GLSL_ShaderType::Normal);
    EXPECT_EQ(CurrentProgram(), ShaderProgram(GLSL_ShaderType::Normal));
    // Location 0 is valid and -1 means not found, so the comparison is with 0 or more.
    EXPECT_GE(CurrentUniformLocation("camMatrix"), 0);
    EXPECT_GE(CurrentUniformLocation("Color"), 0);
    EXPECT_GE(CurrentAttributeLocation("position"), 0);
    EXPECT_GE(CurrentAttributeLocation("uvcoord"), 0);
    const std::string copied = "Color";  // same name, other storage
    // The lookup must go by the text of the name, not by the address of the string passed in.
    EXPECT_EQ(CurrentUniformLocation(copied.c_str()), CurrentUniformLocation("Color"));
    SelectProgram(GLSL_ShaderType::HUD);
    // The same name was found a moment ago in the Normal program, so -1 here shows that locations
    // are kept apart by program and not carried over.
    EXPECT_EQ(CurrentUniformLocation("camMatrix"), -1);
    SetUniform4f("NotThere", 1, 2, 3, 4);  // silently ignored
    // GL ignores a uniform write to location -1 without raising an error. The error flag holds
    // until it is read, so this also covers the GL calls made earlier in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    SelectProgramName(0);
    EXPECT_EQ(CurrentProgram(), 0u);
}

// --- Texture slots ---

TEST(TextureTableRows, EverySlotHasItsRowAndGrid) {
    std::set<std::string> files;
    int sharedFiles = 0;
    for (int i = 0; i < TextureTableSize; ++i) {
        const TextureTableRow* row = TextureTableRowOf(static_cast<Texture>(i));
        ASSERT_NE(row, nullptr);
        // Rows are found by slot number, so row i must hold slot i. A row inserted or moved out of
        // step with the enumeration fails here.
        EXPECT_EQ(EnumValue(row->slot), i);
        // This marker slot has a row but no image. It must be skipped before the string checks
        // below, which cannot take a null path.
        if (row->slot == Texture::EndOfEditorEnabledTextures) {
            EXPECT_EQ(row->path, nullptr);
            EXPECT_EQ(row->columns, 0u);
            EXPECT_EQ(row->rows, 0u);
            continue;
        }
        ASSERT_NE(row->path, nullptr) << i;
        EXPECT_EQ(std::strncmp(row->path, "art/", 4), 0) << row->path;
        EXPECT_EQ(std::strchr(row->path, '\\'), nullptr) << row->path;
        // The insertion reports false for a path already seen, so each repeat of a file counts
        // once.
        if (!files.insert(row->path).second) ++sharedFiles;
    }
    EXPECT_EQ(sharedFiles, 1);  // the start button's image, shown by two slots
    EXPECT_STREQ(TextureTableRowOf(Texture::HUD_mainmenu_rockandroll)->path,
                 TextureTableRowOf(Texture::HUD_mainmenu_start)->path);
    // The first number past the end and -1 test both bounds; each must give null rather than a
    // neighbouring row.
    EXPECT_EQ(TextureTableRowOf(static_cast<Texture>(TextureTableSize)), nullptr);
    EXPECT_EQ(TextureTableRowOf(static_cast<Texture>(-1)), nullptr);
}

TEST(TextureTableRows, NamedFilesAndGrids) {
    struct Case {
        Texture slot;
        const char* path;
        std::uint32_t columns, rows;
    };
    // Paths cannot be derived from slot names: SamsonStill uses samson_walk3.png, and
    // Platform_Blue_Right uses platform_blue_leftside.png. The spellings must match the table
    // exactly, including platform_blue_righttside.png.
    const Case cases[] = {
        {Texture::ProfilePic, "art/ProfilePic.png", 1, 1},
        {Texture::DebugCamera, "art/debug/DebugCamera.png", 1, 1},
        {Texture::DebugFont, "art/debug/DebugFont.png", 16, 16},
        {Texture::DebugButtonsInMapEditor, "art/debug/DebugButtonsInMapEditor.png", 8, 8},
        {Texture::MarrowbyLogo, "art/cover_art/teamlogo.png", 1, 1},
        {Texture::HUD_mainmenu_choose_character, "art/HUD/HUD_mainmenu_choosecharacter.png", 1, 1},
        {Texture::NoteCounter, "art/HUD/HUD_musical_notes_counter.png", 1, 1},
        {Texture::SamsonStill, "art/samson_hearth/samson_walk3.png", 1, 1},
        {Texture::SamsonWalk, "art/samson_hearth/samson_walkcycle.png", 2, 2},
        {Texture::SamsonDodge, "art/samson_hearth/samson_roll.png", 1, 1},
        {Texture::StyxGroundPound, "art/styx_garfunkel/styx_drill.png", 2, 1},
        {Texture::StyxTackle, "art/styx_garfunkel/styx_dash.png", 2, 1},
        {Texture::ReznorStill, "art/reznor_bawitdaba/reznor_still.png", 8, 1},
        {Texture::Platform_Blue_Right, "art/level_elements/platforms/platform_blue_leftside.png", 1, 1},
        {Texture::Platform_Blue_Left, "art/level_elements/platforms/platform_blue_righttside.png", 1, 1},
        {Texture::NeonTrees_Petal, "art/neon_trees/petal.png", 1, 1},
        {Texture::OctopusGarden_Gravel3_Fill, "art/octopus_garden/gravel_fill.png", 1, 1},
        {Texture::ChocolateDisco_Floor, "art/chocolate_disco/chocolatedisco_floor.png", 3, 3},
        {Texture::Collectable_Note1_Red, "art/collectables/1_red_note/red_note.png", 2, 2},
        {Texture::Collectable_Punks_100, "art/collectables/punks/punks_100.png", 1, 1},
        {Texture::Collectables_Token_Styx, "art/collectables/tokens/token_styx.png", 2, 2},
        {Texture::LavaFill, "art/hazards/hazard_lava_fill.png", 2, 1},
        {Texture::Effects_Gear, "art/effects/effect_gear.png", 3, 3},
    };
    for (const Case& c : cases) {
        const TextureTableRow* row = TextureTableRowOf(c.slot);
        EXPECT_STREQ(row->path, c.path);
        EXPECT_EQ(row->columns, c.columns) << c.path;
        EXPECT_EQ(row->rows, c.rows) << c.path;
    }
}

TEST_F(GlResourceTest, StartUpNamesEverySlotAndPreloadsOnlyMarkersAndCharacters) {
    InitTextureTable();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    std::set<GLuint> names;
    for (int i = 0; i < TextureTableSize; ++i) names.insert(TextureName(static_cast<Texture>(i)));
    // Every slot has its own GL name from the start, loaded or not. Name 0 is excluded below
    // because GL reserves it for the default texture.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(TextureTableSize));
    EXPECT_EQ(names.count(0u), 0u);
    // Loaded means that the load was carried out, not that an image was found, so this check does
    // not depend on the art files being in the test folder.
    for (Texture slot : {Texture::DebugCamera, Texture::DebugSelectedInMapEditor, Texture::BoundingBoxRectangle,
                         Texture::DebugMouseDragBox, Texture::DebugKeyFrameEditorNotIncluded, Texture::SamsonStill,
                         Texture::StyxWalk, Texture::ReznorScissor})
        EXPECT_TRUE(IsTextureLoaded(slot)) << EnumValue(slot);
    for (Texture slot : {Texture::ProfilePic, Texture::DebugFont, Texture::HUD_character_leslie_elssasser,
                         Texture::LevelElement_Stick, Texture::DebugButtonsInMapEditor})
        EXPECT_FALSE(IsTextureLoaded(slot)) << EnumValue(slot);
    // Before its load a slot has no grid; loading gives the table's grid.
    EXPECT_EQ(FrameGridOf(Texture::DebugFont).columns, 0u);
    EnsureTextureLoaded(Texture::DebugFont);
    EXPECT_EQ(FrameGridOf(Texture::DebugFont).columns, 16u);
    EXPECT_EQ(FrameGridOf(Texture::DebugFont).rows, 16u);
}

TEST_F(GlResourceTest, SlotsLoadOnceWithTheirSamplingModes) {
    InitTextureTable();
    // Written after the table is set up, which is early enough because this slot is read only when
    // it is first requested.
    folder_->WriteSolidPng("art/HUD/HUD_mainmenu_start.png", 8, 4, Rgba{10, 20, 30, 255});

    // A missing file leaves the slot loaded but empty, and it is not tried again.
    EnsureTextureLoaded(Texture::HUD_demovictory);
    EXPECT_TRUE(IsTextureLoaded(Texture::HUD_demovictory));
    EXPECT_EQ(FrameGridOf(Texture::HUD_demovictory).columns, 1u);
    // The file now exists, but the slot already counts as loaded, so the second request does not
    // read it and the width stays 0.
    folder_->WriteSolidPng("art/HUD/HUD_demovictory.png", 8, 4, Rgba{10, 20, 30, 255});
    EnsureTextureLoaded(Texture::HUD_demovictory);
    EXPECT_EQ(TextureWidth(Texture::HUD_demovictory), 0);

    // Two slots showing one file hold two textures.
    EnsureTextureLoaded(Texture::HUD_mainmenu_start);
    EnsureTextureLoaded(Texture::HUD_mainmenu_rockandroll);
    EXPECT_NE(TextureName(Texture::HUD_mainmenu_start), TextureName(Texture::HUD_mainmenu_rockandroll));
    EXPECT_EQ(TextureWidth(Texture::HUD_mainmenu_start), 8);
    EXPECT_EQ(TextureWidth(Texture::HUD_mainmenu_rockandroll), 8);

    // One slot with an image and one without: the sampling modes are set in both cases. GL's
    // default minifying filter expects mipmaps, so GL_LINEAR is what makes a texture with a single
    // level usable.
    for (Texture slot : {Texture::HUD_mainmenu_start, Texture::HUD_demovictory}) {
        EXPECT_EQ(TextureParameter(slot, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(TextureParameter(slot, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(TextureParameter(slot, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(TextureParameter(slot, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    }
}

// The start of a PNG whose header claims width x height RGBA pixels, then
// zeros: what a damaged or hostile art file looks like to the decoder.
std::string PngClaiming(std::uint32_t width, std::uint32_t height, std::size_t zeros) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // PNG stores numbers with the highest byte first: 4097 is 0x1001 and becomes the bytes 00 00
    // 10 01.
    auto bigEndian = [&png](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((value >> shift) & 0xff));
    };
    // The length of the header data: four bytes each for width and height, plus the five bytes
    // added after them.
    bigEndian(13);
    png += "IHDR";
    bigEndian(width);
    bigEndian(height);
    // The explicit length is needed because the text contains zero bytes; without it the string
    // would end after the second byte.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    bigEndian(0);  // checksum, not checked by the decoder
    return png + std::string(zeros, '\0');
}

// Every art file that cannot become a texture is reported once with its
// path; the slot stays loaded without content and the game carries on.
TEST_F(GlResourceTest, BrokenArtIsReportedOnceAndLeavesTheSlotEmpty) {
    InitTextureTable();
    folder_->WriteSolidPng("art/cover_art/teamlogo.png", 64, 32, Rgba{1, 2, 3, 255});
    std::ifstream whole("art/cover_art/teamlogo.png", std::ios::binary);
    // The whole file is read into memory before the loop overwrites that same path with its first
    // half. The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string valid((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    struct Case {
        Texture slot;
        const char* path;
        std::string contents;  // empty: no file
        const char* words;     // in the message
    };
    // The two refused files test size from different sides. 16384 x 16384 pixels at four bytes
    // would take 1 GiB, although the file holds only about 64 KiB. 4097 x 16 would take just
    // 262208 bytes, yet it must also be refused rather than reported as undecodable.
    const Case cases[] = {
        {Texture::ProfilePic, "art/ProfilePic.png", "not a png at all", "cannot be decoded"},
        {Texture::HUD_demovictory, "art/HUD/HUD_demovictory.png", "", "missing"},
        {Texture::MarrowbyLogo, "art/cover_art/teamlogo.png", valid.substr(0, valid.size() / 2), "cannot be decoded"},
        {Texture::DebugFont, "art/debug/DebugFont.png", PngClaiming(16384, 16384, 1 << 16), "refused"},
        {Texture::HUD_mainmenu_start, "art/HUD/HUD_mainmenu_start.png", PngClaiming(4097, 16, 64), "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.contents.empty()) WriteText(c.path, c.contents);
        ErrorCapture capture;
        EnsureTextureLoaded(c.slot);
        // The second request must add no report; the check for exactly one error below depends on
        // it.
        EnsureTextureLoaded(c.slot);
        EXPECT_TRUE(IsTextureLoaded(c.slot));
        EXPECT_EQ(TextureWidth(c.slot), 0);
        // Fatal, because the checks that follow read the first captured error.
        ASSERT_EQ(capture.errors().size(), 1u);
        EXPECT_NE(capture.errors()[0].message.find(c.path), std::string::npos) << capture.errors()[0].message;
        EXPECT_NE(capture.errors()[0].message.find(c.words), std::string::npos) << capture.errors()[0].message;
    }
}

// Decoded images share one budget: the image that would pass it is refused
// with a message naming it, the ones before it stay, and a new table (the
// next start) starts the count again.
TEST_F(GlResourceTest, DecodedImagesStayWithinTheirBudget) {
    InitTextureTable();
    constexpr std::uint64_t kImageBytes = 64 * 64 * 4;
    // Room for one and a half images on top of whatever start-up already decoded. Each image takes
    // 16384 bytes, so 24576 are free; the first leaves 8192, too few for the second.
    SetDecodedImageBudget(DecodedImageBytesInUse() + kImageBytes * 3 / 2);
    folder_->WriteSolidPng("art/ProfilePic.png", 64, 64, Rgba{1, 2, 3, 255});
    folder_->WriteSolidPng("art/cover_art/teamlogo.png", 64, 64, Rgba{1, 2, 3, 255});
    ErrorCapture capture;
    EnsureTextureLoaded(Texture::ProfilePic);
    EnsureTextureLoaded(Texture::MarrowbyLogo);
    EXPECT_EQ(TextureWidth(Texture::ProfilePic), 64);
    EXPECT_EQ(TextureWidth(Texture::MarrowbyLogo), 0);
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].message.find("budget"), std::string::npos) << capture.errors()[0].message;
    EXPECT_NE(capture.errors()[0].message.find("art/cover_art/teamlogo.png"), std::string::npos);
    DeleteLoadedTextures();
    EXPECT_EQ(DecodedImageBytesInUse(), 0u);
    // The refused slot counted as loaded and would not have been tried again. The new table clears
    // that, and the image now fits within the same small budget because the first one no longer
    // takes up room.
    InitTextureTable();
    EnsureTextureLoaded(Texture::MarrowbyLogo);
    EXPECT_EQ(TextureWidth(Texture::MarrowbyLogo), 64);
    // The budget outlives the table, and TearDown does not reset it, so it is set back to 384 MiB
    // here for the tests that follow.
    SetDecodedImageBudget(384ull << 20);
}

TEST_F(GlResourceTest, SlotsOutsideTheTable) {
    InitTextureTable();
    ErrorCapture capture;

    // A slot with a row but no path still becomes loaded, unlike the number beyond the table
    // below, which is reported and stays unloaded with name 0 and an empty grid.
    EnsureTextureLoaded(Texture::EndOfEditorEnabledTextures);  // no image, no grid
    EXPECT_TRUE(IsTextureLoaded(Texture::EndOfEditorEnabledTextures));
    EXPECT_EQ(FrameGridOf(Texture::EndOfEditorEnabledTextures).columns, 0u);

    const auto outside = static_cast<Texture>(TextureTableSize + 7);
    EnsureTextureLoaded(outside);
    EXPECT_TRUE(capture.Has("Did not account for this texture!", "src\\Texture", 728));
    EXPECT_FALSE(IsTextureLoaded(outside));
    EXPECT_EQ(TextureName(outside), 0u);
    EXPECT_EQ(FrameGridOf(outside).columns, 0u);
}

TEST_F(GlResourceTest, ShutdownDeletesOnlyLoadedSlots) {
    InitTextureTable();
    // This slot is loaded at start-up. Its name is kept so that GL can be asked about it after the
    // deletion; glIsTexture is true only once a name has been bound, not merely generated.
    const GLuint loaded = TextureName(Texture::DebugCamera);
    EXPECT_TRUE(glIsTexture(loaded));
    DeleteLoadedTextures();
    EXPECT_FALSE(glIsTexture(loaded));
    EXPECT_FALSE(IsTextureLoaded(Texture::DebugCamera));
}

// --- Matrix helpers ---

TEST(MatrixHelpers, ProductAndInverse) {
    // Matrices are stored row by row, with the translation in elements 2 and 5. The product is a
    // times b: element 1 is 2*2 + 0*1 + 3*0 = 4, whereas the reverse order would give 8.
    const Matrix3f a{{2, 0, 3, 0, 4, -1, 0, 0, 1}};
    const Matrix3f b{{1, 2, 0, 0, 1, 0, 0, 0, 1}};
    const Matrix3f ab = MultiplyMatrix(a, b);
    const float expected[9] = {2, 4, 3, 0, 4, -1, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(ab.m[i], expected[i]);

    Matrix3f inverse;
    ASSERT_TRUE(InvertMatrix(a, inverse));
    const Matrix3f identity = MultiplyMatrix(a, inverse);
    const Matrix3f one = IdentityMatrix3f();
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(identity.m[i], one.m[i], 1e-6);

    // The output type selects the overload. The matrix maps x to 2x + 3 and y to 4y - 1, so the
    // inverse is x/2 - 1.5 and y/4 + 0.25, values that a double holds exactly.
    Mat3d precise;
    ASSERT_TRUE(InvertMatrix(a, precise));
    EXPECT_DOUBLE_EQ(precise.m[0], 0.5);
    EXPECT_DOUBLE_EQ(precise.m[2], -1.5);
    EXPECT_DOUBLE_EQ(precise.m[5], 0.25);
}

TEST(MatrixHelpers, SingularMatrixIsReportedAndLeavesTheOutput) {
    // The second row is twice the first, so the determinant is 1*4 - 2*2 = 0.
    const Matrix3f singular{{1, 2, 0, 2, 4, 0, 0, 0, 1}};
    ErrorCapture capture;
    // Filled with a value the inversion would not leave behind by chance, so that an untouched
    // output can be recognised.
    Matrix3f single{{9, 9, 9, 9, 9, 9, 9, 9, 9}};
    EXPECT_FALSE(InvertMatrix(singular, single));
    EXPECT_TRUE(capture.Has("Determinant was 0!", "src\\Matrix", 402));
    EXPECT_FLOAT_EQ(single.m[4], 9.0f);

    Mat3d precise;
    precise.m[4] = 7.0;
    EXPECT_FALSE(InvertMatrix(singular, precise));
    // Both overloads report the same words under different line numbers, so the error captured
    // from the first call cannot satisfy this check.
    EXPECT_TRUE(capture.Has("Determinant was 0!", "src\\Matrix", 762));
    EXPECT_DOUBLE_EQ(precise.m[4], 7.0);
}

}  // namespace
