// Bullets: friendly shots fly the way their shooter's spawner code says,
// hurt what has health but never a player or their shooter, collect items
// and leave the screen; the SleepyHead's spit follows its shooter's aim and
// hurts the first player it reaches.

#include <gtest/gtest.h>

#include <cmath>

#include "ErrorCapture.h"
#include "EnemyWorld.h"

namespace {

using CT = ComponentType;

// Each test arms a gun with a bullet template, raises its spawn flag with Fire and runs frames,
// then finds the shot by its component kind. At least one frame must run between Fire and the
// lookup, because the shot is created by the frame and not by Fire.
class ProjectileTest : public EnemyWorld {
protected:
    // A gun with health of its own (so a shot that hurt its shooter would
    // show), big enough that its shots start inside it.
    GameObject* Gun(double x, double y, Snapshot bullet, int code = 1) {
        GameObject* gun = MakeObject(x, y, 5, 5, Layer::NormalLayerFront);
        gun->Collidable = true;
        RefreshTransform(gun, true);
        AddHealth(gun, 10);
        SpawnerData& s = AddSpawner(gun, 10, true);
        s.code = code;
        s.templates.push_back(std::move(bullet));
        return gun;
    }
    // Only raises a flag that the next frame acts on. One call gives one shot; calling it again
    // later fires another.
    static void Fire(GameObject* gun) { SpawnerOf(gun).spawnNow = true; }
    static std::vector<GameObject*> Bullets(CT kind = CT::Friendly_Bullet) { return LiveWith(kind); }
    // Runs until no bullet of the kind is left (a shot fired this frame
    // appears at its end); returns the frames run.
    static int RunUntilGone(int limit, CT kind = CT::Friendly_Bullet) {
        // The first frame runs before any check: right after Fire there is no bullet yet, and the
        // loop would end at once. A result equal to limit normally means a bullet is still alive,
        // so callers test for less than limit to prove that it ended.
        RunFrame();
        int frames = 1;
        while (frames < limit && !Bullets(kind).empty()) {
            RunFrame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(ProjectileTest, FriendlyShotHurtsTheEnemyItReachesAndNotItsShooter) {
    GameObject* gun = Gun(0, 0, FriendlyBulletTemplate(-2));
    GameObject* enemy = Target(12, 0, 10);
    Fire(gun);
    RunFrames(4);  // created, Spawning, entering Moving, flying
    // An ASSERT rather than an EXPECT, since indexing an empty list on the next line would be
    // undefined.
    ASSERT_EQ(Bullets().size(), 1u);
    GameObject* bullet = Bullets()[0];
    EXPECT_NEAR(bullet->Position.x, 2.25, 0.2);  // starts at the muzzle, right of the shooter
    EXPECT_GT(PhysicsOf(bullet).Velocity.x, 0.0);
    EXPECT_LT(RunUntilGone(120), 120);
    // The template carries -2, so one hit takes 10 to 8. Two hits would leave 6, so this also
    // shows that the shot is spent on its first contact.
    EXPECT_EQ(HealthOf(enemy).health, 8);
    EXPECT_EQ(HealthOf(enemy).lastChange, -2);
    EXPECT_EQ(HealthOf(gun).health, 10);
}

TEST_F(ProjectileTest, ShotDirectionFollowsTheShootersCode) {
    struct Case {
        int code;
        double dx, dy;  // muzzle offset
        double rotation;
        bool mirrored;  // x scale negative
        bool right, vertical;
    };
    // The angles are three quarters of a turn in single precision, and the exact comparison below
    // relies on that rounding. Counting counterclockwise, a right-facing sprite turned by -270
    // degrees points up, and so does a mirrored one turned by +270, which is why the sign changes
    // with the facing.
    const Case cases[] = {
        {kShotLeft, -2.25, 0.0, 0.0, true, false, false},
        {kShotRight, 2.25, 0.0, 0.0, false, true, false},
        {kShotUpFacingLeft, 0.0, 2.25, 4.71238899230957, true, false, true},
        {kShotUpFacingRight, 0.0, 2.25, -4.71238899230957, false, true, true},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per case, so without this the previous case's gun and
        // bullet would still be there and the count of one bullet would fail.
        ResetWorld();
        GameObject* gun = Gun(0, 0, FriendlyBulletTemplate(), c.code);
        Fire(gun);
        RunFrames(3);  // created, Spawning, entering Moving
        ASSERT_EQ(Bullets().size(), 1u) << c.code;
        GameObject* b = Bullets()[0];
        const FriendlyBulletData& data = DataOf<FriendlyBulletData>(b, CT::Friendly_Bullet);
        EXPECT_EQ(data.machine.state, EnumValue(FriendlyBulletState::Moving)) << c.code;
        EXPECT_NEAR(b->Position.x, c.dx, 0.1) << c.code;
        EXPECT_NEAR(b->Position.y, c.dy, 0.1) << c.code;
        EXPECT_DOUBLE_EQ(b->Rotation, c.rotation) << c.code;
        EXPECT_EQ(b->Scale.x < 0.0, c.mirrored) << c.code;
        EXPECT_EQ(data.movingRight, c.right) << c.code;
        EXPECT_EQ(data.vertical, c.vertical) << c.code;
        RunFrames(10);
        const Vec2d v = PhysicsOf(b).Velocity;
        // For a vertical shot, movingRight records only the facing, so the sign of the x velocity
        // is checked for level shots alone.
        if (c.vertical) {
            EXPECT_GT(v.y, 0.0) << c.code;
        } else {
            EXPECT_EQ(v.x > 0.0, c.right) << c.code;
        }
        // Adding both axes also catches sideways drift. The limit is not exact: the speed may pass
        // maxSpeed by up to 200 times one frame's time.
        EXPECT_LE(std::abs(v.x) + std::abs(v.y), data.maxSpeed + 200.0 * kTestFrame);
    }
}

TEST_F(ProjectileTest, ContactsThatEndAShotAndContactsItFliesThrough) {
    struct Case {
        const char* what;
        CollisionLayer first;
        bool addWall;  // a plain obstacle beside it
        bool ends;
    };
    // The third case puts a wall exactly on top of a PrimeTime object, so the shot meets both
    // together. It must end there, which shows that an object it ignores does not hide a solid
    // one.
    const Case cases[] = {
        {"lone PrimeTime object", CollisionLayer::PrimeTime, false, false},
        {"lone Environment object", CollisionLayer::Environment, false, false},
        {"PrimeTime object with a wall", CollisionLayer::PrimeTime, true, true},
        {"wall", CollisionLayer::Not_Specified, false, true},
    };
    for (const Case& c : cases) {
        ResetWorld();
        GameObject* gun = Gun(0, 0, FriendlyBulletTemplate());
        GameObject* obstacle = MakeObject(8, 0, 1, 4);
        obstacle->Collidable = true;
        obstacle->CollisionLayer = c.first;
        RefreshTransform(obstacle, true);
        if (c.addWall) {
            GameObject* wall = MakeObject(8, 0, 1, 4);
            wall->Collidable = true;
            RefreshTransform(wall, true);
        }
        Fire(gun);
        const int frames = RunUntilGone(60);
        if (c.ends) {
            EXPECT_LT(frames, 30) << c.what;
        } else {
            EXPECT_EQ(frames, 60) << c.what;  // still flying past it
        }
    }
}

TEST_F(ProjectileTest, StandingPlayerEndsTheShotUnhurtRidingPlayerLetsItPass) {
    Block(0, -2, 60, 2);
    GameObject* player = JoinAndCreate(0, CharacterID::Samson, 9, 0);
    const int health = HealthOf(player).health;
    // The gun is level with the player so that the shot cannot miss, and the -3 would show up in
    // his health if it hurt him.
    GameObject* gun = Gun(0, player->Position.y, FriendlyBulletTemplate(-3));
    Fire(gun);
    EXPECT_LT(RunUntilGone(60), 60);
    EXPECT_EQ(HealthOf(player).health, health);

    // The flag is set directly, without a mount, so riding is the one thing that differs between
    // the two shots. The first shot is already gone, so the single bullet found below is the
    // second.
    PlayerOf(player)->Riding = true;
    Fire(gun);
    RunFrames(25);  // past the player by now
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_GT(Bullets()[0]->Position.x, player->Position.x);
    EXPECT_EQ(HealthOf(player).health, health);
}

TEST_F(ProjectileTest, ShotCollectsItemsForItsShootersSlotAndFliesOn) {
    Block(0, -2, 80, 2);
    // A player shooting to the right, as Chromeo does through his spawner.
    GameObject* shooter = JoinAndCreate(1, CharacterID::Samson, 0, 0, 0);
    SpawnerData& gun = AddSpawner(shooter, 5, true);
    gun.code = kShotRight;
    gun.templates.push_back(FriendlyBulletTemplate());
    // Two notes in a row: the second can only be collected if the shot survives the first, hence
    // the expected gain of 2.
    for (const double x : {6.0, 9.0}) {
        GameObject* note = MakeObject(x, shooter->Position.y, 1, 1, Layer::NormalLayerFront, Texture::Collectable_Note1_Red);
        note->Collidable = true;
        note->CollisionLayer = CollisionLayer::Collectables;
        RefreshTransform(note, true);
        AddComponent(note, CT::Collectables);
    }
    // The test compares against the count before the shot, as ResetPlayerSlots leaves the notes of
    // a slot untouched.
    const int before = PlayerSlots[1].notes[0];
    Fire(shooter);
    RunUndrawnFrames(30);
    EXPECT_EQ(PlayerSlots[1].notes[0], before + 2);
    ASSERT_EQ(Bullets().size(), 1u);  // still flying
    EXPECT_GT(Bullets()[0]->Position.x, 9.0);
}

TEST_F(ProjectileTest, ShotLeavingTheScreenIsRemovedWhileStillFlying) {
    // Nothing stands in the shot's way in this test, so its removal has to come from leaving the
    // limited view.
    LimitViewTo(0, 0);
    GameObject* gun = Gun(0, 0, FriendlyBulletTemplate());
    Fire(gun);
    RunFrames(3);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_LT(RunUntilGone(300), 300);
}

TEST_F(ProjectileTest, SpitFollowsTheShootersAimAndHurtsTheFirstPlayerItReaches) {
    Block(0, -12, 40, 2);
    GameObject* player = JoinAndCreate(0, CharacterID::Samson, 0, -10);
    const int health = HealthOf(player).health;
    // Straight down from above the player.
    GameObject* shooter = Gun(0, 0, SpitTemplate(-1));
    // The spit takes its direction from these two values, x then y, so (0, -1) is straight down.
    // They must be set before the shot is fired.
    SpawnerOf(shooter).conditions[0].values = {0.0f, -1.0f};
    Fire(shooter);
    RunFrames(5);
    ASSERT_EQ(Bullets(CT::SleepyHeadBullet).size(), 1u);
    EXPECT_LT(PhysicsOf(Bullets(CT::SleepyHeadBullet)[0]).Velocity.y, 0.0);
    EXPECT_LT(RunUntilGone(120, CT::SleepyHeadBullet), 120);
    EXPECT_EQ(HealthOf(player).health, health - 1);
    EXPECT_EQ(HealthOf(shooter).health, 10);
}

TEST_F(ProjectileTest, SpitEndsOnWallsAndFliesThroughCollectables) {
    for (const CollisionLayer layer : {CollisionLayer::Not_Specified, CollisionLayer::Collectables}) {
        ResetWorld();
        GameObject* shooter = Gun(0, 0, SpitTemplate());
        SpawnerOf(shooter).conditions[0].values = {1.0f, 0.0f};
        GameObject* thing = MakeObject(6, 0, 1, 4);
        thing->Collidable = true;
        thing->CollisionLayer = layer;
        RefreshTransform(thing, true);
        Fire(shooter);
        const int frames = RunUntilGone(40, CT::SleepyHeadBullet);
        // Both outcomes in one comparison: the wall must end the spit before frame 40, while the
        // collectable must leave it flying for all 40.
        EXPECT_EQ(frames < 40, layer == CollisionLayer::Not_Specified);
    }
}

TEST_F(ProjectileTest, UnknownProjectileKindReports) {
    // The capture has to exist before the frame that reports the error. The AI component names a
    // projectile whose own kind is None, a kind with no behaviour to run.
    ErrorCapture errors;
    GameObject* o = MakeObject(0, 0);
    AddRead(o, CT::AI, "Projectile");
    AddRead(o, CT::Projectile, "None");
    RunFrame();
    EXPECT_TRUE(errors.Has("Did not account for this projectile.", "src\\ProjectileComponent", 51));
}

}  // namespace
