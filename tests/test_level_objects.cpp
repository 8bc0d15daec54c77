// Level objects in play: pick-ups counted once and remembered, checkpoints
// that move the respawn point, breakable blocks and their damage overlay,
// and the pump button and balloon that end the level.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <string>

#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/SaveFolders.h"
#include "levelobjects/BreakableComponent.h"
#include "levelobjects/CheckPointComponent.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/PumpBalloonComponent.h"
#include "levelobjects/PumpButtonComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "frontend/VictoryBanner.h"
#include "levels/LevelLoad.h"
#include "physics/EnvironmentEffectComponent.h"
#include "physics/KeyFrameComponent.h"
#include "physics/Keyframe.h"
#include "levels/LevelWrite.h"
#include "main/GameSubsystems.h"
#include "objects/ObjectRecord.h"
#include "render/Draw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "ErrorCapture.h"
#include "PlayerFrame.h"

namespace {

// An object can hold several Sound components, so this walks every record instead of asking for
// one by kind. A record is counted when it has data, is a plain sound rather than another sound
// type, and currently carries the given effect. Tests rely on the count to tell one trigger from
// two.
int SoundsOn(GameObject* object, soundFX effect) {
    int n = 0;
    for (const ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        const auto& sound = *static_cast<const SoundComponent*>(record.data);
        n += sound.type == soundType::sound && sound.current == EnumValue(effect);
    }
    return n;
}

// Attaches a component and returns its data for the test to fill in. The cast is unchecked, so T
// has to be the data type that belongs to the kind passed in. A mismatch would compile and then
// write through the wrong layout.
template <class T>
T& Add(GameObject* object, ComponentType kind) {
    return *static_cast<T*>(AddComponent(object, kind)->data);
}

// Both helpers advance the game by fixed steps of FrameDelta without drawing, so waiting times in
// the tests are written as frame counts. Thirteen frames are used to get past 0.2 s, and a little
// over sixty to get past a second.
void Frame() { RunUndrawnFrames(1, FrameDelta); }
void Frames(int n) { RunUndrawnFrames(n, FrameDelta); }

// Dereferences the lookup directly, so the object must have a Health component. The same holds for
// OverlayOf and ItemOf with their own kinds.
HealthData& HealthOf(GameObject* object) { return *GetComponentData<HealthData>(object, ComponentType::Health); }

// The world is started afresh for each test, but ScreenQuad and the victory banner live outside it
// and take part in these tests: stage-clear, egg and token sounds land on the quad. Both are reset
// before and after each test, so a sound count of 1 means this test made it.
class LevelObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        InstallLevelObjectCalls();
        ResetVictoryBanner();
        // The components are destroyed first and the list of records is cleared after, since the
        // records are what lead to the data being destroyed.
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
    }
    void TearDown() override {
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
        ResetVictoryBanner();
        StopPlayerWorld();
    }
};

// Holds the key across the whole run, then lets go. No frame is run after the release, so a test
// that needs the player to react to it has to run more frames itself.
void WalkRight(int frames) {
    Hold(InputActions::Right1);
    Frames(frames);
    Release(InputActions::Right1);
}

// --- Breakables ---------------------------------------------------------

GameObject* MakeBlock(MaterialType material, int health = 10) {
    GameObject* block = MakeObject(20, 0, 2, 2);
    auto& h = Add<HealthData>(block, ComponentType::Health);
    // The maximum and the current value are set together, so the block starts undamaged. The
    // damage stages depend on the ratio between the two, which makes the default of 10 easy to
    // read as tenths.
    h.maxHealth = h.health = health;
    Add<BreakableData>(block, ComponentType::Breakable).material = material;
    // Starts the overlay fully transparent, so that an alpha of 1 later can come only from the
    // damage being shown.
    Add<OverlayTextureData>(block, ComponentType::OverlayTexture).OverlayColor.a = 0.0f;
    return block;
}

OverlayTextureData& OverlayOf(GameObject* o) {
    return *GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture);
}

TEST_F(LevelObjectTest, BreakableShowsItsDamageInStages) {
    GameObject* block = MakeBlock(MaterialType::Metal);
    struct Step {
        int change;
        float alpha;
        Texture overlay;  // checked while the overlay shows
    };
    // The steps build on one another, because one block is used throughout. Its health runs 10, 9,
    // 5, 10, 8, 1. Exactly half already counts as high damage, and healing to full hides the
    // overlay again, so a later hit has to bring it back.
    const Step steps[] = {
        {-1, 1.0f, Texture::LevelElement_MetalBlock_Damage_Low},   // 9 of 10
        {-4, 1.0f, Texture::LevelElement_MetalBlock_Damage_High},  // exactly half
        {+5, 0.0f, Texture::Last},                                 // healed to full: no overlay
        {-2, 1.0f, Texture::LevelElement_MetalBlock_Damage_Low},
        {-7, 1.0f, Texture::LevelElement_MetalBlock_Damage_High},  // 1 left
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(HealthOf(block).health);
        // The change goes in between frames and the breakable's update picks it up during the next
        // one. That update also sets lastChange back to 0, so a single hit isn't handled again a
        // frame later.
        ChangeHealthWithoutLatch(HealthOf(block), step.change);
        Frame();
        EXPECT_EQ(HealthOf(block).lastChange, 0) << "read and cleared";
        EXPECT_EQ(OverlayOf(block).OverlayColor.a, step.alpha);
        // With the overlay hidden its texture doesn't matter. Texture::Last in the healed step is
        // just a filler that is not compared.
        if (step.alpha > 0.0f) {
            EXPECT_EQ(OverlayOf(block).OverlayTextureSlot, step.overlay);
        }
        // Even at 1 of 10 the block must still be whole: high damage is a look, not a break.
        EXPECT_FALSE(GetComponentData<BreakableData>(block, ComponentType::Breakable)->broken);
    }
}

TEST_F(LevelObjectTest, BreakableBreaksOnceWithItsMaterialsSound) {
    struct Case {
        MaterialType material;
        int woodSounds, metalSounds;
    };
    for (const Case& c : {Case{MaterialType::Wood, 1, 0}, Case{MaterialType::Metal, 0, 1},
                          Case{MaterialType::None, 0, 0}}) {
        SCOPED_TRACE(EnumValue(c.material));
        // Three points of health against a hit of five: the break has to work when the damage
        // overshoots what is left as well as when it lands exactly on zero.
        GameObject* block = MakeBlock(c.material, 3);
        auto& spawner = Add<SpawnerData>(block, ComponentType::Spawner);
        // The id is kept because the last check asks whether the object is gone, and that has to
        // be asked by lookup rather than through the old pointer.
        const int id = block->Id;
        ChangeHealthWithoutLatch(HealthOf(block), -5);
        Frame();
        ChangeHealthWithoutLatch(HealthOf(block), -5);  // hits after the break change nothing
        Frame();
        EXPECT_TRUE(spawner.manual) << "an enemy block stops its timed spawning";
        // Counted after the second hit, so a result of 1 also proves that the sound was not
        // started again. The None material breaks in the same way but silently.
        EXPECT_EQ(SoundsOn(block, soundFX::Action_Object_Wood_Break), c.woodSounds);
        EXPECT_EQ(SoundsOn(block, soundFX::Action_Object_Metal_Break), c.metalSounds);
        auto* burst = GetComponentData<ParticleEmitterData>(block, ComponentType::ParticleEmitter);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->Type, ParticleType::SmallNote);
        EXPECT_EQ(burst->Burst, 10);
        // A broken block stays in the world for a while to carry its sound and burst. Meanwhile it
        // must be neither solid nor visible, hence the ghost flag and the two zero alphas.
        EXPECT_TRUE(block->Ghost);
        EXPECT_EQ(block->Color.a, 0.0f);
        EXPECT_EQ(OverlayOf(block).OverlayColor.a, 0.0f);
        // Two frames have already passed since the break, so this looks at frame 52 and the next
        // check at frame 67. The removal has to fall between them, which brackets the second
        // without depending on the exact frame.
        Frames(50);
        EXPECT_EQ(GetObject(id), block) << "lingers for a second";
        Frames(15);
        EXPECT_EQ(GetObject(id), nullptr);
    }
}

TEST_F(LevelObjectTest, BrokenBlockLeavesItsPlatformsFollowers) {
    GameObject* platform = MakeObject(0, -5, 10, 1);
    // The link is kept on both sides: the host lists its followers by id, and each follower names
    // its host. The test has to fill in both by hand, as nothing here loads them from a level.
    auto& host = Add<KeyframedHostData>(platform, ComponentType::KeyframedHost);
    GameObject* block = MakeBlock(MaterialType::Wood, 1);
    auto& movement = Add<KeyframedMovementData>(block, ComponentType::KeyframedMovement);
    movement.Host = platform->Id;
    movement.Self = block->Id;
    // The test makes no object with id 77. It is there to show that breaking the block takes out
    // just the block's own id and leaves the other entries alone.
    host.Followers = {block->Id, 77};
    ChangeHealthWithoutLatch(HealthOf(block), -1);
    Frames(2);
    // The braces make a list holding the one value 77, not a list of 77 elements.
    EXPECT_EQ(host.Followers, std::vector<int>{77});
}

// --- Pick-ups -------------------------------------------------------------

GameObject* MakeItem(CollectableTypes type, Texture texture, bool persistent = false, double x = 0.0) {
    GameObject* item = MakeObject(x, 0, 1, 1, Layer::NormalLayerFront, texture);
    // Puts the item in the layer for pick-ups, which matters to the tests that walk a player into
    // it. Tests that call CollectObject directly skip that overlap search.
    item->CollisionLayer = CollisionLayer::Collectables;
    auto& c = Add<CollectablesData>(item, ComponentType::Collectables);
    c.collectableType = type;
    c.persistent = persistent;
    return item;
}
// Counts items that can still be taken. A collected one stays in the table until its burst is
// over, so the collected flag is checked as well as the texture. Empty table entries are passed
// over.
int NotesShowing(Texture texture) {
    int n = 0;
    for (GameObject* o : ObjectTable) {
        const auto* c = o ? GetComponentData<CollectablesData>(o, ComponentType::Collectables) : nullptr;
        n += c != nullptr && !c->collected && o->TextureSlot == texture;
    }
    return n;
}
CollectablesData& ItemOf(GameObject* o) { return *GetComponentData<CollectablesData>(o, ComponentType::Collectables); }

// Every kind a player can take counts once for the slot that took it, adds
// its points to the level-end score and vanishes with its burst; the kinds
// with nothing to count stay.
TEST_F(LevelObjectTest, EachPickUpCountsForItsSlotOnce) {
    // Each row gives one item and its complete expected outcome. The counter is a pointer to a
    // member of PlayerSlot, so the loop can read a different field per row. Where it is null, the
    // score and item count alone show whether the pick-up was credited.
    struct Case {
        CollectableTypes type;
        Texture texture;
        bool collected;
        int PlayerSlot::*counter;  // null: a note colour, egg or token, or nothing
        int points;
        soundFX sound;  // Last: none
        bool soundOnScreenQuad;
        bool vanishes;
    };
    // Being collected, scoring and vanishing are separate outcomes. A small note whose texture is
    // no note colour is collected and vanishes, yet gives 0 points and no sound. The heart stamp
    // is not collected at all. Bacon is marked collected but stays visible and scores nothing.
    const Case cases[] = {
        {CollectableTypes::NoteSmall, Texture::Collectable_Note3_Yellow, true, nullptr, kSmallNotePoints,
         soundFX::Yellow_Note_Get, false, true},
        {CollectableTypes::NoteSmall, Texture::DebugGround, true, nullptr, 0, soundFX::Last, false, true},
        {CollectableTypes::NoteMedium, Texture::Collectable_Note5_Blue, true, &PlayerSlot::mediumNotes,
         kMediumNotePoints, soundFX::Blue_Note_Get, false, true},
        {CollectableTypes::NoteBig, Texture::Collectable_Note3_Yellow, true, &PlayerSlot::bigNotes, kBigNotePoints,
         soundFX::Yellow_Note_Get, false, true},
        {CollectableTypes::Bill, Texture::Collectable_Punks_5, true, &PlayerSlot::bills, kBillPoints,
         soundFX::Money_Bill_Get, false, true},
        {CollectableTypes::Coin, Texture::Collectable_Cent_1, true, &PlayerSlot::coins, kCoinPoints,
         soundFX::Money_Coin_Get, false, true},
        {CollectableTypes::FabergeEgg, Texture::Collectable_Faberge2, true, nullptr, kEggPoints, soundFX::Egg_Get,
         true, true},
        {CollectableTypes::HeartStamp, Texture::DebugGround, false, nullptr, 0, soundFX::Last, false, false},
        {CollectableTypes::CharacterCoin, Texture::Collectables_Token_Samson, true, nullptr, kTokenPoints,
         soundFX::Token_Get, true, true},
        {CollectableTypes::Bacon, Texture::Collectable_Bacon, true, nullptr, 0, soundFX::Last, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumValue(c.type));
        // The slots outlast the world, so without this the totals would pile up from row to row
        // and the expected 1 would hold for the first row alone.
        ClearPlayerStatistics();
        // The token row needs this: slot 1 must play the character shown on the token, or the
        // token would dim instead of being collected.
        PlayerSlots[1].character = CharacterID::Samson;
        GameObject* item = MakeItem(c.type, c.texture);
        const int id = item->Id;
        CollectObject(item, 1);
        // Both calls come before any frame runs, so the item is still present for the second. The
        // first taker must get the credit and slot 2 must end with nothing.
        CollectObject(item, 2);  // a second player in the same frame
        EXPECT_EQ(ItemOf(item).collected, c.collected);
        EXPECT_EQ(CollectedScore(PlayerSlots[1]), c.points);
        EXPECT_EQ(CollectedItemCount(PlayerSlots[1]), c.points > 0 ? 1 : 0);
        if (c.counter != nullptr) {
            EXPECT_EQ(PlayerSlots[1].*c.counter, 1);
        }
        EXPECT_EQ(CollectedItemCount(PlayerSlots[2]), 0);
        if (c.sound != soundFX::Last) {
            // Eggs and tokens play their sound on the screen quad, while the other sounding rows
            // play it on the item itself. Looking on the wrong object would give 0.
            EXPECT_EQ(SoundsOn(c.soundOnScreenQuad ? &ScreenQuad : item, c.sound), 1);
        }
        Frame();
        EXPECT_EQ(item->Ghost, c.vanishes);
        EXPECT_EQ(item->Color.a, c.vanishes ? 0.0f : 1.0f);
        // With the frame above this makes 62, enough for the burst to finish. Vanishing happens in
        // two steps: the item first turns invisible and ghosted, and is removed later.
        Frames(61);
        EXPECT_EQ(GetObject(id) == nullptr, c.vanishes);
        // Clears away items that stayed, such as the heart stamp, and then empties the quad
        // separately, because it is not one of the world's objects.
        ResetWorld();
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
    }
}

TEST_F(LevelObjectTest, AnotherCharactersTokenDimsAndWaitsForItsOwner) {
    PlayerSlots[0].character = CharacterID::Styx;
    PlayerSlots[1].character = CharacterID::Samson;
    GameObject* token = MakeItem(CollectableTypes::CharacterCoin, Texture::Collectables_Token_Samson);
    // Slot 0 plays Styx, so this touch credits his token count but leaves the item uncollected for
    // Samson. The alpha drops to 0.5 at once and climbs back over time: 30 frames later it has
    // gained 0.4.
    CollectObject(token, 0);
    EXPECT_EQ(PlayerSlots[0].token, 1);
    EXPECT_FALSE(ItemOf(token).collected);
    EXPECT_EQ(token->Color.a, 0.5f);
    Frames(30);
    EXPECT_NEAR(token->Color.a, 0.9f, 0.01f);
    CollectObject(token, 1);
    EXPECT_TRUE(ItemOf(token).collected);
    EXPECT_EQ(PlayerSlots[1].token, 1);

    // Capturing starts here, so the message can come only from the odd token. A texture that
    // matches no character must be reported and the item left uncollected.
    ErrorCapture errors;
    GameObject* odd = MakeItem(CollectableTypes::CharacterCoin, Texture::DebugGround);
    CollectObject(odd, 1);
    EXPECT_TRUE(errors.Has("Strange texture on token.", "src\\Collectables", 377));
    EXPECT_FALSE(ItemOf(odd).collected);
}

// Levels built here and played from real files in a folder of their own,
// with their progress saved beside them.
class LevelOnDiskTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        // mkdtemp writes the unique name over the six X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/quillfen-course-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/levels");
        // The old folder is remembered before moving. The level paths are relative, so the working
        // directory must be the new folder before any save folders or levels are made. Otherwise
        // the test would write among the real ones.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        EnsureSaveFolders();
        CurrentLevelName.clear();  // nothing to save before the first load
    }
    void TearDown() override {
        // Steps back out before deleting the folder, so the process is not left standing in a
        // directory that no longer exists. Clearing the level name afterwards keeps this test's
        // level from being taken as the current one by the next.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
        CurrentLevelName.clear();
        LevelObjectTest::TearDown();
    }
    // Writes the objects made so far as the level and an empty one to leave
    // it for, then loads the level.
    static void SaveAndLoad(const std::string& name) {
        // Starts the level without earlier progress, since items recorded there as taken would be
        // missing after the load.
        std::filesystem::remove(LevelProgressPath(name, 0));
        // Brings each object's derived transform in line with the position the test gave it before
        // the level is written.
        for (GameObject* o : ObjectTable) {
            if (o != nullptr) RefreshTransform(o, false);
        }
        // A failed assertion here returns from this helper. The ids noted before writing are used
        // after loading, so the tests also depend on a level file keeping its objects' ids.
        ASSERT_TRUE(WriteLevelFile("levels/" + name + ".sav", LevelHeader{}));
        ASSERT_TRUE(WriteLevelFile("levels/Elsewhere.sav", LevelHeader{}));
        // The last argument is the checkpoint to resume from, and -1 means none. The checkpoint
        // test passes a real id there.
        LoadLevel(name, false, -1);
    }
    std::string root_;
    std::filesystem::path previous_;
};

// A small course on real files: a floor, a persistent red note and a
// passing yellow one on Samson's way, two checkpoints beyond them.
class CourseTest : public LevelOnDiskTest {
protected:
    void SetUp() override {
        LevelOnDiskTest::SetUp();
        Block(10, 0, 60, 2);
        red_ = MakeItem(CollectableTypes::NoteSmall, Texture::Collectable_Note1_Red, true, 3.0)->Id;
        yellow_ = MakeItem(CollectableTypes::NoteSmall, Texture::Collectable_Note3_Yellow, false, 5.0)->Id;
        // Puts the first post at x 9 with order 1 and path time 12.5, and the second at x 13 with
        // order 2 and path time 25. The order decides which post retires the other; the second
        // path time is read back in the checkpoint test.
        for (int i = 0; i < 2; ++i) {
            GameObject* post = MakeObject(9.0 + 4.0 * i, 1.5, 1, 3, Layer::NormalLayerFront,
                                          Texture::LevelElement_PrimeTime1);
            post->CollisionLayer = CollisionLayer::PrimeTime;
            Add<AIData>(post, ComponentType::AI).aiId = AI_ID::CheckPoint;
            auto& checkpoint = Add<CheckPointData>(post, ComponentType::CheckPoint);
            checkpoint.order = i + 1;
            checkpoint.pathTime = 12.5 * (i + 1);
            posts_[i] = post->Id;
        }
        SaveAndLoad("Course");
    }
    int red_ = -1, yellow_ = -1, posts_[2] = {-1, -1};
};

TEST_F(CourseTest, PersistentNotesStayCollectedAfterComingBack) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0.0, 2.5);
    ASSERT_NE(samson, nullptr);
    WalkRight(45);
    EXPECT_EQ(PlayerSlots[0].notes[0], 1) << "red";
    EXPECT_EQ(PlayerSlots[0].notes[2], 1) << "yellow";
    // Both notes were counted for the player, but the yellow one must not be listed: just
    // persistent items are remembered by id.
    EXPECT_EQ(CurrentLevelProgress.collectedIds, std::vector<int32_t>{red_});
    Frames(70);
    EXPECT_EQ(GetObject(red_), nullptr);
    EXPECT_EQ(GetObject(yellow_), nullptr);

    // Leaving for another level is what puts the progress away, and coming back reads it again.
    // Loading the same level straight away would not test the round trip in the same manner.
    LoadLevel("Elsewhere", false, -1);
    LoadLevel("Course", false, -1);
    EXPECT_EQ(NotesShowing(Texture::Collectable_Note1_Red), 0) << "taken for good";
    EXPECT_EQ(NotesShowing(Texture::Collectable_Note3_Yellow), 1) << "not persistent: back again";
}

TEST_F(CourseTest, AKnockedOutPlayerCollectsNothing) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0.0, 2.5);
    ASSERT_NE(samson, nullptr);
    PlayerOf(samson)->KnockedOut = true;
    GameObject* note = GetObject(red_);
    // Lays the note exactly on the player, so an overlap is certain and the knock-out is the one
    // reason left for not collecting it.
    note->Position = samson->Position;
    RefreshTransform(note, false);
    for (int i = 0; i < 5; ++i) {  // the players' own pass: no drawing of the knock-out's effects
        // The note was moved by hand, so the tree has to be rebuilt before the pass looks for
        // overlaps. With a stale tree the note might simply not be found, and the test would pass
        // for the wrong reason.
        RebuildQuadtree();
        RunComponentPass(samson, 0, nullptr);
    }
    EXPECT_FALSE(ItemOf(note).collected);
    EXPECT_EQ(PlayerSlots[0].notes[0], 0);
}

TEST_F(CourseTest, CheckpointsMoveTheRespawnPointAndAReloadKeepsIt) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0.0, 2.5);
    ASSERT_NE(samson, nullptr);
    Hold(InputActions::Right1);
    // Waits for the event rather than for a fixed time. The limit of 300 frames turns a checkpoint
    // that is never reached into a failed expectation instead of an endless loop. The key stays
    // down through both loops.
    for (int i = 0; i < 300 && CurrentLevelProgress.activeCheckpointId != posts_[0]; ++i) Frame();
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, posts_[0]);
    EXPECT_EQ(SoundsOn(GetObject(posts_[0]), soundFX::Action_Checkpoint_Get), 1) << "touched once";
    for (int i = 0; i < 300 && CurrentLevelProgress.activeCheckpointId != posts_[1]; ++i) Frame();
    Release(InputActions::Right1);
    // Gives the state machines time to act on the new checkpoint, so the first post can turn
    // unavailable and swap to its empty texture.
    Frames(2);
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, posts_[1]);
    EXPECT_EQ(CheckPointStateOf(GetObject(posts_[0])), EnumValue(CheckPointState::Unavailable));
    EXPECT_EQ(CheckPointStateOf(GetObject(posts_[1])), EnumValue(CheckPointState::Active));
    EXPECT_EQ(GetObject(posts_[0])->TextureSlot, Texture::LevelElement_PrimeTime_Empty);

    double pathTime = 0.0;
    EXPECT_TRUE(CheckPointPathTime(GetObject(posts_[1]), &pathTime));
    EXPECT_EQ(pathTime, 25.0) << "the camera path resumes at the checkpoint's time";

    // Copied out first, because loading sets up the level's progress again. The id then serves
    // both as the argument and as the value expected back.
    const int active = CurrentLevelProgress.activeCheckpointId;
    LoadLevel("Course", false, active);
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, active);
    SpawnPlayers();
    // The player is looked up again through the slot, since the earlier pointer belongs to the
    // world before the reload.
    GameObject* back = SlotObject(0);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->Position.x, GetObject(active)->Position.x, 1.0);
    EXPECT_GE(back->Position.y, GetObject(active)->Position.y + 0.5);
}

// --- Checkpoints ----------------------------------------------------------

GameObject* MakeCheckpoint(int order, double x) {
    GameObject* post = MakeObject(x, 0, 1, 3, Layer::NormalLayerFront, Texture::LevelElement_PrimeTime1);
    Add<AIData>(post, ComponentType::AI).aiId = AI_ID::CheckPoint;
    Add<CheckPointData>(post, ComponentType::CheckPoint).order = order;
    // These posts don't come from a level file, so their ids are entered in the progress list by
    // hand. That list is what lets a later checkpoint find the earlier ones it has to retire.
    CurrentLevelProgress.checkpointIds.push_back(post->Id);
    return post;
}

// A row of every kind a level hands out, all kept for good, on Samson's way.
class PickUpRowTest : public LevelOnDiskTest {
protected:
    struct Kind {
        CollectableTypes type;
        Texture texture;
        int points;
    };
    static constexpr Kind kKinds[] = {
        {CollectableTypes::NoteSmall, Texture::Collectable_Note1_Red, kSmallNotePoints},
        {CollectableTypes::NoteMedium, Texture::Collectable_Note5_Blue, kMediumNotePoints},
        {CollectableTypes::NoteBig, Texture::Collectable_Note6_Indigo, kBigNotePoints},
        {CollectableTypes::Coin, Texture::Collectable_Cent_25, kCoinPoints},
        {CollectableTypes::Bill, Texture::Collectable_Punks_5, kBillPoints},
        {CollectableTypes::FabergeEgg, Texture::Collectable_Faberge1, kEggPoints},
        {CollectableTypes::CharacterCoin, Texture::Collectables_Token_Samson, kTokenPoints},
    };
    void SetUp() override {
        LevelOnDiskTest::SetUp();
        Block(20, 0, 80, 2);
        // Spaces the seven items two units apart, from x 3 to x 15, so that one walk to the right
        // crosses the whole row.
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            ids_[i] = MakeItem(kKinds[i].type, kKinds[i].texture, true, 3.0 + 2.0 * static_cast<double>(i))->Id;
        }
        SaveAndLoad("Row");
    }
    int ids_[std::size(kKinds)] = {};
};

TEST_F(PickUpRowTest, EveryKindLeavesAndCountsOnceAndStaysTaken) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0.0, 2.5);
    ASSERT_NE(samson, nullptr);
    WalkRight(70);
    Frames(70);  // bursts done, objects gone
    int points = 0;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        SCOPED_TRACE(EnumValue(kKinds[i].type));
        EXPECT_EQ(GetObject(ids_[i]), nullptr) << "left with its burst";
        // The expected total is added up from the same table that built the row, so a kind added
        // there is included in the score check without further changes.
        points += kKinds[i].points;
    }
    const PlayerSlot& slot = PlayerSlots[0];
    EXPECT_EQ(slot.notes[0], 1);
    EXPECT_EQ(slot.mediumNotes, 1);
    EXPECT_EQ(slot.bigNotes, 1);
    EXPECT_EQ(slot.coins, 1);
    EXPECT_EQ(slot.bills, 1);
    EXPECT_EQ(slot.eggs[0], 1);
    EXPECT_EQ(slot.token, 1);
    EXPECT_EQ(CollectedScore(slot), points);
    EXPECT_EQ(CollectedItemCount(slot), static_cast<int>(std::size(kKinds)));
    EXPECT_EQ(CurrentLevelProgress.collectedIds.size(), std::size(kKinds));

    LoadLevel("Elsewhere", false, -1);
    LoadLevel("Row", false, -1);
    int showing = 0;
    // Adds 1 for each object that still has a Collectables component. All items in this level are
    // persistent, so after coming back even one would be too many.
    for (GameObject* o : ObjectTable) showing += o != nullptr && FindComponent(o, ComponentType::Collectables);
    EXPECT_EQ(showing, 0) << "taken for good";
}

// Samson punches open a wooden block holding big cash and walks on to it.
TEST_F(LevelObjectTest, ABrokenBlockLeavesItsCashToPickUp) {
    Block(20, 0, 80, 2);
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 26.5, 2.5);
    ASSERT_NE(samson, nullptr);
    FaceRight(samson);
    GameObject* block = MakeBlock(MaterialType::Wood, 1);  // after the drawn frames of joining
    // MakeBlock puts its block at x 20, so it is moved to 30 here, 3.5 units ahead of Samson. The
    // transform must be refreshed after a direct change of position, or collisions would still see
    // the old place.
    block->Position = {30.0, 1.0};
    RefreshTransform(block, false);
    auto& breakable = *GetComponentData<BreakableData>(block, ComponentType::Breakable);
    breakable.itemDrop = ItemDropType::Money_Large;
    Frames(30);
    // Presses again every four frames until the block gives way, for at most 20 presses. One
    // health point means the first punch that lands is enough, but not every press has to land.
    for (int i = 0; i < 20 && !breakable.broken; ++i) {
        Press(InputActions::Action);
        Frames(4);
    }
    ASSERT_TRUE(breakable.broken);
    GameObject* cash = nullptr;
    // The dropped item's id is not known in advance, so it is found by the texture of the large
    // money drop.
    for (GameObject* o : ObjectTable) {
        if (o != nullptr && o->TextureSlot == Texture::Collectable_Punks_100) cash = o;
    }
    ASSERT_NE(cash, nullptr) << "no drop";
    const int cashId = cash->Id;
    EXPECT_EQ(ItemOf(cash).collectableType, CollectableTypes::Bill);
    EXPECT_FALSE(ItemOf(cash).persistent) << "a new identifier each visit";
    EXPECT_NEAR(cash->Position.x, 30.0, 1e-9);
    // The cash must not be credited by the break itself. It lies where the block stood until
    // Samson walks over it.
    EXPECT_EQ(PlayerSlots[0].bills, 0);
    Frames(30);
    WalkRight(40);
    EXPECT_EQ(PlayerSlots[0].bills, 1);
    Frames(70);
    EXPECT_EQ(GetObject(cashId), nullptr);
    EXPECT_TRUE(CurrentLevelProgress.collectedIds.empty());
}

TEST_F(LevelObjectTest, ALaterCheckpointRetiresTheEarlierOnesAndRaisesItsFlag) {
    GameObject* posts[5];
    for (int i = 0; i < 5; ++i) posts[i] = MakeCheckpoint(i + 1, i * 10.0);
    // Goes straight to the fifth post without touching the other four. They must be retired all
    // the same, so what counts is the order and not whether a post was ever active.
    TouchCheckPointObject(posts[4]);
    TouchCheckPointObject(posts[4]);
    EXPECT_EQ(SoundsOn(posts[4], soundFX::Action_Checkpoint_Get), 1);
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, posts[4]->Id);
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CheckPointStateOf(posts[i]), EnumValue(CheckPointState::Unavailable)) << i;
        EXPECT_EQ(posts[i]->TextureSlot, Texture::LevelElement_PrimeTime_Empty);
        EXPECT_EQ(FindComponent(posts[i], ComponentType::OverlayTexture), nullptr) << "no flag";
    }
    TouchCheckPointObject(posts[1]);
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, posts[4]->Id) << "unavailable ones cannot be touched";

    auto* flag = GetComponentData<OverlayTextureData>(posts[4], ComponentType::OverlayTexture);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->OverlayTextureSlot, Texture::LevelElement_Flag);
    // The offset and the scale are fixed placement values, while the alpha and the vertical offset
    // change as the flag goes up. That is why these two are compared now and the others at two
    // separate times.
    EXPECT_NEAR(flag->OverlayOffsetX, 1.0 / 3.5, 1e-9);
    EXPECT_EQ(flag->ScaleAddX, -4.0);
    Frames(11);  // 0.2 s in the state
    EXPECT_NEAR(flag->OverlayColor.a, 0.5f, 0.05f);
    // The flag starts at -1 and rises by 0.78 in all, ending at -0.22 as checked below. Here its
    // opacity is at one half but its height at one quarter of the way, the square of one half: it
    // starts slowly and speeds up.
    EXPECT_NEAR(flag->OverlayOffsetY, -1.0 + 0.25 * 0.78, 0.02);
    bool shown[2] = {false, false};
    for (int i = 0; i < 48; ++i) {
        Frame();
        // The comparison picks the array index: entry 1 is set when the flag shows frame 1, entry
        // 0 when it shows another. Both being set means that the picture changed at least once
        // during the 48 frames.
        shown[flag->Frame == 1] = true;
    }
    EXPECT_EQ(flag->OverlayColor.a, 1.0f);
    EXPECT_EQ(flag->OverlayOffsetY, -0.22);
    EXPECT_TRUE(shown[0] && shown[1]) << "the flag waves";
}

// A level on a camera rail resumes its path at the active checkpoint's time.
TEST_F(LevelObjectTest, ACameraPathResumesAtTheCheckpointsTime) {
    GameObject* rail = MakeObject(0, 0);
    auto& host = Add<KeyframedHostData>(rail, ComponentType::KeyframedHost);
    // The path has to be long enough to hold the checkpoint's time of 42.5.
    host.EndTime = 100.0;
    GameObject* node = MakeObject(0, 0, 1, 1, Layer::NormalLayerFront, Texture::DebugCamera);
    auto& movement = Add<KeyframedMovementData>(node, ComponentType::KeyframedMovement);
    movement.Host = rail->Id;
    movement.Self = node->Id;
    GameObject* post = MakeCheckpoint(1, 5.0);
    GetComponentData<CheckPointData>(post, ComponentType::CheckPoint)->pathTime = 42.5;
    // The node leads to its host through movement.Host, and it is the host's clock that is set.
    // With no checkpoint given the path begins at 0.01 instead of continuing from 42.5.
    ASSERT_TRUE(PlaceNodeOnPath(node, post));
    EXPECT_EQ(host.CurrentTime, 42.5);
    ASSERT_TRUE(PlaceNodeOnPath(node, nullptr));
    EXPECT_EQ(host.CurrentTime, 0.01);
}

// --- Pump button and balloon -----------------------------------------------

struct Pump {
    GameObject* button;
    GameObject* balloon;
};
Pump MakePump() {
    // The balloon is made first because the button refers to it by id. Both get 1000 health, far
    // above the damage dealt in these tests, so the hits act as pumping and don't use the target
    // up.
    GameObject* balloon = MakeObject(0, 10, 4, 5);
    Add<AIData>(balloon, ComponentType::AI).aiId = AI_ID::PumpBalloon;
    auto& health = Add<HealthData>(balloon, ComponentType::Health);
    health.maxHealth = health.health = 1000;
    Add<PumpBalloonData>(balloon, ComponentType::PumpBalloon);
    GameObject* button = MakeObject(-6, 0, 2, 1);
    Add<AIData>(button, ComponentType::AI).aiId = AI_ID::PumpButton;
    auto& buttonHealth = Add<HealthData>(button, ComponentType::Health);
    buttonHealth.maxHealth = buttonHealth.health = 1000;
    Add<PumpButtonData>(button, ComponentType::PumpButton).balloonId = balloon->Id;
    return {button, balloon};
}

// Hits the button every `every` frames for `frames` frames.
void HitButton(const Pump& pump, int damage, int every, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The first hit falls on frame 0, so an interval longer than the run gives exactly one
        // hit. The number of hits is otherwise frames divided by interval: 60 frames at every 6
        // make 10.
        if (i % every == 0) ChangeHealthWithoutLatch(HealthOf(pump.button), -damage);
        Frame();
    }
}

// Recognises the balloon's notes by their traits: small, not persistent, and with physics that
// pass through things. Pool entries with index -1 are not in use and are skipped.
int ConfettiNotes() {
    int notes = 0;
    for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront)]) {
        if (o->PoolIndex == -1) continue;
        auto* c = GetComponentData<CollectablesData>(o, ComponentType::Collectables);
        auto* physics = GetComponentData<PhysicsData>(o, ComponentType::Physics);
        notes += c != nullptr && c->collectableType == CollectableTypes::NoteSmall && !c->persistent &&
                 physics != nullptr && physics->PassThrough;
    }
    return notes;
}

TEST_F(LevelObjectTest, TheButtonShowsEachHitAndThePumpStopsWithNobodyPlaying) {
    Pump pump = MakePump();
    Frames(13);  // a fresh button shows pressed for its first 0.2 s
    EXPECT_EQ(pump.button->AnimationFrame, 0);
    // An interval of 100 over a single frame: one hit and one look at the button straight after
    // it.
    HitButton(pump, 1, 100, 1);
    EXPECT_EQ(pump.button->AnimationFrame, 1);
    EXPECT_EQ(SoundsOn(pump.button, soundFX::Action_Cursor_Select), 1);
    ChangeHealthWithoutLatch(HealthOf(pump.button), -1);  // hit again while still pressed: no sound
    Frame();
    EXPECT_EQ(SoundsOn(pump.button, soundFX::Action_Cursor_Select), 1);
    Frames(13);
    EXPECT_EQ(pump.button->AnimationFrame, 0);
    const double restY = pump.balloon->Position.y;
    EXPECT_EQ(restY, 10.0) << "no player joined: the balloon ignores the pumping";

    // Setting the flag is enough for the balloon to respond; no player object is needed. The ten
    // hits of 2 that follow make it rise and widen but must stay short of bursting it.
    PlayerSlots[0].joined = true;
    HitButton(pump, 2, 6, 60);
    EXPECT_GT(pump.balloon->Position.y, restY) << "it rises as it fills";
    EXPECT_GT(pump.balloon->Scale.x, 4.0);
    EXPECT_FALSE(StageCleared);
}

TEST_F(LevelObjectTest, TheBalloonBurstsOnlyWhenPumpedFastAndClearsTheStageOnce) {
    PlayerSlots[0].joined = true;
    Pump pump = MakePump();
    Frame();
    // Ten hits of 1 spread over 1200 frames. Air leaks out between them, so the number of hits
    // alone must not be able to add up to a burst.
    HitButton(pump, 1, 120, 1200);  // one unit every 2 s: deflation keeps up
    EXPECT_FALSE(StageCleared);
    // Thirty hits of 3 within 150 frames, 90 units in all, come in faster than the balloon loses
    // air.
    HitButton(pump, 3, 5, 150);
    EXPECT_TRUE(StageCleared);
    EXPECT_EQ(SoundsOn(&ScreenQuad, soundFX::Action_Stage_Clear), 1);
    EXPECT_EQ(SoundsOn(pump.balloon, soundFX::Action_Balloon_Pop), 1);
    EXPECT_EQ(pump.balloon->Color.a, 0.0f);
    EXPECT_EQ(ConfettiNotes(), 20);
    // Six more hits land on the button after the burst. The stage-clear sound and the confetti
    // must each stay at their first count, or the level would be won twice.
    HitButton(pump, 3, 5, 30);  // more hits after the burst change nothing
    EXPECT_EQ(SoundsOn(&ScreenQuad, soundFX::Action_Stage_Clear), 1);
    EXPECT_EQ(ConfettiNotes(), 20);
}

TEST_F(LevelObjectTest, NotesThrownOffScreenComeBackToTheBalloon) {
    // The common fixture installs neither of these hook sets. This test needs a working camera
    // view, because whether a note is off screen is judged against it, and the cameras are updated
    // once before play starts.
    InstallCameraObjectHooks();
    InstallCollisionHooks();
    UpdateAllCameras();
    PlayerSlots[0].joined = true;
    Pump pump = MakePump();
    Frame();
    // Ten hits of 10 in 20 frames burst the balloon quickly, so the notes are still fresh when the
    // list is examined.
    HitButton(pump, 10, 2, 20);
    ASSERT_TRUE(StageCleared);
    auto& balloon = *GetComponentData<PumpBalloonData>(pump.balloon, ComponentType::PumpBalloon);
    ASSERT_EQ(balloon.confetti.size(), 20u);
    GameObject* note = GetObject(balloon.confetti[0]);
    // Far beyond any view. A single frame must bring the note back to within five units of the
    // balloon on both axes.
    note->Position = {5000.0, 5000.0};
    RefreshTransform(note, false);
    Frame();
    EXPECT_LT(std::fabs(note->Position.x - pump.balloon->Position.x), 5.0);
    EXPECT_LT(std::fabs(note->Position.y - pump.balloon->Position.y), 5.0);
    // Collecting alone doesn't shorten the list. The balloon drops the id during its next update,
    // which also stops it from bringing back a note that has been taken.
    CollectObject(GetObject(balloon.confetti[1]), 0);
    Frame();
    EXPECT_EQ(balloon.confetti.size(), 19u) << "collected notes leave the list";
}

// --- Level files ----------------------------------------------------------

TEST_F(LevelObjectTest, EveryKindReadsBackWhatWasWritten) {
    GameObject* o = MakeObject(1, 2);
    auto& item = Add<CollectablesData>(o, ComponentType::Collectables);
    // The components are given values that differ from one another, so a field that is lost or
    // read in the wrong order has a good chance of changing the second text.
    item = {CollectableTypes::FabergeEgg, true, false, 0.0f};
    auto& block = Add<BreakableData>(o, ComponentType::Breakable);
    block.itemDrop = ItemDropType::Money_Medium;
    block.material = MaterialType::Wood;
    auto& post = Add<CheckPointData>(o, ComponentType::CheckPoint);
    post.header.timer = 0.5f;
    post.order = 7;
    post.pathTime = 33.25;
    auto& button = Add<PumpButtonData>(o, ComponentType::PumpButton);
    button = {0.125, 42};
    auto& balloon = Add<PumpBalloonData>(o, ComponentType::PumpBalloon);
    balloon.header.machine.nextState = EnumValue(PumpBalloonState::Exploding);
    balloon.wobbleTime = 1.5;
    auto& zone = Add<EnvironmentEffectData>(o, ComponentType::EnvironmentEffect);
    zone = {EnvironmentEffectType::JetStream, 12.5f, 30.0f};

    std::ostringstream first;
    WriteComponents(first, *o);
    GameObject* copy = MakeObject(0, 0);
    std::istringstream in(first.str());
    ASSERT_TRUE(ReadComponents(copy, in)) << first.str();
    std::ostringstream second;
    WriteComponents(second, *copy);
    // Equal texts show that reading undoes writing, but a field the writer left out would be
    // missing from both. The direct checks below cover that for some of the fields by comparing
    // them with the values set above.
    EXPECT_EQ(first.str(), second.str());
    EXPECT_EQ(GetComponentData<CheckPointData>(copy, ComponentType::CheckPoint)->pathTime, 33.25);
    EXPECT_EQ(GetComponentData<PumpButtonData>(copy, ComponentType::PumpButton)->balloonId, 42);
    EXPECT_EQ(GetComponentData<EnvironmentEffectData>(copy, ComponentType::EnvironmentEffect)->MaxSpeed, 30.0f);
    EXPECT_EQ(GetComponentData<BreakableData>(copy, ComponentType::Breakable)->material, MaterialType::Wood);
}

// --- The developer course -------------------------------------------------

// The built course (levels/course.sav in the game folder), walked by Samson.
class DeveloperCourseTest : public LevelObjectTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("levels/course.sav")) GTEST_SKIP() << "levels/course.sav is not built";
        LevelObjectTest::SetUp();
        // A fixed seed, set before the level is loaded, makes anything drawn from rand the same on
        // each run.
        std::srand(3);
        LoadLevel("course", false, -1);
    }
    // Returns the object of this kind with the smallest x that is not left of fromX, or null if
    // there is none. The table is in no useful order along the level, so it is searched to the
    // end.
    static GameObject* FirstWith(ComponentType kind, double fromX) {
        GameObject* best = nullptr;
        for (GameObject* o : ObjectTable) {
            if (o == nullptr || FindComponent(o, kind) == nullptr || o->Position.x < fromX) continue;
            if (best == nullptr || o->Position.x < best->Position.x) best = o;
        }
        return best;
    }
    static GameObject* Zone(EnvironmentEffectType type) {
        for (GameObject* o : ObjectTable) {
            auto* e = o ? GetComponentData<EnvironmentEffectData>(o, ComponentType::EnvironmentEffect) : nullptr;
            if (e != nullptr && e->EffectType == type) return o;
        }
        return nullptr;
    }
    // Stands Samson just inside the zone and lets a few frames pass.
    static void StandIn(GameObject* samson, GameObject* zone, int frames) {
        samson->Position = {zone->Position.x, -0.5};
        // Stops him after the jump in position, so that speed from the previous part of the walk
        // doesn't carry him out of the zone or pass for the zone's own effect.
        PhysicsOf(samson).Velocity = {0.0, 0.0};
        RefreshTransform(samson, false);
        Frames(frames);
    }
};

TEST_F(DeveloperCourseTest, SamsonMeetsEveryObjectOnTheWay) {
    // Stays in force for the whole walk, so the last check covers errors raised at any of the
    // stations.
    ErrorCapture errors;
    PlayerSlots[0].device = kKeyboardDevice;
    PlayerSlots[0].character = CharacterID::Samson;
    PlayerSlots[0].joined = true;
    GameObject* samson = CreatePlayer(0, 0.0, 1.0);
    ASSERT_NE(samson, nullptr);
    Frames(120);

    // Walking right picks up everything on the way up to the first checkpoint.
    GameObject* firstPost = FirstWith(ComponentType::CheckPoint, 0.0);
    ASSERT_NE(firstPost, nullptr);
    Hold(InputActions::Right1);
    // Stops on the frame the first checkpoint becomes active, or after 900 frames. Everything
    // checked next has to lie before that post.
    for (int i = 0; i < 900 && CurrentLevelProgress.activeCheckpointId != firstPost->Id; ++i) Frame();
    Release(InputActions::Right1);
    for (int colour = 0; colour < 7; ++colour) EXPECT_EQ(PlayerSlots[0].notes[colour], 1) << colour;
    EXPECT_EQ(PlayerSlots[0].eggs[0] + PlayerSlots[0].eggs[1] + PlayerSlots[0].eggs[2], 3);
    EXPECT_EQ(PlayerSlots[0].token, 1);
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, firstPost->Id);
    EXPECT_EQ(CurrentLevelProgress.collectedIds.size(), 11u) << "7 notes, 3 eggs, Samson's token";

    // The wooden block in the way breaks under his punches.
    GameObject* block = FirstWith(ComponentType::Breakable, firstPost->Position.x);
    ASSERT_NE(block, nullptr);
    Hold(InputActions::Right1);
    // Walks up to 3.5 units short of the block and halts, the same distance as in the cash test.
    for (int i = 0; i < 300 && samson->Position.x < block->Position.x - 3.5; ++i) Frame();
    Release(InputActions::Right1);
    Frames(30);
    auto& breakable = *GetComponentData<BreakableData>(block, ComponentType::Breakable);
    for (int i = 0; i < 40 && !breakable.broken; ++i) {
        Press(InputActions::Action);
        Frames(4);
    }
    EXPECT_TRUE(breakable.broken);
    Frames(90);  // the last punch ends and gravity is back

    // Water slows the fall; the air exit restores it.
    const auto gravity = [&] { return static_cast<ForceData*>(FindForce(samson, ForceType::Gravity))->Value.y; };
    StandIn(samson, Zone(EnvironmentEffectType::WaterPhysics), 3);
    EXPECT_NEAR(gravity(), -66.67, 0.01);
    StandIn(samson, Zone(EnvironmentEffectType::AirPhysics), 3);
    EXPECT_EQ(gravity(), -100.0);

    // The wind carries him along.
    StandIn(samson, Zone(EnvironmentEffectType::Wind), 20);
    // StandIn has just set his velocity to zero and no key is held, so this speed has to come from
    // the wind.
    EXPECT_GT(PhysicsOf(samson).Velocity.x, 5.0);

    // Punching the pump button fills the balloon.
    GameObject* button = FirstWith(ComponentType::PumpButton, 0.0);
    ASSERT_NE(button, nullptr);
    const int balloonId = GetComponentData<PumpButtonData>(button, ComponentType::PumpButton)->balloonId;
    auto* balloon = GetComponentData<PumpBalloonData>(GetObject(balloonId), ComponentType::PumpBalloon);
    ASSERT_NE(balloon, nullptr);
    // Placed by hand within punching distance of the button, so this part doesn't depend on
    // walking the rest of the course.
    samson->Position = {button->Position.x - 2.5, -0.5};
    RefreshTransform(samson, false);
    Frames(30);
    for (int i = 0; i < 20; ++i) {
        Press(InputActions::Action);
        Frames(3);
    }
    // The two amounts are added, so it doesn't matter how much of the pumped air has already
    // become inflation when the test looks.
    EXPECT_GT(balloon->pumped + balloon->inflation, 0.0);

    // The win zone ends the level.
    Frames(90);
    StandIn(samson, Zone(EnvironmentEffectType::WinZone), 3);
    EXPECT_TRUE(StageCleared);
    EXPECT_EQ(errors.errors().size(), 0u);
}

}  // namespace
