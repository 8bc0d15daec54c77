// Spawners: timed and fire-on-demand release of their templates, the live
// limit kept through the copies' links, the facing rule, the on-screen rule,
// and the templates stored inside the spawner's level fields.

#include <gtest/gtest.h>

#include <sstream>

#include "ErrorCapture.h"
#include "objects/ObjectRecord.h"
#include "EnemyWorld.h"

namespace {

using CT = ComponentType;

class SpawnerTest : public EnemyWorld {
protected:
    // An enemy-block-like spawner at (10, 5) releasing a crate with a
    // leftward push, 2 units above itself.
    GameObject* Block(unsigned maxAlive, bool manual, float interval = 1.0f) {
        // Inside this fixture the name hides the Block that builds level geometry, so a call to
        // Block here makes a spawner and no floor.
        GameObject* block = MakeObject(10, 5, 2, 2, Layer::NormalLayerFront);
        SpawnerData& s = AddSpawner(block, maxAlive, manual, interval);
        Snapshot crate = MakeTemplate(0, 2);
        // The art faces left, so a push of -3 is forward for an unmirrored crate; the facing test
        // relies on this.
        RecordData<PhysicsData>(*AddComponent(crate.get(), CT::Physics)).Velocity = {-3.0, 1.0};
        s.templates.push_back(std::move(crate));
        return block;
    }
    // Counts the live objects that carry the ArchType link a released copy gets, whichever spawner
    // made them. It shows the copies in the world, while the spawner's alive list shows what the
    // spawner believes.
    static int Copies() { return static_cast<int>(LiveWith(CT::ArchType).size()); }
};

TEST_F(SpawnerTest, TimedSpawnerKeepsItsLimitAndRefillsAfterALoss) {
    GameObject* block = Block(2, false, 1.0f);
    // The interval of 1 s is 60 frames: after 58 nothing may be out yet, and after 63 exactly one
    // copy.
    RunFrames(58);  // the timer counts to the interval first
    EXPECT_EQ(Copies(), 0);
    RunFrames(5);
    ASSERT_EQ(Copies(), 1);
    // 183 frames are time for three more releases, but the limit of 2 lets only one through.
    RunFrames(61 * 3);
    EXPECT_EQ(Copies(), 2);
    EXPECT_EQ(SpawnerOf(block).alive.size(), 2u);

    GameObject* first = LiveWith(CT::ArchType)[0];
    const int firstId = first->Id;
    QueueDestroy(first);
    // The queued destruction is carried out in this frame, and the id must leave the alive list in
    // the same frame. The count of 1 also shows that the refill waits for the timer.
    RunFrame();
    EXPECT_EQ(SpawnerOf(block).alive.size(), 1u);
    EXPECT_EQ(Copies(), 1);
    RunFrames(65);
    EXPECT_EQ(Copies(), 2);
    // The copy that replaced the lost one took its freed identifier.
    EXPECT_NE(GetObject(firstId), nullptr);
}

TEST_F(SpawnerTest, CopyIsPlacedLinkedAndFacesTheSpawnersWay) {
    struct Case {
        double spawnerScaleX;
        double velocityX;
        double scaleX;
    };
    // The art faces left: a negative x scale means facing right.
    for (const Case c : {Case{2.0, -3.0, 1.0}, Case{-2.0, 3.0, -1.0}}) {
        // Clears the copy left by the previous case, which would otherwise be counted too.
        ResetWorld();
        GameObject* block = Block(5, true);
        block->Scale.x = c.spawnerScaleX;
        // A manual spawner fires on this flag without waiting for its interval. The release clears
        // the flag, so one request gives one shot.
        SpawnerOf(block).spawnNow = true;
        RunFrame();
        ASSERT_EQ(Copies(), 1);
        GameObject* copy = LiveWith(CT::ArchType)[0];
        EXPECT_DOUBLE_EQ(copy->Position.x, 10.0);
        EXPECT_NEAR(copy->Position.y, 7.0, 0.1);  // placed, then one frame of its own physics
        EXPECT_DOUBLE_EQ(PhysicsOf(copy).Velocity.x, c.velocityX);
        EXPECT_DOUBLE_EQ(copy->Scale.x, c.scaleX);
        const ArchTypeData& link = DataOf<ArchTypeData>(copy, CT::ArchType);
        EXPECT_EQ(link.spawnerId, block->Id);
        EXPECT_EQ(link.selfId, copy->Id);
        EXPECT_EQ(SpawnerOf(block).alive, std::vector<std::int32_t>{copy->Id});
        EXPECT_FALSE(SpawnerOf(block).spawnNow);
    }
}

TEST_F(SpawnerTest, OneShotReleasesEveryTemplateEvenPastTheLimit) {
    // The limit is 1 and the gun ends up with three templates, so the first shot alone goes past
    // it: no copy is alive when it is checked, and all three come out.
    GameObject* gun = Block(1, true);
    SpawnerOf(gun).templates.push_back(MakeTemplate(1, 0));
    SpawnerOf(gun).templates.push_back(MakeTemplate(-1, 0));
    SpawnerOf(gun).spawnNow = true;
    RunFrame();
    EXPECT_EQ(Copies(), 3);  // the limit is checked once per shot
    // Now 3 copies are alive against a limit of 1, so this shot releases nothing.
    SpawnerOf(gun).spawnNow = true;
    RunFrame();
    EXPECT_EQ(Copies(), 3);
}

TEST_F(SpawnerTest, ManualSpawnerWaitsToBeTold) {
    Block(10, true);
    // 200 frames are more than three of the default one-second intervals, so a timed spawner would
    // have fired by now.
    RunFrames(200);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SpawnerTest, BreakingAnEnemyBlockStopsItsSpawningAndLeavesItsCopies) {
    GameObject* block = Block(10, false, 0.5f);
    AddHealth(block, 2);
    AddComponent(block, CT::Breakable);
    // With an interval of 30 frames, the first copy is out after 40 and the next would be due at
    // about 60.
    RunFrames(40);
    ASSERT_EQ(Copies(), 1);
    ApplyHealthChange(DataOf<HealthData>(block, CT::Health), -2, block);
    RunUndrawnFrames(1);
    // Breaking stops the releases by making the spawner manual, so its timer no longer fires while
    // the broken block lingers.
    EXPECT_TRUE(SpawnerOf(block).manual);
    RunUndrawnFrames(40);  // past the next interval; the block lingers a second
    EXPECT_EQ(Copies(), 1);
    RunUndrawnFrames(100);  // the block is gone, its copy stays
    EXPECT_EQ(Copies(), 1);
}

TEST_F(SpawnerTest, OffScreenSpawnerNeitherCountsTimeNorFires) {
    LimitViewTo(500, 500);
    GameObject* block = Block(2, false, 1.0f);
    // Both causes for a release are present, a request and twice the interval, so only the view
    // can be holding it back.
    SpawnerOf(block).spawnNow = true;
    RunFrames(120);
    EXPECT_EQ(Copies(), 0);
    EXPECT_FLOAT_EQ(SpawnerOf(block).timer, 0.0f);
    LimitViewTo(10, 5);
    // The timer stood at 0 and would need 60 frames, so a copy on the first visible frame must
    // come from the request, which was kept while off screen.
    RunFrame();
    EXPECT_EQ(Copies(), 1);
}

TEST_F(SpawnerTest, DestroyedSpawnerLeavesItsCopiesAndTheirLinksHarmless) {
    GameObject* block = Block(3, true);
    SpawnerOf(block).spawnNow = true;
    RunFrame();
    ASSERT_EQ(Copies(), 1);
    GameObject* copy = LiveWith(CT::ArchType)[0];
    // The spawner goes first, so the copy is left with a link to an id that no longer has its
    // spawner behind it. Destroying the copy next must cope with that.
    QueueDestroy(block);
    RunFrame();
    QueueDestroy(copy);
    RunFrame();
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SpawnerTest, CloneCopiesTemplatesAndLiveListDeeply) {
    GameObject* block = Block(3, true);
    SpawnerOf(block).alive = {7, 8};
    SpawnerOf(block).conditions[0].values = {0.5f, -0.5f};
    GameObject* twin = CloneObject(block, false, 0, -1, -1);
    // The original is destroyed before the twin is examined, so anything the two still shared
    // would be gone or broken by then.
    DestroyObject(block);
    SpawnerData& s = SpawnerOf(twin);
    ASSERT_EQ(s.templates.size(), 1u);
    EXPECT_DOUBLE_EQ(DataOf<PhysicsData>(s.templates[0].get(), CT::Physics).Velocity.x, -3.0);
    EXPECT_EQ(s.alive, (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(s.conditions[0].values, (std::vector<float>{0.5f, -0.5f}));
}

TEST_F(SpawnerTest, LevelFieldsCarryTemplatesWithTheirOwnComponents) {
    // A SleepyHead-like template that itself carries a spawner with a bullet.
    GameObject* block = Block(2, false, 3.5f);
    SpawnerData& s = SpawnerOf(block);
    s.code = 4;
    s.conditions[1].values = {1.5f};
    Snapshot nested = MakeTemplate(0, 0);
    // This makes three levels, the block, its second template and the bullet inside that, so
    // reading and writing have to work recursively.
    RecordData<SpawnerData>(*AddComponent(nested.get(), CT::Spawner)).templates.push_back(FriendlyBulletTemplate());
    s.templates.push_back(std::move(nested));

    std::ostringstream written;
    WriteComponents(written, *block);
    GameObject* read = MakeObject(0, 0);
    std::istringstream in(written.str());
    ASSERT_TRUE(ReadComponents(read, in));
    std::ostringstream again;
    WriteComponents(again, *read);
    // Comparing two written texts covers every field that is written, but a field left out both
    // times would go unnoticed. The values are therefore checked one by one as well.
    EXPECT_EQ(again.str(), written.str());

    SpawnerData& r = SpawnerOf(read);
    EXPECT_EQ(r.maxAlive, 2u);
    EXPECT_FLOAT_EQ(r.interval, 3.5f);
    EXPECT_EQ(r.code, 4);
    ASSERT_EQ(r.templates.size(), 2u);
    SpawnerData& inner = DataOf<SpawnerData>(r.templates[1].get(), CT::Spawner);
    ASSERT_EQ(inner.templates.size(), 1u);
    EXPECT_NE(FindComponent(inner.templates[0].get(), CT::Friendly_Bullet), nullptr);
    EXPECT_TRUE(r.alive.empty());
}

TEST_F(SpawnerTest, DamagedTemplateFailsTheReadInsteadOfMisplacingFields) {
    // The first text breaks off inside a template, after its layer or kind word; the second stops
    // after a huge number where the first has 1.
    for (const char* text : {"1 , 0 , 0 , 0 , 1 , 0 , None , 0 , None , 0 , None , 0 , 1 , 5 , Enemy , ",
                             "1 , 0 , 0 , 0 , 1 , 0 , None , 0 , None , 0 , None , 0 , 99999999 , "}) {
        GameObject* o = MakeObject(0, 0);
        ComponentRecord* record = AddComponent(o, CT::Spawner);
        std::istringstream in(text);
        ReadComponent(*record, in);
        // The stream's fail state is how the damage is reported, and no half-read template may
        // stay in the list.
        EXPECT_TRUE(in.fail()) << text;
        EXPECT_TRUE(static_cast<SpawnerData*>(record->data)->templates.empty());
    }
}

}  // namespace
