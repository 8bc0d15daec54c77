// Chromeo's gun with real bullets: the bullet's size, colour, speed, push and
// damage grow with the charge, it flies the way he faces or upwards, and it
// damages what it hits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "players/Chromeo.h"
#include "EnemyWorld.h"

namespace {

class ChargedShotTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        Block(0, 0, 400, 10);
    }
    static GameObject* Chromeo() { return JoinAndCreate(0, CharacterID::Chromeo, 0, 3); }
    // The live friendly bullets.
    static std::vector<GameObject*> Bullets() {
        std::vector<GameObject*> found;
        for (GameObject* o : LayerPools[EnumValue(Layer::Enemy)]) {
            if (o->PoolIndex != -1 && FindComponent(o, ComponentType::Friendly_Bullet) != nullptr) found.push_back(o);
        }
        return found;
    }
    static void ChargeAndRelease(int frames) {
        Press(InputActions::Action);
        for (int i = 0; i < frames; ++i) RunFrame();
        ReleaseNow(InputActions::Action);
        RunFrame();
    }
};

TEST_F(ChargedShotTest, TheBulletGrowsWithTheCharge) {
    struct Case {
        int heldFrames;
        double scale, maxSpeed, acceleration, knockback, green;
        int damage;
    };
    // Chromeo runs twice a frame, so a tap charges two runs (2/72 of the
    // full charge); 18 frames half of it; anything past 1.2 s all of it.
    const double tap = 2.0 / 72.0;
    const Case cases[] = {
        {1, (0.8 * tap + 0.4) * 5.0, 30 + 30 * tap, 150 - 100 * tap, 0.4 + 0.4 * tap, 1 - 0.75 * tap, -2},
        {18, 4.0, 45.0, 100.0, 0.6, 0.625, -8},
        {100, 6.0, 60.0, 50.0, 0.8, 0.25, -14},
    };
    Chromeo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        ChargeAndRelease(c.heldFrames);
        RunFrame();  // the spawner's copy is created at the end of the frame
        const std::vector<GameObject*> bullets = Bullets();
        ASSERT_EQ(bullets.size(), 1u);
        GameObject* b = bullets[0];
        EXPECT_NEAR(b->Scale.y, c.scale, 1e-5);
        EXPECT_NEAR(b->Color.g, c.green, 1e-5);
        EXPECT_NEAR(b->Color.b, c.green, 1e-5);
        EXPECT_EQ(b->Color.r, 1.0f);
        EXPECT_NEAR(DataOf<CollisionBoxData>(b, ComponentType::CollisionBox).Size.x, c.scale * 0.25, 1e-5);
        const auto& shot = DataOf<FriendlyBulletData>(b, ComponentType::Friendly_Bullet);
        EXPECT_NEAR(shot.maxSpeed, c.maxSpeed, 1e-4);
        EXPECT_NEAR(shot.acceleration, c.acceleration, 1e-4);
        EXPECT_NEAR(shot.knockback, c.knockback, 1e-5);
        EXPECT_EQ(shot.damage, c.damage);
        const double x = b->Position.x;
        RunFrames(10);
        EXPECT_LT(b->Position.x, x);  // flying left, the way he faces
        EXPECT_FALSE(shot.movingRight);
        EXPECT_FALSE(shot.vertical);
        DestroyObject(b);
        RunFrames(40);  // past the cooldown
    }
}

TEST_F(ChargedShotTest, AShotLookingUpRisesAndAHitDamages) {
    GameObject* o = Chromeo();
    Press(InputActions::Right1);
    RunFrame();
    Release(InputActions::Right1);
    RunFrames(30);
    Hold(InputActions::Up1);
    RunFrame();
    ChargeAndRelease(2);
    Release(InputActions::Up1);
    RunFrame();
    ASSERT_EQ(Bullets().size(), 1u);
    GameObject* up = Bullets()[0];
    const double y = up->Position.y;
    RunFrames(10);
    EXPECT_TRUE(DataOf<FriendlyBulletData>(up, ComponentType::Friendly_Bullet).vertical);
    EXPECT_GT(up->Position.y, y);
    DestroyObject(up);
    RunFrames(40);

    // A full charge at a target to his right.
    HealthData& h = HealthOf(Target(o->Position.x + 12, 2.5, 20));
    ChargeAndRelease(100);
    RunFrames(60);
    EXPECT_EQ(h.health, 6);
    EXPECT_TRUE(Bullets().empty());
}

}  // namespace
