// The level compiler: sources build into level files the game loads, and
// every mistake in a source is reported with its line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ErrorCapture.h"
#include "core/GameStateManager.h"
#include "persistence/LevelInfoIO.h"
#include "levels/LevelLoad.h"
#include "levels/LevelWrite.h"
#include "physics/KeyFrameComponent.h"
#include "physics/Keyframe.h"
#include "physics/PhysicsComponent.h"
#include "base/SaveFolders.h"
#include "WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// The macro comes from outside this source, and the level sources under content/levels are read
// through it. An absolute path suits it best, because the fixture changes the current folder
// before these tests run.
const fs::path kSourceRoot = QUILLFEN_SOURCE_DIR;

// Finds the compiler relative to the running test binary, which /proc/self/exe (Linux) points to.
// Two parent steps lead from the binary to the build root, so a test at build/tests/x looks for
// build/tools/levelc/levelc. Moving the test binary to another depth breaks this.
fs::path Compiler() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/levelc/levelc"; }

struct CompilerRun {
    // The wait status from pclose, not the exit code: an exit code of 1 arrives as 256. The tests
    // therefore compare it only with zero. It is -1 when the pipe could not be opened.
    int status;
    std::string output;
};

// Runs the real compiler through a shell and gathers what it prints. The single quotes keep names
// with spaces, such as "A Nice Start", in one argument, so the paths themselves must hold no
// single quote. popen reads only standard output, so 2>&1 is what brings the error messages into
// the text.
CompilerRun Compile(const fs::path& source, const fs::path& output) {
    const std::string command = "'" + Compiler().string() + "' '" + source.string() + "' '" + output.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // pclose waits for the compiler to end, so its level file is finished before a test loads it
    // or checks that it is absent.
    const int status = pipe ? pclose(pipe) : -1;
    return {status, text};
}

// Returns an empty string when the file cannot be opened, so a comparison with real content then
// fails instead of throwing.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each test its own folder and a clean world. A test writes a source with Source, turns it
// into levels/NAME.sav with Compile, loads it by its bare name and then inspects the global object
// pools.
class LevelBuildTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // mkdtemp writes the folder's final name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/quillfen-levelc-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ / "levels");
        // The old folder has to be noted before the switch below. LoadLevel gets only a level's
        // name, while the compiled files lie in levels/ under the folder made current here.
        previousFolder_ = fs::current_path();
        fs::current_path(root_);
        // Set before EnsureSaveFolders so that the save folders are looked for under the temporary
        // root and not in the user's own data folder.
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        EnsureSaveFolders();
        // These globals outlive a test, so what an earlier one left in the same process is cleared
        // here.
        CurrentSaveSlot = nullptr;
        CurrentLevelName.clear();
        CurrentLevelProgress = LevelProgress{};
    }
    // Leaves the temporary folder before deleting it. If the process stayed in a removed folder,
    // the next SetUp could not read its current path. The base fixture is taken down last, the
    // reverse of SetUp.
    void TearDown() override {
        CurrentLevelName.clear();
        fs::current_path(previousFolder_);
        fs::remove_all(root_);
        WorldFixture::TearDown();
    }
    fs::path Source(const std::string& name, const std::string& text) {
        const fs::path path = root_ / (name + ".lvl");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the compiler opens it. Using a name again replaces the earlier text,
        // which the sky and mistake tests rely on.
        std::ofstream(path) << text;
        return path;
    }
    fs::path root_;
    fs::path previousFolder_;
};

int CountObjects(Layer layer) {
    int count = 0;
    // Pool entries stay in the list while unused; a PoolIndex of -1 marks those, and they are not
    // counted.
    for (const GameObject* o : LayerPools[EnumValue(layer)]) count += o->PoolIndex != -1 ? 1 : 0;
    return count;
}

TEST_F(LevelBuildTest, SandboxCompilesAndLoadsAsWritten) {
    const fs::path level = root_ / "levels/sandbox.sav";
    const CompilerRun run = Compile(kSourceRoot / "content/levels/sandbox.lvl", level);
    // A fatal check, because the load and comparison below mean nothing without a compiled file.
    // The compiler's own output is shown on failure.
    ASSERT_EQ(run.status, 0) << run.output;

    // Must exist before LoadLevel runs, or errors raised during loading would not be captured.
    ErrorCapture errors;
    LoadLevel("sandbox", true, -1);
    EXPECT_TRUE(errors.errors().empty());
    // A lower bound, so the sandbox may gain objects without breaking the test.
    EXPECT_GE(CountObjects(Layer::NormalLayerBack), 5);
    for (const auto& pool : LayerPools) {
        for (const GameObject* o : pool) EXPECT_NE(o->TextureSlot, Texture::DebugCamera);
    }
    // The compiled file is what the engine itself writes for that world.
    std::ifstream file(level);
    LevelHeader header;
    // The header is read back from the compiled file and handed to WriteLevel, so the comparison
    // below turns on how the loaded world is written out.
    ASSERT_TRUE(ReadLevelHeader(file, header));
    EXPECT_EQ(header.cameraType, CameraType::PlayerScreenStretch);
    std::ostringstream written;
    WriteLevel(written, header);
    // Compares the whole text, so a difference in field order, number format or object order fails
    // as surely as a wrong value. Nothing may change the world between the load and this point.
    EXPECT_EQ(written.str(), ReadText(level));
}

TEST_F(LevelBuildTest, GridRunsBecomeRectanglesAndNamesMayHaveSpaces) {
    // Cells are 2 wide and 1 high, with the grid's lower left corner at (-4, 0) and the last row
    // at the bottom. The full row is four cells, so it becomes one piece 8 wide centred at x = -4
    // + 4 = 0 and y = 0.5. The two lone cells above it stay separate pieces.
    const fs::path source = Source("A Nice Start",
                                   "music None\n"
                                   "developer\n"
                                   "tile #   # ground\n"
                                   "  texture DebugGround\n"
                                   "end\n"
                                   "grid 2 1 -4 0\n"
                                   "#..#\n"
                                   "####\n"
                                   "end\n"
                                   "object\n"
                                   "  id 0\n"
                                   "  layer Players\n"
                                   "  position 1.5 2\n"
                                   "  box 0 -0.5 1 2 0\n"
                                   "  component Force Gravity 0 -100\n"
                                   "  component CollisionTracker\n"
                                   "end\n");
    const CompilerRun run = Compile(source, root_ / "levels/A Nice Start.sav");
    ASSERT_EQ(run.status, 0) << run.output;
    LoadLevel("A Nice Start", true, -1);
    EXPECT_EQ(CurrentLevelName, "A Nice Start");
    ASSERT_EQ(CountObjects(Layer::NormalLayerBack), 3);  // two posts, one floor
    const GameObject* floor = nullptr;
    for (const GameObject* o : LayerPools[EnumValue(Layer::NormalLayerBack)]) {
        // Width alone picks out the floor: four cells of 2 make 8, while a post is a single cell 2
        // wide.
        if (o->Scale.x == 8.0) floor = o;
    }
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Position.x, 0.0);
    EXPECT_EQ(floor->Position.y, 0.5);
    EXPECT_EQ(floor->Scale.y, 1.0);
    GameObject* player = GetObject(0);  // the explicit identifier is kept; tiles take the others
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Layer, Layer::Players);
    EXPECT_TRUE(player->HasCollisionBox);
    // The first two numbers of the box line are the offset, so -0.5 lands in y.
    EXPECT_EQ(player->CollisionOffset.y, -0.5);
    // The fields after the component's kind are read in order: the force's type, then its x and y
    // values.
    const auto* gravity = GetComponentData<ForceData>(player, ComponentType::Force);
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->Type, ForceType::Gravity);
    EXPECT_EQ(gravity->Value.y, -100.0);
}

// A dressed grid keeps its solid runs as they were (now repeating their
// picture) and lays its world's pieces over the open edges as scenery: a
// corner at each end of an open top, the top piece between, a side piece
// down an open side below a top, and nothing where two solid cells meet.
TEST_F(LevelBuildTest, SkinnedGridsKeepTheirRunsAndDressTheOpenEdges) {
    // With cells of 2 by 2 from the origin, rows from top to bottom have their centres at y = 5, 3
    // and 1, and column c has its centre at x = 2c + 1. The step covers columns 1 to 3, so it runs
    // from x = 2 to 8 with its centre at 5. The platform covers columns 6 to 9, from 12 to 20,
    // centre 16.
    const fs::path source = Source("dressed",
                                   "tile #\n"
                                   "  texture NeonTrees_Filling\n"
                                   "  wrap\n"
                                   "  skin NeonTrees_Top NeonTrees_Side NeonTrees_Corner\n"
                                   "end\n"
                                   "tile =\n"
                                   "  texture Platform_Pink\n"
                                   "  wrap\n"
                                   "  ends Platform_Pink_Right Platform_Pink_Left\n"
                                   "end\n"
                                   "grid 2 2 0 0\n"
                                   "......====\n"
                                   ".###......\n"
                                   "####......\n"
                                   "end\n");
    const CompilerRun run = Compile(source, root_ / "levels/dressed.sav");
    ASSERT_EQ(run.status, 0) << run.output;
    LoadLevel("dressed", false, -1);
    // A plain copy of what the checks compare, where solid means collidable and not a ghost.
    struct Piece {
        Texture texture;
        double x, y, rotation;
        bool solid;
    };
    std::vector<Piece> pieces;
    for (const GameObject* o : LayerPools[EnumValue(Layer::NormalLayerBack)]) {
        if (o->PoolIndex == -1) continue;
        pieces.push_back({o->TextureSlot, o->Position.x, o->Position.y, o->Rotation, o->Collidable && !o->Ghost});
        if (o->Collidable && !o->Ghost) {
            // The wrap line in both tiles must reach each solid run as a TextureWrapEffect. The
            // cast is there because the pool is walked through const pointers.
            EXPECT_NE(GetComponent(const_cast<GameObject*>(o), ComponentType::TextureWrapEffect, 1), nullptr);
        }
    }
    // Positions are compared exactly because the cell centres here are whole numbers; the rotation
    // gets a tolerance because quarter turns in radians are not exact. The solid flag matters for
    // the platform, where a solid run and a scenery piece share both picture and centre.
    auto has = [&](Texture texture, double x, double y, double rotation, bool solid) {
        for (const Piece& p : pieces) {
            if (p.texture == texture && p.x == x && p.y == y && std::abs(p.rotation - rotation) < 1e-6 && p.solid == solid)
                return true;
        }
        return false;
    };
    // A quarter turn in radians, half of pi.
    constexpr double kQuarter = 1.5707963267948966;
    // The solid runs, unchanged: the step, the floor, the platform (not drawn itself).
    EXPECT_TRUE(has(Texture::NeonTrees_Filling, 5, 3, 0, true));
    EXPECT_TRUE(has(Texture::NeonTrees_Filling, 4, 1, 0, true));
    EXPECT_TRUE(has(Texture::Platform_Pink, 16, 5, 0, true));
    // The step's top: corners at both ends, the top piece between.
    EXPECT_TRUE(has(Texture::NeonTrees_Corner, 3, 3, 0, false));
    EXPECT_TRUE(has(Texture::NeonTrees_Top, 5, 3, 0, false));
    // The same corner picture serves both ends of the top; the right end is turned by a negative
    // quarter.
    EXPECT_TRUE(has(Texture::NeonTrees_Corner, 7, 3, -kQuarter, false));
    // The floor's open top left of the step is one corner; its right side
    // below the step's corner is a side piece turned half round.
    EXPECT_TRUE(has(Texture::NeonTrees_Corner, 1, 1, 0, false));
    EXPECT_TRUE(has(Texture::NeonTrees_Side, 7, 1, 2 * kQuarter, false));
    // The platform: two ends and its middle repeated between.
    EXPECT_TRUE(has(Texture::Platform_Pink_Right, 13, 5, 0, false));
    EXPECT_TRUE(has(Texture::Platform_Pink, 16, 5, 0, false));
    EXPECT_TRUE(has(Texture::Platform_Pink_Left, 19, 5, 0, false));
    // Three solid runs, three pieces on the step, two on the floor and three on the platform. The
    // exact count shows that nothing extra was laid, for example where the floor runs under the
    // step.
    EXPECT_EQ(pieces.size(), 11u);
}

// A backdrop shown far larger than drawn turns to hard, blocky pixels: the
// compiler warns (and still builds) where one is magnified more than about
// twice on a 1080-line screen, the background cameras showing 20 units of
// height and camera nodes their own height. The levels listed still do,
// waiting for their backdrops to be redrawn or repeated smaller; a level
// leaves the list once it builds without the warning.
TEST_F(LevelBuildTest, BackdropsShowAtMostAboutTwiceTheirDrawnSize) {
    // Starts with the colon that follows the line number, so it matches the message whatever file
    // and line come before it.
    const char* const kWarning = ": warning: the backdrop ";
    {
        // At 20 units to 1080 lines, one unit is 54 lines. The sky is 40 units tall, or 2160
        // lines, for a picture of 640, which gives 3.375 and is printed as 3.4.
        SCOPED_TRACE("a 1024 x 640 sky shown 40 units tall, about 3.4 times");
        const CompilerRun run = Compile(Source("sky", "object\n  layer Background1\n  texture NeonTrees_Background1\n"
                                                      "  position -100000 -100000\n  scale 64 40\nend\n"),
                                        root_ / "levels/sky.sav");
        EXPECT_EQ(run.status, 0) << run.output;
        // The warning carries the line that opens the object, not the line that names the texture.
        EXPECT_NE(run.output.find(":1: warning: the backdrop NeonTrees_Background1 shows its 1024x640 picture 3.4 "
                                  "times magnified"),
                  std::string::npos)
            << run.output;
        // The object keeps its size, but one repeat now covers 32 by 20 units. That is 1080 lines
        // for 640, or about 1.7, which is under the limit.
        const CompilerRun repeated = Compile(
            Source("sky", "object\n  layer Background1\n  texture NeonTrees_Background1\n  position -100000 -100000\n"
                          "  scale 64 40\n  component TextureWrapEffect 32 20\nend\n"),
            root_ / "levels/sky.sav");
        EXPECT_EQ(repeated.output.find(kWarning), std::string::npos) << "repeated at 20 units tall it is 1.7 times";
    }
    // The list is checked in both directions: a listed level must warn and an unlisted one must
    // not. Redrawing a backdrop therefore also means removing its level here.
    const std::set<std::string> waiting{"Unfinished2", "Unfinished6"};
    int levels = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceRoot / "content/levels")) {
        if (entry.path().extension() != ".lvl") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        // The levels share one output name, since only the compiler's messages are examined.
        const CompilerRun run = Compile(entry.path(), root_ / "levels/measured.sav");
        // Being fatal, this ends the whole test at the first level that does not compile, so later
        // ones go unmeasured until it builds.
        ASSERT_EQ(run.status, 0) << run.output;
        const bool warned = run.output.find(kWarning) != std::string::npos;
        if (waiting.count(name)) {
            EXPECT_TRUE(warned) << "no backdrop is magnified any more: take the level off the list";
        } else {
            EXPECT_FALSE(warned) << run.output;
        }
        ++levels;
    }
    // Guards against a moved or empty folder, where the loop would check nothing and still pass.
    EXPECT_GE(levels, 20);
}

// Key lines become a KeyframedMovement of full snapshots, each starting as
// the key before it; the follower joins its host's list.
TEST_F(LevelBuildTest, KeyLinesBuildAPathOnTheirHostsClock) {
    // The first key names no fields and so stands for the object as declared. The second changes
    // position and alpha, the third texture and rotation, which lets the checks tell inherited
    // values from new ones.
    const fs::path source = Source("path", R"(developer
object
  id 7
  component KeyframedHost 0 4 0 0 1 1 None None 0 None 0 None 0 0 0 0 0 0 0
end
object
  id 8
  texture SamsonWalk
  position 1 2
  scale 3 3
  component FramesChanger 0 0 0.1
  follow 7
  key 0 Linear
  key 1.5 Quad position 5 2 alpha 0.5
  key 3 Sine texture SamsonJump rotation 1
end
)");
    ASSERT_EQ(Compile(source, root_ / "levels/path.sav").status, 0);
    LoadLevel("path", false, -1);
    auto* host = GetComponentData<KeyframedHostData>(GetObject(7), ComponentType::KeyframedHost);
    auto* path = GetComponentData<KeyframedMovementData>(GetObject(8), ComponentType::KeyframedMovement);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(path, nullptr);
    // The host's own line names no followers; object 8 gets here through its follow line.
    EXPECT_EQ(host->Followers, std::vector<int>{8});
    EXPECT_EQ(path->Host, 7);
    EXPECT_EQ(path->Self, 8);
    EXPECT_FALSE(path->AnimateFrame);  // the FramesChanger keeps the frame
    EXPECT_TRUE(path->AnimatePosition);
    ASSERT_EQ(path->Keyframes.size(), 3u);
    // References into the keys, valid while the path's key list is left unchanged.
    const GameObject& first = *path->Keyframes[0].Object;
    const GameObject& second = *path->Keyframes[1].Object;
    const GameObject& third = *path->Keyframes[2].Object;
    // Taken from the object's own position line, since key 0 gives none.
    EXPECT_EQ(first.Position.x, 1.0);
    EXPECT_EQ(first.TextureSlot, Texture::SamsonWalk);
    EXPECT_EQ(path->Keyframes[1].Type, KeyframeMovementType::Quad);
    EXPECT_DOUBLE_EQ(path->Keyframes[1].Time, 1.5);
    EXPECT_EQ(second.Position.x, 5.0);
    EXPECT_FLOAT_EQ(second.Color.a, 0.5f);
    // No key mentions scale, so the object's own 3 must still be there.
    EXPECT_EQ(second.Scale.x, 3.0);
    EXPECT_EQ(third.Position.x, 5.0);  // carried over from the key before
    EXPECT_FLOAT_EQ(third.Color.a, 0.5f);
    EXPECT_EQ(third.TextureSlot, Texture::SamsonJump);
    EXPECT_EQ(third.Rotation, 1.0);
    // Every key carries the object's own components, so the object keeps its
    // animation when a key becomes current.
    for (const Keyframe& key : path->Keyframes) {
        EXPECT_NE(FindComponent(key.Object.get(), ComponentType::FramesChanger), nullptr);
        // The path itself is left out of the snapshots; only the live object carries it.
        EXPECT_EQ(FindComponent(key.Object.get(), ComponentType::KeyframedMovement), nullptr);
    }
    // The snapshot holds no KeyframedMovement, yet applying it must not strip that component from
    // the live object, or the path would be lost once a key became current.
    ApplyKeyframeComponents(GetObject(8), path->Keyframes[1].Object.get());
    EXPECT_NE(FindComponent(GetObject(8), ComponentType::FramesChanger), nullptr);
    EXPECT_NE(FindComponent(GetObject(8), ComponentType::KeyframedMovement), nullptr);
}

TEST_F(LevelBuildTest, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // part of the message, after "FILE:LINE: "
        // Counted from 1. A mistake in one field is reported on that field's line, one that
        // concerns a whole object on the line that opens it. The duplicate identifier is thus
        // expected at 4, where the second object starts, though the id stands on 5.
        int line;
    };
    const Case cases[] = {
        {"unknown spelling", "music Theme\nobject\n  layer Nowhere\nend\n", "'Nowhere' is not a Layer spelling", 3},
        {"bad number", "object\n  position 1 x\nend\n", "'x' is not a number", 2},
        {"missing end", "object\n  layer Players\n", "the file ends inside a block; 'end' is missing", 2},
        {"undefined tile", "grid 1 1 0 0\n#\nend\n", "no tile is defined for '#'", 2},
        {"duplicate id", "object\n id 3\nend\nobject\n id 3\nend\n", "identifier 3 is used twice", 4},
        {"too few fields", "object\n  component Force Gravity 0\nend\n", "too few or malformed fields for Force", 2},
        {"too many fields", "object\n  component InstantKill 1\nend\n", "too many fields for InstantKill", 2},
        {"unknown kind", "object\n  component Teleporter 1\nend\n", "'Teleporter' is not a component kind", 2},
        {"run-time kind", "object\n  component ArchType\nend\n", "'ArchType' is not a component kind", 2},
        {"unknown statement", "music Theme\nlevel 3\n", "unknown statement 'level'", 2},
        {"keys without a host", "object\n  key 0 Linear\n  key 1 Linear\nend\n", "keys need a host to 'follow'", 1},
        {"one key", "object\n  follow 0\n  key 0 Linear\nend\n", "a path needs two keys or more", 1},
        {"keys backwards", "object\n  follow 0\n  key 2 Linear\n  key 1 Linear\nend\n", "keys run forwards in time", 4},
        {"unknown key field", "object\n  follow 0\n  key 0 Linear size 2\nend\n", "unknown key field 'size'", 3},
        {"short key field", "object\n  follow 0\n  key 0 Linear position 2\nend\n", "'position' takes 2 value(s)", 3},
        {"host without clock", "object\n  id 4\nend\nobject\n  follow 4\n  key 0 Linear\n  key 1 Linear\nend\n",
         "object 4 has no KeyframedHost to follow", 4},
        {"unknown template", "object\n  component Spawner 1 1 0 0 1 0 None 0 None 0 None 0 0\n  spawns ghost\nend\n",
         "no template is defined as 'ghost'", 1},
        {"spawns without a spawner", "template t\nend\nobject\n  spawns t\nend\n",
         "'spawns' needs a Spawner component", 3},
        {"template spawning itself",
         "template t\n  component Spawner 1 1 0 0 1 0 None 0 None 0 None 0 0\n  spawns t\nend\n"
         "object\n  component Spawner 1 1 0 0 1 0 None 0 None 0 None 0 0\n  spawns t\nend\n",
         "templates spawn each other too deeply", 1},
        {"template defined twice", "template t\nend\ntemplate t\nend\n", "template 't' is defined twice", 3},
        {"backdrop in the playfield", "object\n  layer Background1\n  position 40 0\nend\n",
         "an object on Background1 sits outside its camera's region around (-100000, -100000)", 1},
        {"stretched ground", "tile #\n  texture NeonTrees_Filling\nend\ngrid 2 2 0 0\n##########\nend\n",
         "a solid NeonTrees_Filling piece 20x2 stretches its picture 10:1 (at most 4:1", 5},
        {"debug picture in a game level", "object\n  texture BoundingBoxRectangle\n  collidable 0\nend\n",
         "the debug picture BoundingBoxRectangle shows in a game level", 1},
        {"foreground tiles in the playfield", "tile f\n  layer Foreground2\nend\ngrid 1 1 0 0\nff\nend\n",
         "an object on Foreground2 sits outside its camera's region around (200000, 200000)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = Source("bad", c.text);
        const fs::path output = root_ / "levels/bad.sav";
        const CompilerRun run = Compile(source, output);
        EXPECT_NE(run.status, 0);
        // The compiler must repeat the source path just as it was given. For the first case the
        // text sought is the path of bad.lvl, then ":3: 'Nowhere' is not a Layer spelling". The
        // expected part may be just the start of the message.
        EXPECT_NE(run.output.find(source.string() + ":" + std::to_string(c.line) + ": " + c.expected),
                  std::string::npos)
            << run.output;
        // A failed build must leave no level file behind. The cases share this output path, so a
        // file left by one would also fail the ones after it.
        EXPECT_FALSE(fs::exists(output));
    }
}

}  // namespace
