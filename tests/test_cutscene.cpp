// The opening cutscene's card, skip bar and running time, and the credits
// roll's schedule and letters, on a world without a display.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ai/HealthComponent.h"
#include "audio/NarrationScript.h"
#include "base/FrameClock.h"
#include "core/GameStateManager.h"
#include "levelobjects/BreakableComponent.h"
#include "frontend/Credits.h"
#include "frontend/Cutscene.h"
#include "main/GameSubsystems.h"
#include "objects/Component.h"
#include "physics/KeyFrameComponent.h"
#include "physics/PhysicsComponent.h"
#include "render/Camera.h"
#include "render/OverlayTextureComponent.h"
#include "ErrorCapture.h"
#include "PlayerFrame.h"

namespace {

// Length of one simulated frame in seconds, so Run(2.4f, true) makes 24 updates.
constexpr float kDt = 0.1f;

class CutsceneTest : public ::testing::Test {
protected:
    // CutsceneLoad and CutsceneInit run first, and both timers are then set by hand. Each test
    // therefore begins with a full card time and a full running time, whatever those two calls
    // leave behind.
    void SetUp() override {
        StartPlayerWorld();
        InstallLevelObjectCalls();
        std::memset(KeyboardInput.held, 0, sizeof KeyboardInput.held);
        // No level file: the state runs on its card and bar alone, with a
        // camera node carrying the rail's clock.
        CurrentLevelName = "NotTheCutscene";
        PreviousLevelName = "NeonTreeSelect";
        GameStates.next = CurrentGameState = GameState::Cutscene;
        CutsceneLoad();
        CutsceneInit();
        Cutscene.disclaimerTimer = kDisclaimerSeconds;
        StateTimer = kCutsceneRunningSeconds;
        // The main camera's NodeId is pointed at this object, so the cutscene code finds a rail
        // through the camera and the tests can watch its Paused flag.
        GameObject* node = MakeObject(0, 0, 1, 1, Layer::NormalLayerFront, Texture::DebugCamera);
        rail = static_cast<KeyframedHostData*>(AddComponent(node, ComponentType::KeyframedHost)->data);
        MainCamera().NodeId = node->Id;
    }
    void TearDown() override {
        // The key array and the camera are globals that outlive the fixture. A key left held would
        // start filling the skip bar in the next test.
        std::memset(KeyboardInput.held, 0, sizeof KeyboardInput.held);
        MainCamera().NodeId = -1;
        StopPlayerWorld();
    }
    // Runs the state for seconds, holding a key or not.
    void Run(float seconds, bool holding) {
        KeyboardInput.held[EnumValue(InputActions::Jump1)] = holding;
        FrameDelta = kDt;
        // The small margin keeps float rounding in t from adding one more frame on short runs: for
        // 2.4 the loop ends near t = 2.4, above the limit of 2.3999.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            CutsceneUpdate();
            // Only the first request is kept, since requestedAt is negative just until then. The
            // time noted is the start of the frame, because elapsed grows afterwards.
            if (GameStates.next != GameState::Cutscene && requestedAt < 0) requestedAt = elapsed;
            elapsed += kDt;
        }
    }
    GameObject* Bar() { return GetObject(Cutscene.skipBar); }
    KeyframedHostData* rail = nullptr;
    float elapsed = 0;
    float requestedAt = -1;
};

TEST_F(CutsceneTest, SkippingNeedsTwoAndAHalfSecondsOfUnbrokenHolding) {
    Run(2.4f, true);
    EXPECT_EQ(GameStates.next, GameState::Cutscene);
    // The bar fills 0.6 wide from its left end, which stays put; full, it
    // ends inside the view's right edge.
    const double left = Bar()->Position.x - Bar()->Scale.x / 2;
    EXPECT_NEAR(Bar()->Scale.x, 2.4 / 2.5 * 0.6, 1e-4);
    EXPECT_NEAR(left + 0.6, GameSettings.aspectRatio - 0.06, 1e-6) << "grows rightwards, inside the view";
    Run(1.0f, false);
    EXPECT_FLOAT_EQ(Cutscene.skipHold, 0.0f) << "a release empties the bar";
    EXPECT_EQ(Bar()->Color.a, 1.0f) << "still shown within 1.2 s of the release";
    Run(0.3f, false);
    EXPECT_EQ(Bar()->Color.a, 0.0f) << "hidden once idle";
    Run(2.4f, true);
    EXPECT_EQ(GameStates.next, GameState::Cutscene) << "the bar started again from empty";
    Run(0.2f, true);
    EXPECT_EQ(GameStates.next, GameState::Game) << "a new game goes on to its first level";
    EXPECT_TRUE(Cutscene.skipDone);
}

TEST_F(CutsceneTest, FromTheMenuItReturnsToTheMenuOnce) {
    PreviousLevelName = "MainMenu";
    Run(3.0f, true);
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    GameStates.next = GameState::Cutscene;  // a second request would show here
    // Long enough to outlast both the hold time and the card with the whole running time, which
    // ends before 168.6 s in the next test. Neither may ask a second time.
    Run(200.0f, true);
    EXPECT_EQ(GameStates.next, GameState::Cutscene);
}

TEST_F(CutsceneTest, TheCardHoldsTheRailThenTheRunningTimeEndsTheState) {
    GameObject* card = GetObject(Cutscene.disclaimerCard);
    ASSERT_NE(card, nullptr);
    Run(0.6f, false);
    EXPECT_TRUE(rail->Paused);
    EXPECT_GT(card->Color.a, 0.0f);
    EXPECT_LT(card->Color.a, 1.0f) << "fading in";
    Run(3.0f, false);
    EXPECT_EQ(card->Color.a, 1.0f);
    EXPECT_FLOAT_EQ(StateTimer, kCutsceneRunningSeconds) << "the story waits behind the card";
    Run(4.0f, false);
    EXPECT_FALSE(rail->Paused);
    EXPECT_EQ(card->Color.a, 0.0f);
    EXPECT_LT(StateTimer, kCutsceneRunningSeconds);
    // The runs add up to 165.6 s here, just short of the end, and to 168.6 s after the next one,
    // so the end is caught between the two.
    Run(158.0f, false);
    EXPECT_EQ(GameStates.next, GameState::Cutscene);
    Run(3.0f, false);
    EXPECT_EQ(GameStates.next, GameState::Game);
    EXPECT_NEAR(requestedAt, kDisclaimerSeconds + kCutsceneRunningSeconds, 0.25f);
}

// Once the card is gone the spoken line is written out; switched off in
// the options, nothing is.
TEST_F(CutsceneTest, SubtitlesShowTheSpokenLineUnlessSwitchedOff) {
    const auto shown = [] { return Cutscene.subtitleRows[0].text + Cutscene.subtitleRows[1].text; };
    Run(kDisclaimerSeconds - 1.0f, false);
    EXPECT_EQ(shown(), "") << "not under the card";
    Run(1.2f, false);
    rail->CurrentTime = 0.5;
    Run(kDt, false);
    EXPECT_NE(shown(), "");
    EXPECT_EQ(Cutscene.subtitleLine, 0);
    GameSettings.subtitles = false;
    Run(kDt, false);
    EXPECT_EQ(shown(), "");
    GameSettings.subtitles = true;
    Run(kDt, false);
    EXPECT_NE(shown(), "");
}

// The sound tool's timing file: a line shows from its first word to a
// moment after its last, never into the next; a file that does not fit the
// script is reported and the subtitles keep the voice's usual pace.
TEST(NarrationTiming, LinesShowWhereTheTimingFileHearsThem) {
    const std::string path = testing::TempDir() + "narration.timing";
    const auto write = [&](int rows) {
        std::ofstream out(path);
        out << "# start end\n";
        for (int i = 0; i < rows; ++i) out << i * 10.0 << " " << i * 10.0 + 2.0 << "\n";
    };
    write(static_cast<int>(kNarrationLineCount));
    ASSERT_TRUE(LoadNarrationTiming(path));
    const struct {
        double at;
        int line;
    } cases[] = {{0.0, 0}, {3.4, 0}, {3.6, -1}, {10.0, 1}, {9.9, -1}, {122.0, 12}, {124.0, -1}};
    for (const auto& c : cases) EXPECT_EQ(NarrationLineAt(c.at), c.line) << c.at << " s";

    for (int rows : {static_cast<int>(kNarrationLineCount) - 1, -1}) {  // a line short, and no file
        if (rows < 0) std::remove(path.c_str()); else write(rows);
        ErrorCapture errors;
        EXPECT_FALSE(LoadNarrationTiming(path));
        EXPECT_EQ(errors.errors().size(), 1u);
        EXPECT_EQ(NarrationLineAt(0.5), 0) << "the usual pace";
        EXPECT_EQ(NarrationLineAt(3.6), 0);
    }
}

// Reuses the fixture's world under its own suite name. SetUp still leaves the game in the Cutscene
// state, so a credits test that needs the Game state must set it itself.
class CreditsTest : public CutsceneTest {};

// Frames of the object pass in update mode (the breaks' note bursts would
// draw in draw mode) with the end-of-frame work.
int LiveGlyphs() {
    int n = 0;
    for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront)]) {
        // Adds 1 for each pool entry in use that draws with the font slot. The camera node from
        // SetUp shares this layer but has another texture, so it is not counted.
        n += o->PoolIndex != -1 && o->TextureSlot == Texture::DebugFont;
    }
    return n;
}

TEST_F(CreditsTest, LinesComeOnScheduleAtMostOneAFrame) {
    BuildCreditsRoll();
    ASSERT_EQ(CreditsRoll.creditsQueue.size(), 49u);
    EXPECT_FLOAT_EQ(CreditsRoll.creditsQueue.front().first, 2.0f);
    EXPECT_NEAR(CreditsRoll.lastLineTime, 64.2f, 1e-4f);
    // Far past the first two lines' times, one frame still builds one line.
    CreditsRoll.creditsClock = 3.0f;
    UpdateCreditsRoll();
    EXPECT_EQ(CreditsRoll.creditsQueue.size(), 48u);
    const int firstLine = LiveGlyphs();
    // One object for each character, nine for this line.
    EXPECT_EQ(firstLine, static_cast<int>(std::strlen("QUILLFEN!")));
    UpdateCreditsRoll();
    EXPECT_EQ(CreditsRoll.creditsQueue.size(), 47u);
    EXPECT_GT(LiveGlyphs(), firstLine);
    CreditsRoll.creditsClock = 2.9f;  // before line 3 (at 5.6 s)
    UpdateCreditsRoll();
    EXPECT_EQ(CreditsRoll.creditsQueue.size(), 47u);
    // Numbers just outside the 49 lines must be ignored without touching the queue.
    BuildCreditLine(0);
    BuildCreditLine(50);
    EXPECT_EQ(CreditsRoll.creditsQueue.size(), 47u);
}

TEST_F(CreditsTest, LettersRiseBreakAtOneHitAndGoAfterTenSeconds) {
    BuildCreditLine(4);
    // Ids are kept instead of pointers because the letters are removed during the test, and
    // looking up an id then gives null.
    std::vector<int> ids;
    for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront)]) {
        if (o->PoolIndex != -1 && o->TextureSlot == Texture::DebugFont) ids.push_back(o->Id);
    }
    ASSERT_FALSE(ids.empty());
    GameObject* letter = GetObject(ids[0]);
    const auto* physics = GetComponentData<PhysicsData>(letter, ComponentType::Physics);
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->Velocity.y, 4.0);
    EXPECT_TRUE(physics->PassThrough);
    EXPECT_EQ(letter->CollisionLayer, CollisionLayer::Collectables);
    EXPECT_FALSE(letter->Ghost);
    EXPECT_NEAR(letter->Position.y, -10.860879898071289 - 1.0, 1e-9) << "the line's top edge below the view";
    ASSERT_NE(GetComponent(letter, ComponentType::Material), nullptr);
    ASSERT_NE(GetComponent(letter, ComponentType::OverlayTexture), nullptr);
    DamageObject(letter, -1);
    RunUndrawnFrames(2);
    EXPECT_TRUE(GetComponentData<BreakableData>(letter, ComponentType::Breakable)->broken);
    // With the two frames above this is 612, or 10.2 s at 60 frames a second.
    RunUndrawnFrames(610);
    for (int id : ids) EXPECT_EQ(GetObject(id), nullptr) << "gone 10 s after the line came";
}

TEST_F(CreditsTest, TheGameReturnsToTheMenuTenSecondsAfterTheLastLine) {
    CurrentLevelName = "Credits";
    GameStates.next = CurrentGameState = GameState::Game;
    StartCreditsRoll();
    FrameDelta = 0.5f;
    int frames = 0;
    // The cap ends the loop if the menu is never asked for; 1000 frames of 0.5 s are far more than
    // the 74.2 s needed.
    while (GameStates.next == GameState::Game && frames < 1000) {
        UpdateCreditsInGame();
        ProcessDeferredObjects();
        ++frames;
    }
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    EXPECT_GT(CreditsRoll.creditsClock, 74.2f);
    // The last line is due at 64.2 s and the wait is 10 s. The clock moves in steps of 0.5 s, so
    // it may pass 74.2 by at most one step.
    EXPECT_LE(CreditsRoll.creditsClock, 74.2f + 0.5f);
    EXPECT_TRUE(CreditsRoll.creditsQueue.empty());
}

}  // namespace
