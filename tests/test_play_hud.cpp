// What players see of their own play, through the real game in this process
// (start-up, the main loop on a fake clock, keys on SDL's event queue, a
// virtual controller): the corner display follows a pick-up, a hit and a
// death in the frame they happen and names the death's cause, hides under
// the pause menu, stays inside the view and off its middle at 4:3 and
// 16:9; a teaching sign names the nearest player's control; the
// cutscene's skip caption is inside the view from the start and any key,
// bound or not, held for 2.5 s skips.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>

#include "RealLoopTest.h"
#include "ScreenDriver.h"
#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "frontend/Cutscene.h"
#include "frontend/PlayHud.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/SignComponent.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {

class PlayHudLoop : public RealLoopTest {
protected:
    void SetUp() override {
        RealLoopTest::SetUp();
        if (IsSkipped()) return;
        driver.LinkContent();
        PlatformCalls().pollEvent = PollWithoutFocusLoss;
        StartGame();
        Resize(960, 720);
    }
    void Resize(int w, int h) {
        SDL_SetWindowFullscreen(GameWindow, 0);
        SDL_SetWindowSize(GameWindow, w, h);
        OnWindowResized(w, h);
        Frame();
    }
    // The sandbox in the Game state with the keyboard player standing in it.
    void PlaySandbox() {
        LevelToLoad = "sandbox";
        RequestGameState(GameState::Game, 0.0f);
        ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Game && GameStates.next == GameState::Game; }));
        Key(InputActions::Right1);  // joins the keyboard
        ASSERT_TRUE(RunUntil([] { return SlotObject(0) != nullptr && PlayHud.panels[0].built; }));
        ASSERT_TRUE(RunUntil([] {
            const PlayerData* p = PlayerOf(SlotObject(0));
            return p != nullptr && p->OnGround && !p->Hurt;  // the respawn blink is over
        }));
    }
    // An object touching the keyboard player, picked up or felt next frame.
    GameObject* AtPlayer(Texture texture, CollisionLayer layer) {
        const GameObject* player = SlotObject(0);
        GameObject* o = CreateObject(texture, Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, -1, layer,
                                     player->Position.x, player->Position.y, 2.0, 2.0, 1, 1, 1, 1, 0.0);
        o->Collidable = true;
        return o;
    }
    static int SlotNotes() {
        int n = 0;
        for (int k : PlayerSlots[0].notes) n += k;
        return n;
    }
    static int SlotHealth() {
        const GameObject* o = SlotObject(0);
        const HealthData* h = o != nullptr ? GetComponentData<HealthData>(const_cast<GameObject*>(o), ComponentType::Health) : nullptr;
        const PlayerData* p = o != nullptr ? PlayerOf(const_cast<GameObject*>(o)) : nullptr;
        return h != nullptr && p != nullptr && !IsDown(*p) ? h->health : 0;
    }
    // The display shows what the slot holds after every frame, not a frame late.
    void FrameShowingSlot() {
        Frame();
        EXPECT_EQ(PlayHud.panels[0].notes, SlotNotes()) << "frame " << frames;
        EXPECT_EQ(PlayHud.panels[0].health, SlotHealth()) << "frame " << frames;
        EXPECT_EQ(PlayHud.panels[0].hitsSeen, PlayerSlots[0].hitsTaken) << "frame " << frames;
    }
    static void ExpectInsideViewAndOffItsMiddle(int slot) {
        Vec2d low, high;
        ASSERT_TRUE(PlayHudPanelExtent(slot, &low, &high));
        const double a = GameSettings.aspectRatio;
        EXPECT_GE(low.x, -a);
        EXPECT_LE(high.x, a);
        EXPECT_GE(low.y, -1.0);
        EXPECT_LE(high.y, 1.0);
        // The middle third of the view's width and height stays clear.
        const bool coversMiddle = low.x < a / 3 && high.x > -a / 3 && low.y < 1.0 / 3 && high.y > -1.0 / 3;
        EXPECT_FALSE(coversMiddle) << low.x << "," << low.y << " .. " << high.x << "," << high.y;
    }

    ScreenDriver driver;
};

TEST_F(PlayHudLoop, ValuesFollowPickUpHitAndDeathInTheirFrameAndHideUnderPause) {
    PlaySandbox();
    const int notesBefore = SlotNotes();
    EXPECT_EQ(PlayHud.panels[0].notes, notesBefore);

    // A pick-up: a red note at the player.
    GameObject* note = AtPlayer(Texture::Collectable_Note1_Red, CollisionLayer::Collectables);
    AddComponent(note, ComponentType::Collectables);
    ASSERT_TRUE(RunUntil([&] {
        FrameShowingSlot();
        return SlotNotes() > notesBefore;
    }, 30));
    EXPECT_EQ(PlayHud.panels[0].noteCount.text.rfind(std::to_string(notesBefore + 1), 0), 0u);

    // A hit from an enemy: one heart less and the panel flashes, the same frame.
    GameObject* stoopid = CreateObject(Texture::StoopidWalk, Layer::Enemy, 0, CollisionType::Rectangle, false, -1,
                                       CollisionLayer::Not_Specified, 500, 500, 1, 1, 1, 1, 1, 1, 0.0);
    static_cast<AIData*>(AddComponent(stoopid, ComponentType::AI)->data)->aiId = AI_ID::Stoopid;
    const int healthBefore = SlotHealth();
    NoteHitBy(SlotObject(0), stoopid);
    DamageObject(SlotObject(0), -1);
    FrameShowingSlot();
    EXPECT_EQ(PlayHud.panels[0].health, healthBefore - 1);
    EXPECT_GT(PlayHud.panels[0].flashSeconds, 0.0f);
    EXPECT_STREQ(PlayerSlots[0].lastHitCause, "Stoopid");

    // Paused: nothing of the display is drawn; resumed, it is back.
    Key(InputActions::Pause1);
    ASSERT_TRUE(GamePaused);
    Vec2d low, high;
    EXPECT_FALSE(PlayHudPanelExtent(0, &low, &high));
    Key(InputActions::Pause1);
    ASSERT_FALSE(GamePaused);
    EXPECT_TRUE(PlayHudPanelExtent(0, &low, &high));

    // A death on spikes, once the blink of the hit is over: no hearts, and
    // the caption names the spikes.
    ASSERT_TRUE(RunUntil([] { return !PlayerOf(SlotObject(0))->Hurt; }));
    GameObject* spikes = AtPlayer(Texture::Spike, CollisionLayer::Collectables);
    AddComponent(spikes, ComponentType::InstantKill);
    ASSERT_TRUE(RunUntil([&] {
        FrameShowingSlot();
        return PlayHud.panels[0].down;
    }, 30));
    EXPECT_EQ(PlayHud.panels[0].health, 0);
    EXPECT_EQ(PlayHud.panels[0].cause.text, "KO: Spikes");
    EXPECT_GT(PlayHud.panels[0].cause.glyphs.front()->Color.a, 0.0f);
}

TEST_F(PlayHudLoop, PanelsStayInsideTheViewAndOffItsMiddleAtEveryRatio) {
    PlaySandbox();
    PlugInController();
    Button(SDL_CONTROLLER_BUTTON_A);  // the pad joins the second slot
    ASSERT_TRUE(RunUntil([] { return PlayHud.panels[1].built && SlotObject(1) != nullptr; }));
    for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        Frame();
        for (int slot : {0, 1}) ExpectInsideViewAndOffItsMiddle(slot);
    }
}

TEST_F(PlayHudLoop, ASignNamesTheKeyOrTheButtonOfTheNearestPlayer) {
    PlaySandbox();
    PlugInController();
    Button(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntil([] { return SlotObject(1) != nullptr; }));
    const GameObject* keyboardPlayer = SlotObject(0);
    GameObject* sign = CreateObject(Texture::LevelElement_Sign, Layer::NormalLayerBack4, 0, CollisionType::Rectangle,
                                    false, -1, CollisionLayer::Not_Specified, keyboardPlayer->Position.x,
                                    keyboardPlayer->Position.y, 8, 8, 1, 1, 1, 1, 0.0);
    sign->Ghost = true;
    static_cast<AIData*>(AddComponent(sign, ComponentType::AI)->data)->aiId = AI_ID::Sign;
    auto* data = static_cast<SignData*>(AddComponent(sign, ComponentType::Sign)->data);
    data->lesson = SignLesson::Jump;

    // Far from the pad player, next to the keyboard player: the key.
    SlotObject(1)->Position.x = keyboardPlayer->Position.x + 40;
    Frame();
    EXPECT_EQ(data->rows[1].text, "Press " + ControlName(InputActions::Jump1, kKeyboardDevice));
    EXPECT_EQ(data->rows[1].text, "Press Space");
    // The pad player comes to stand at the sign: its button.
    const int padDevice = PlayerSlots[1].device;
    SlotObject(0)->Position.x = sign->Position.x - 40;
    SlotObject(1)->Position = sign->Position;
    Frame();
    EXPECT_EQ(data->rows[1].text, "Press " + ControlName(InputActions::Jump1, padDevice));
    EXPECT_EQ(data->rows[1].text, "Press A");
}

TEST_F(PlayHudLoop, SkipCaptionInsideTheViewFromTheStartAndAnUnboundKeyHeldSkips) {
    for (SDL_Scancode key : KeyboardInput.keys) ASSERT_NE(key, SDL_SCANCODE_X) << "X is to be a key no action uses";
    Resize(1920, 1080);
    CurrentLevelName = "Welcome!";
    RequestGameState(GameState::Cutscene, 0.0f);
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Cutscene && !Cutscene.skipCaption.glyphs.empty(); }));
    Frame();
    EXPECT_NE(Cutscene.skipCaption.text.find("any key"), std::string::npos);
    const double a = GameSettings.aspectRatio;
    for (const GameObject* glyph : Cutscene.skipCaption.glyphs) {
        EXPECT_GT(glyph->Color.a, 0.0f);
        EXPECT_LE(std::abs(glyph->Position.x) + glyph->Scale.x / 2, a);
        EXPECT_LE(std::abs(glyph->Position.y) + glyph->Scale.y / 2, 1.0);
    }

    // 2.4 s of X is not enough; after letting go, 2.5 s is.
    HoldKey(SDLK_x, true);
    for (int i = 0; i < 150; ++i) Frame();  // 2.4 s at 16 ms a frame
    EXPECT_EQ(GameStates.next, GameState::Cutscene);
    HoldKey(SDLK_x, false);
    Frame();
    HoldKey(SDLK_x, true);
    int held = 0;
    ASSERT_TRUE(RunUntil([&] { return GameStates.next != GameState::Cutscene || (++held, false); }, 170));
    EXPECT_GE(held, 155);
    HoldKey(SDLK_x, false);
}

TEST(NarrationSubtitles, LinesFollowTheVoiceAndSplitBetweenWords) {
    UseNarrationTiming({});  // the voice's usual pace
    EXPECT_EQ(NarrationLineAt(0.5), 0);
    EXPECT_EQ(NarrationLineAt(-1.0), -1);
    // After the first line and its linger, the break is silent.
    EXPECT_EQ(NarrationLineAt(11 * 60.0 / 140 + 3.0), -1);
    EXPECT_EQ(NarrationLineAt(1000.0), -1);
    int last = -1;
    for (double t = 0; t < 160; t += 0.25) last = std::max(last, NarrationLineAt(t));
    EXPECT_EQ(last, 12);  // every line comes up within the cutscene

    std::string first, second;
    SplitSubtitle("Quillfen is waiting.", 40, &first, &second);
    EXPECT_EQ(first, "Quillfen is waiting.");
    EXPECT_EQ(second, "");
    SplitSubtitle("The notes were scattered, the eggs were stolen, and the balloons drifted away.", 50, &first, &second);
    EXPECT_LE(first.size(), 50u);
    EXPECT_LE(second.size(), 50u);
    EXPECT_EQ(first + " " + second, "The notes were scattered, the eggs were stolen, and the balloons drifted away.");
}

}  // namespace
