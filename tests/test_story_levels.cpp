// The levels "Welcome!" and "Credits" as built into the game folder: the
// opening story's rail frames a picture for every line of the narration and
// ends on the title; the credits stage keeps players and every credit line
// in view. Runs the real state code and component pass without drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "frontend/Credits.h"
#include "frontend/Cutscene.h"
#include "levels/LevelLoad.h"
#include "physics/KeyFrameComponent.h"
#include "PlayerFrame.h"

namespace {

constexpr double kAspect = 16.0 / 9.0;
constexpr float kDt = 0.05f;

struct View {
    double left, right, bottom, top;
};

View MainView() {
    const Camera& c = MainCamera();
    const double halfW = kAspect / c.Zoom.x, halfH = 1.0 / c.Zoom.y;
    return {c.Position.x - halfW, c.Position.x + halfW, c.Position.y - halfH, c.Position.y + halfH};
}

bool InView(const GameObject* o, const View& v) {
    const double hw = std::abs(o->Scale.x) / 2, hh = std::abs(o->Scale.y) / 2;
    return o->Position.x - hw >= v.left && o->Position.x + hw <= v.right && o->Position.y - hh >= v.bottom &&
           o->Position.y + hh <= v.top;
}

bool IsPicture(Texture t) {
    const int v = EnumValue(t);
    return (v >= EnumValue(Texture::cutscene_animal1) && v <= EnumValue(Texture::cutscene_muscleman)) ||
           t == Texture::QuillfenLogo;
}

// The picture wholly in view, or Last when there is none.
Texture PictureInView() {
    const View v = MainView();
    for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerBack)]) {
        if (o->PoolIndex != -1 && IsPicture(o->TextureSlot) && InView(o, v)) return o->TextureSlot;
    }
    for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront)]) {
        if (o->PoolIndex != -1 && IsPicture(o->TextureSlot) && InView(o, v)) return o->TextureSlot;
    }
    return Texture::Last;
}

// One frame without drawing: the state's update, the players' and the
// layers' component passes from the back, the cameras, the deferred work.
void Frame(void (*stateUpdate)()) {
    FrameDelta = kDt;
    RebuildQuadtree();
    if (stateUpdate != nullptr) stateUpdate();
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        std::vector<GameObject*>& pool = LayerPools[layer];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            GameObject* o = pool[i];
            if (o->PoolIndex == -1) continue;
            RunComponentPass(o, 0, nullptr);
            // What drawing does for a camera node: it steers the camera.
            if (o->TextureSlot != Texture::DebugCamera) continue;
            if (o->Moved) RefreshTransform(o, false);
            o->Moved = false;
            if (IsOnScreen(o)) HandleCameraNode(o);
        }
    }
    UpdateAllCameras();
    EndFrameInput();
    ProcessDeferredObjects();
}

class StoryLevels : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        InstallLevelObjectCalls();
        InstallCameraObjectHooks();
        std::memset(KeyboardInput.held, 0, sizeof KeyboardInput.held);
    }
    void TearDown() override { StopPlayerWorld(); }
};

TEST_F(StoryLevels, TheOpeningStoryShowsAPictureForEveryLineOfTheNarration) {
    CurrentLevelName = "Welcome!";
    LevelToLoad = "A Nice Start";
    PreviousLevelName = "NeonTreeSelect";
    GameStates.next = CurrentGameState = GameState::Cutscene;
    CutsceneLoad();
    CutsceneInit();
    EXPECT_EQ(LevelToLoad, "A Nice Start") << "the first level still follows";
    ASSERT_EQ(MainCamera().Type, CameraType::ManualCameraTranslation);
    GameObject* node = GetObject(MainCamera().NodeId);
    ASSERT_NE(node, nullptr) << "the level has a camera node";
    auto* rail = GetComponentData<KeyframedHostData>(node, ComponentType::KeyframedHost);
    ASSERT_NE(rail, nullptr) << "the node carries its own clock";
    EXPECT_TRUE(rail->Paused) << "the story waits for the card";
    EXPECT_FALSE(rail->Loop);
    EXPECT_GE(rail->EndTime, kCutsceneRunningSeconds);
    EXPECT_EQ(rail->Condition3.Type, KeyframeConditionType::DialogAttached);
    ASSERT_FALSE(rail->Condition3.Parameters.empty());
    EXPECT_EQ(static_cast<int>(rail->Condition3.Parameters[0]), EnumValue(dialog::Cutscene_1));

    // Behind the card the rail stands still on the first picture.
    for (float t = 0; t < kDisclaimerSeconds - 0.5f; t += kDt) Frame(CutsceneUpdate);
    EXPECT_TRUE(MainCamera().Locked) << "the node, red 0, locks the camera";
    EXPECT_LT(rail->CurrentTime, 0.02);
    EXPECT_EQ(PictureInView(), Texture::cutscene_book1);

    // Half a second into each line of the narration (its start times in the
    // voice track), the picture told about is wholly in view.
    const struct {
        double at;
        Texture picture;
    } lines[] = {
        {0.5, Texture::cutscene_book1},           {47.3, Texture::cutscene_animal1},
        {56.5, Texture::cutscene_bag},            {59.0, Texture::cutscene_bag_open},
        {68.4, Texture::cutscene_animal2},        {80.0, Texture::cutscene_book1_open1},
        {88.0, Texture::cutscene_book1_open2},    {98.4, Texture::cutscene_book1_open3},
        {108.1, Texture::cutscene_book1_open4},   {118.5, Texture::cutscene_clothes},
        {123.0, Texture::cutscene_muscleman},     {130.2, Texture::cutscene_animal3},
        {155.0, Texture::QuillfenLogo},
    };
    for (const auto& line : lines) {
        while (rail->CurrentTime < line.at && GameStates.next == GameState::Cutscene) Frame(CutsceneUpdate);
        EXPECT_EQ(PictureInView(), line.picture)
            << "at " << line.at << " s the view is at " << MainCamera().Position.x;
        EXPECT_EQ(MainCamera().Position.x, node->Position.x) << "locked on the node";
        EXPECT_DOUBLE_EQ(MainCamera().Zoom.y, 2.0 / node->Scale.y);
    }
    while (GameStates.next == GameState::Cutscene && rail->CurrentTime < 170) Frame(CutsceneUpdate);
    EXPECT_EQ(GameStates.next, GameState::Game) << "the running time ends the story";
    EXPECT_EQ(PictureInView(), Texture::QuillfenLogo) << "on the title to the last frame";
}

TEST_F(StoryLevels, TheCreditsStageKeepsPlayersAndEveryLineInView) {
    CurrentLevelName = LevelToLoad = "Credits";
    GameStates.next = CurrentGameState = GameState::Game;
    LoadLevel("Credits", false, -1);
    StartCreditsRoll();
    for (int i = 0; i < 5; ++i) Frame(nullptr);
    ASSERT_EQ(MainCamera().Type, CameraType::ManualCameraTranslation);
    const View view = MainView();
    EXPECT_NEAR(view.bottom, -10.0, 1e-9);
    EXPECT_GT(view.bottom, -10.860879898071289) << "lines start just below the view";

    // A joined player drops onto the stage and stays in sight.
    KeyboardInput.pressed[EnumValue(InputActions::Jump1)] = true;
    JoinPlayers();
    ASSERT_EQ(JoinedCount(), 1);
    SpawnPlayers();
    for (int i = 0; i < 60; ++i) Frame(nullptr);
    GameObject* player = GetObject(PlayerSlots[0].object);
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->Position.y, view.bottom);
    EXPECT_LT(player->Position.y, -4.0) << "standing on the floor";
    KeyboardInput.held[EnumValue(InputActions::Right1)] = true;
    for (int i = 0; i < 200; ++i) Frame(nullptr);
    KeyboardInput.held[EnumValue(InputActions::Right1)] = false;
    EXPECT_TRUE(InView(player, MainView())) << "the pillar stops a player at the edge";

    // Every line fits across the view.
    for (int line = 1; line <= kCreditLineCount; ++line) {
        BuildCreditLine(line);
        for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront)]) {
            if (o->PoolIndex == -1 || o->TextureSlot != Texture::DebugFont) continue;
            EXPECT_GE(o->Position.x - o->Scale.x / 2, view.left) << "line " << line << ": " << CreditLineText(line);
            EXPECT_LE(o->Position.x + o->Scale.x / 2, view.right) << "line " << line << ": " << CreditLineText(line);
            DestroyObject(o);
        }
        ProcessDeferredObjects();
    }
}

}  // namespace
