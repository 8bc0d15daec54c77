// The hurt, knock-out, respawn, capture, riding and travelling rules that
// every character follows, checked for each of the four in one table.
#include <gtest/gtest.h>

#include <string>

#include "ENUM_MACRO.h"
#include "ai/HealthComponent.h"
#include "PlayerFrame.h"

namespace {

// Runs the same scenarios for four characters, with whatever differs between them kept in one
// table row per character. The fixture starts a player world with a floor, and each test reads its
// row through rules(), creates the character, sets flags, damage or input, and runs frames until
// the rule should show. State 0 is the default state for all four, so it is written as a plain
// number. Riding, travelling and respawning can replace an object, so tests that use them fetch it
// again through SlotObject instead of keeping a pointer.
struct CharacterRules {
    const char* name;
    CharacterID character;
    int spawning, knockedOut, deadOnGround, instantDeath;  // its state numbers
    Texture damageSprite, rideSprite;
    soundFX getHit;
    Vec2d seat;  // where a rider sits on it
};

// State numbers come from each character's own state list, so the same state has different values
// per row, and a change to such a list must be repeated here.
const CharacterRules kCharacters[] = {
    {"Samson", CharacterID::Samson, 13, 15, 16, 17, Texture::SamsonDamage, Texture::SamsonRide,
     soundFX::GetHit_Samson, {1.1, 2.3}},
    {"Styx", CharacterID::Styx, 8, 10, 11, 12, Texture::StyxDamage, Texture::StyxRide, soundFX::GetHit_Styx,
     {1.5, 2.8}},
    {"Chromeo", CharacterID::Chromeo, 8, 10, 11, 12, Texture::ChromeoDamage, Texture::ChromeoRide,
     soundFX::GetHit_Chromeo, {0.8, 1.8}},
    {"Reznor", CharacterID::Reznor, 7, 9, 10, 11, Texture::ReznorDamage, Texture::ReznorRide,
     soundFX::GetHit_Reznor, {0.9, 2.5}},
};

class CharacterRulesTest : public ::testing::TestWithParam<CharacterRules> {
protected:
    void SetUp() override {
        StartPlayerWorld();
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopPlayerWorld(); }

    const CharacterRules& rules() const { return GetParam(); }
    // The character on the keyboard in slot 0, through its spawning growth.
    GameObject* Create(double x = 0.0, int slot = 0, int device = kKeyboardDevice) {
        return JoinAndCreate(slot, rules().character, x, 3, device);
    }
    static PlayerData& P(GameObject* o) { return *PlayerOf(o); }
    static HealthData& H(GameObject* o) { return *GetComponentData<HealthData>(o, ComponentType::Health); }
    static double GravityY(GameObject* o) { return GravityOf(o).y; }
};

TEST_P(CharacterRulesTest, SpawnsGrowingThenHurtBlinksAndRevertsFurtherHits) {
    // The slot is filled by hand because Create returns a character that has finished growing, and
    // here the start at height 0 has to be seen.
    PlayerSlots[0].device = kKeyboardDevice;
    PlayerSlots[0].character = rules().character;
    PlayerSlots[0].joined = true;
    GameObject* o = CreatePlayer(0, 0, 3);
    EXPECT_EQ(CharacterStateOf(o), rules().spawning);
    EXPECT_EQ(o->Scale.y, 0.0);
    // The frame limit turns a character that stays in its spawning state into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 120 && CharacterStateOf(o) != 0; ++i) RunFrame();
    EXPECT_EQ(CharacterStateOf(o), 0);
    EXPECT_EQ(o->Scale.y, 5.0);
    RunFrames(30);

    // Damage is a negative amount. One point leaves 1 health, so a fresh character has 2.
    DamageObject(o, -1);
    RunFrame();
    EXPECT_TRUE(P(o).Hurt);
    EXPECT_EQ(H(o).health, 1);
    EXPECT_EQ(Sounds().Count(rules().getHit), 1);
    EXPECT_EQ(o->Color.a, 0.5f);
    RunFrames(7);  // past 0.2 s of the 0.4 s blink cycle: the timer runs twice a frame
    EXPECT_EQ(o->Color.a, 1.0f);
    // This hit lands while the character is still blinking. Health stays at 1, where a counted hit
    // would have brought it to 0 and knocked the character out.
    DamageObject(o, -1);
    RunFrame();
    EXPECT_EQ(H(o).health, 1);  // reverted while blinking
    EXPECT_NE(CharacterStateOf(o), rules().knockedOut);
    RunFrames(120);
    EXPECT_FALSE(P(o).Hurt);
    EXPECT_EQ(o->Color.a, 1.0f);
    EXPECT_LT(o->Color.g, 1.0f);  // tinted below full health
}

TEST_P(CharacterRulesTest, KnockedOutLiesDownUntilTheRespawnBringsItBack) {
    GameObject* o = Create();
    const int oldId = o->Id;
    // Two points take the whole health in one hit.
    DamageObject(o, -2);
    RunFrames(2);
    EXPECT_EQ(CharacterStateOf(o), rules().knockedOut);
    EXPECT_TRUE(P(o).Dying);
    EXPECT_DOUBLE_EQ(GravityY(o), -100.0);
    // Further hits do not restart the animation.
    DamageObject(o, -1);
    RunFrames(70);
    EXPECT_EQ(CharacterStateOf(o), rules().deadOnGround);
    EXPECT_TRUE(P(o).KnockedOut);
    EXPECT_FALSE(P(o).Dying);
    EXPECT_TRUE(AllPlayersDown());

    // The respawn makes a new object with a new id, so the old pointer is of no use from here on.
    // The newcomer starts out Hurt, which gives it the same blinking protection as after a hit.
    RespawnAt(10, 5);
    RunFrame();
    GameObject* fresh = SlotObject(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->Id, oldId);
    EXPECT_EQ(CharacterOfObject(fresh), rules().character);
    EXPECT_EQ(CharacterStateOf(fresh), rules().spawning);
    EXPECT_TRUE(P(fresh).Hurt);
    EXPECT_FALSE(AllPlayersDown());
}

TEST_P(CharacterRulesTest, InstantDeathFallsThroughTheLevelAndFreesTheSlot) {
    GameObject* o = Create();
    // The id is kept because the object is destroyed during the run, after which the pointer must
    // not be followed.
    const int id = o->Id;
    DamageObject(o, kInstantKillAmount);
    RunFrame();
    EXPECT_EQ(CharacterStateOf(o), rules().instantDeath);
    EXPECT_TRUE(o->Ghost);
    RunFrames(125);
    EXPECT_EQ(GetObject(id), nullptr);
    EXPECT_EQ(PlayerSlots[0].object, -1);
    EXPECT_TRUE(AllPlayersDown());
}

// Being captured switches gravity off and shows the damage sprite. Six presses alternating between
// left and right, one per frame, set the character free; gravity then returns to -100 and the
// state to 0.
TEST_P(CharacterRulesTest, ACapturedPlayerMashesFreeBackToItsDefaultState) {
    GameObject* o = Create();
    P(o).Captured = true;
    RunFrame();
    EXPECT_EQ(o->TextureSlot, rules().damageSprite);
    EXPECT_DOUBLE_EQ(GravityY(o), 0.0);
    for (int i = 0; i < 6; ++i) {
        const InputActions a = i % 2 == 0 ? InputActions::Left1 : InputActions::Right1;
        Press(a);
        RunFrame();
        Release(a);
    }
    EXPECT_FALSE(P(o).Captured);
    EXPECT_DOUBLE_EQ(GravityY(o), -100.0);
    RunFrames(2);
    EXPECT_EQ(CharacterStateOf(o), 0);
}

TEST_P(CharacterRulesTest, RidesAndCarriesARiderOnItsOwnSeat) {
    // The character climbs onto a Samson (slot 1), then carries him. Riding
    // moves the rider to another layer, so objects are looked up afresh.
    JoinAndCreate(1, CharacterID::Samson, 0.5, 3, 0);
    Create();
    // Up together with Jump climbs onto the character nearby; Jump alone, further down, gets off
    // again.
    Hold(InputActions::Up1);
    Press(InputActions::Jump1);
    RunFrame();
    Release(InputActions::Up1);
    Release(InputActions::Jump1);
    ASSERT_TRUE(P(SlotObject(0)).Riding);
    EXPECT_EQ(SlotObject(0)->TextureSlot, rules().rideSprite);
    RunFrames(2);
    GameObject* mount = SlotObject(1);
    EXPECT_NEAR(SlotObject(0)->Position.y, mount->Position.y + mount->CollisionOffset.y + 2.3, 1e-9);
    Press(InputActions::Jump1);
    RunFrame();
    Release(InputActions::Jump1);
    EXPECT_FALSE(P(SlotObject(0)).Riding);
    RunFrames(90);

    GameObject* rider = SlotObject(1);
    // For the second half the roles are swapped: Samson is put right on top of the character, and
    // the transform is refreshed so that RequestRide sees him at the new place.
    rider->Position = SlotObject(0)->Position;
    RefreshTransform(rider, false);
    ASSERT_EQ(RequestRide(rider), SlotObject(0));
    RunFrames(2);
    mount = SlotObject(0);
    rider = SlotObject(1);
    // The seat lies behind the mount's centre, so its x changes sign with the facing. On Styx
    // facing left the rider sits 1.5 to the right, and facing right 1.5 to the left.
    const double d = FacesLeft(mount) ? rules().seat.x : -rules().seat.x;
    EXPECT_NEAR(rider->Position.x, mount->Position.x + mount->CollisionOffset.x + d, 1e-9);
    EXPECT_NEAR(rider->Position.y, mount->Position.y + mount->CollisionOffset.y + rules().seat.y, 1e-9);
}

TEST_P(CharacterRulesTest, TravelsBackToTheLeadIgnoringWalls) {
    GameObject* lead = JoinAndCreate(1, CharacterID::Samson, 0, 3, 0);
    GameObject* o = Create(-60);
    Block(-30, 20, 2, 40);  // a wall between them
    P(o).Travelling = true;
    P(o).TravelTarget = lead->Id;
    // Ten frames are too few to arrive, so this checks that the trip is under way; the 180 that
    // follow are enough to pass the wall and end within 4 units of the lead.
    RunFrames(10);
    o = SlotObject(0);
    EXPECT_TRUE(P(o).Travelling);
    EXPECT_GT(o->Position.x, -60.0);
    RunFrames(180);
    o = SlotObject(0);
    EXPECT_FALSE(P(o).Travelling);
    EXPECT_EQ(o->Rotation, 0.0);
    EXPECT_NEAR(o->Position.x, lead->Position.x, 4.0);
}

// A Jump press after a ground pound, a dodge or an attack, at each frame
// 0 to 20 from it: whenever a Default update of the character runs on the
// ground in the frame of the press, the jump starts in that frame, and one
// press never starts two jumps. Slot players run twice a frame; the press
// must reach the first Default update even when the frame's first run only
// entered Default.
enum class Before { GroundPound, Dodge, Attack };

// One frame as the game runs it, looking at the character between the
// players' early pass and the layer pass.
struct FrameView {
    int stateBetween = -1;
    bool groundBetween = false;
};
FrameView RunFrameLooking(GameObject* o) {
    FrameView view;
    FrameDelta = kTestFrame;
    RebuildQuadtree();
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
    }
    view.stateBetween = CharacterStateOf(o);
    view.groundBetween = PlayerOf(o)->OnGround;
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        std::vector<GameObject*>& pool = LayerPools[layer];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (pool[i]->PoolIndex != -1) RunComponentPass(pool[i], 1, nullptr);
        }
    }
    EndFrameInput();
    ProcessDeferredObjects();
    return view;
}

// Presses a key for one frame.
void Tap(InputActions a) {
    Press(a);
    RunFrame();
    Release(a);
}

struct PressOutcome {
    bool defaultOnGround = false;  // a Default update ran on the ground in the frame of the press
    bool enteredInFirstRun = false;  // ... and the frame's first run had only entered Default
    int jumpsInFrame = 0;
    int jumpsInAll = 0;  // in that frame and the 30 after it
};

// A fresh world with the character standing on a floor, the action, then
// Jump pressed for one frame offset frames after it (after a ground pound:
// after its landing).
PressOutcome PressJumpAfter(const CharacterRules& character, Before before, int offset) {
    StartPlayerWorld();
    Block(0, 0, 400, 10);
    GameObject* o = JoinAndCreate(0, character.character, 0, 3);
    const std::string states = std::string(character.name) + "State";
    const int groundPoundEnd = EnumIndexOf(states.c_str(), "GroundPoundEnd");
    switch (before) {
        case Before::GroundPound:
            Press(InputActions::Jump1);
            RunFrames(12);
            Release(InputActions::Jump1);
            Hold(InputActions::Down1);
            for (int i = 0; i < 240 && CharacterStateOf(o) != groundPoundEnd; ++i) RunFrame();
            Release(InputActions::Down1);
            EXPECT_EQ(CharacterStateOf(o), groundPoundEnd);
            break;
        case Before::Dodge: Tap(InputActions::Dodge); break;
        case Before::Attack: Tap(InputActions::Action); break;
    }
    for (int i = 1; i < offset; ++i) RunFrame();
    PressOutcome outcome;
    const int stateBefore = CharacterStateOf(o);
    const int jumpsBefore = Sounds().Count(soundFX::ActionJumpStart);
    Press(InputActions::Jump1);
    const FrameView view = RunFrameLooking(o);
    Release(InputActions::Jump1);
    outcome.defaultOnGround = view.stateBetween == 0 && view.groundBetween;
    outcome.enteredInFirstRun = outcome.defaultOnGround && stateBefore != 0;
    outcome.jumpsInFrame = Sounds().Count(soundFX::ActionJumpStart) - jumpsBefore;
    RunFrames(30);
    outcome.jumpsInAll = Sounds().Count(soundFX::ActionJumpStart) - jumpsBefore;
    StopPlayerWorld();
    return outcome;
}

TEST(PressOnceTest, AJumpPressIsActedOnOnceAndNeverLost) {
    int enteredInFirstRun = 0;
    for (const CharacterRules& character : kCharacters) {
        for (Before before : {Before::GroundPound, Before::Dodge, Before::Attack}) {
            for (int offset = 0; offset <= 20; ++offset) {
                SCOPED_TRACE(::testing::Message() << character.name << " after " << static_cast<int>(before)
                                                  << " (pound, dodge, attack), offset " << offset);
                const PressOutcome outcome = PressJumpAfter(character, before, offset);
                if (outcome.defaultOnGround) {
                    EXPECT_EQ(outcome.jumpsInFrame, 1) << "the press was lost";
                }
                EXPECT_LE(outcome.jumpsInAll, 1) << "the press was acted on twice";
                enteredInFirstRun += outcome.enteredInFirstRun ? 1 : 0;
            }
        }
    }
    // The table holds the timing that used to lose the press.
    EXPECT_GT(enteredInFirstRun, 0);
}

// The row's name becomes part of the test name, so it has to be unique and made of characters that
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(AllFour, CharacterRulesTest, ::testing::ValuesIn(kCharacters),
                         [](const ::testing::TestParamInfo<CharacterRules>& info) { return info.param.name; });

}  // namespace
