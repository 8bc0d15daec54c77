// Particle emitters without a display: burst timing, capacity rules, the
// stop-and-remove life cycle, the templates and the particle component pass.
// Draws are counted instead of rendered.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "render/ColorChangerComponent.h"
#include "ErrorCapture.h"
#include "render/FramesChangerComponent.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleEmitterTemplates.h"
#include "physics/Physics.h"
#include "physics/PhysicsComponent.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// Tallies kept by the hook functions below in place of rendering. DrawsThisFrame is zeroed at the
// start of each Frame() call, while the two buffer counts are zeroed once per test in SetUp, so a
// test that cares about buffers notes a starting value and compares differences.
int DrawsThisFrame = 0;
int BuffersCreated = 0;
int BuffersDeleted = 0;

void CountDraw(Particle&) { ++DrawsThisFrame; }
void NoProgram(Layer) {}
// Fills the vertices from UnitQuad and hands out the running count as both buffer names. The count
// goes up before it is used, so names start at 1 and no two calls in a test share one, which lets
// the clone test tell one slot's buffer from another's.
void CountingBuffers(std::uint32_t* vertexBuffer, std::uint32_t* indexBuffer, QuadVertex vertexData[4]) {
    for (int i = 0; i < 4; ++i) vertexData[i] = UnitQuad[i];
    *vertexBuffer = static_cast<std::uint32_t>(++BuffersCreated);
    *indexBuffer = static_cast<std::uint32_t>(BuffersCreated);
}
// Ignores the names it is given, so tests can check how many releases happened but not which
// buffers they were for.
void CountingDelete(std::uint32_t, std::uint32_t) { ++BuffersDeleted; }

class ParticleTest : public WorldFixture {
protected:
    // The hooks are reset before the counting versions go in, and the object is made last, so
    // whatever it allocates already passes through the counters.
    void SetUp() override {
        WorldFixture::SetUp();
        ResetObjectHooks();
        ObjectCalls().createQuadBuffers = CountingBuffers;
        ObjectCalls().deleteQuadBuffers = CountingDelete;
        ParticleGpuCalls() = {NoProgram, CountDraw};
        BuffersCreated = BuffersDeleted = 0;
        // All frame arithmetic in these tests rests on this step: 0.1 s is 2 frames and 0.4 s is
        // 8.
        FrameDelta = 0.05f;
        ResetWorldGravity();
        // A fixed seed makes std::rand give the same sequence on each run, so a failing random
        // draw can be reproduced.
        std::srand(7);
        object_ = MakeObject(3.0, 4.0);
    }
    // The world is torn down while the counting hooks are still installed; the hooks go back to
    // their defaults only afterwards.
    void TearDown() override {
        WorldFixture::TearDown();
        ResetParticleGpuCalls();
        ResetObjectHooks();
    }

    // One layer pass over the object; returns the particles drawn.
    int Frame() {
        DrawsThisFrame = 0;
        int overlays = 0;
        // The pass returns how many emitters are to be drawn in front of the object. Those are
        // drawn by a 1-based index, so the loop includes the returned value itself, and with no
        // such emitter it does not run.
        const int front = RunComponentPass(object_, 1, &overlays);
        for (int i = 1; i <= front; ++i) DrawFrontEmitter(object_, i);
        return DrawsThisFrame;
    }

    // Counts births of the frame just run. The exact comparison with zero works because a newborn
    // has not been aged yet; one frame later its age is above zero. Dead slots are left out by the
    // Alive test.
    static int NewbornCount(const ParticleEmitterData& e) {
        int born = 0;
        for (const Particle& p : e.Slots) born += p.Alive && p.Age == 0.0f;
        return born;
    }

    GameObject* object_ = nullptr;
};

// Capacity and burst are both 20, so a second burst finds no room until the whole first generation
// is gone. The 0.1 s interval has long passed by then and is not what holds it back.
TEST_F(ParticleTest, LoopingBurstWaitsForTheWholeGenerationToDie) {
    ParticleEmitterData* e = CreateParticleEmitter(object_, ParticleType::Money, 20, 0.4f, 20, {0, 0}, 0.1f);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Slots.size(), 20u);

    std::vector<int> burstFrames;
    std::vector<int> draws;
    for (int frame = 1; frame <= 24; ++frame) {
        draws.push_back(Frame());
        // Births must be all or nothing: a frame with any newborn has to show the full 20, so
        // slots freed one by one may not be refilled early.
        if (NewbornCount(*e) > 0) {
            EXPECT_EQ(NewbornCount(*e), 20) << "frame " << frame;
            burstFrames.push_back(frame);
        }
    }
    ASSERT_GE(burstFrames.size(), 2u);
    EXPECT_EQ(burstFrames[0], 2);  // 0.1 s after creation at 0.05 s per frame
    // Frames count from 1 but the vector from 0, so draws[1] belongs to frame 2, the frame of the
    // first burst.
    EXPECT_EQ(draws[1], 0) << "born particles are first drawn in the next frame";
    // The second burst comes in the frame in which the first generation drew
    // its last time, having lived its 0.4 s; every frame between drew all 20.
    const int lifeFrames = burstFrames[1] - burstFrames[0];
    // 0.4 s at 0.05 s per frame is 8 frames. A ninth is allowed because the summed float steps can
    // land just under the lifetime.
    EXPECT_GE(lifeFrames, 8);
    EXPECT_LE(lifeFrames, 9);
    for (int frame = burstFrames[0] + 1; frame <= burstFrames[1]; ++frame) EXPECT_EQ(draws[frame - 1], 20);
    EXPECT_EQ(e->LiveCount, 20);
}

// Without looping each burst is paid for out of the capacity: 5 becomes 3, then 1, and 1 cannot
// pay for a burst of 2. The 30 frames cover 1.5 s, many times the 0.1 s interval, so a third burst
// would have shown up.
TEST_F(ParticleTest, NonLoopingEmitterSpendsItsCapacity) {
    ParticleEmitterData* e = CreateParticleEmitter(object_, ParticleType::Stars1, 5, 0.05f, 2, {0, 0}, 0.1f);
    e->Looping = false;
    std::vector<int> bursts;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        if (NewbornCount(*e) > 0) bursts.push_back(NewbornCount(*e));
    }
    EXPECT_EQ(bursts, (std::vector<int>{2, 2}));
    EXPECT_EQ(e->Capacity, 1u);  // one left, fewer than a burst
    EXPECT_EQ(e->LiveCount, 0);
}

// With 3 slots and a burst of 4 the emitter does not fall back to a partial burst, even though the
// zero interval makes it due in every frame.
TEST_F(ParticleTest, BurstLargerThanCapacityNeverSpawns) {
    ParticleEmitterData* e = CreateParticleEmitter(object_, ParticleType::Token, 3, 1.0f, 4, {0, 0}, 0.0f);
    for (int frame = 0; frame < 20; ++frame) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(e->LiveCount, 0);
}

// One emitter draws behind the object and one in front, so both drawing paths have to honour the
// stop and the removal.
TEST_F(ParticleTest, StoppedEmittersLetParticlesFinishThenRemoveThemselves) {
    // Taken before the emitters exist, so the last check compares releases only with buffers made
    // after this point.
    const int objectBuffers = BuffersCreated;
    ParticleEmitterData* a = CreateParticleEmitter(object_, ParticleType::Money, 10, 0.5f, 10, {0, 0}, 0.05f);
    CreateParticleEmitter(object_, ParticleType::SmallNote, 4, 0.5f, 2, {1, 0}, 0.05f)->InFront = true;
    Frame();
    Frame();
    ASSERT_EQ(a->LiveCount, 10);
    const double startY = a->Slots[0].Position.y;

    StopParticleEmitters(object_);
    int framesWithDraws = 0;
    // Ends as soon as both emitters have taken themselves off the object. The limit of 60 frames,
    // 3 s, turns an emitter that stays forever into a failure instead of a hang.
    for (int frame = 0; frame < 60 && !object_->Components.empty(); ++frame) {
        if (Frame() > 0) ++framesWithDraws;
        for (const ComponentRecord& r : object_->Components) {
            // The cast has no type check, which holds only while the object carries nothing but
            // emitters. Adding another kind of component to this test would need a check here.
            const auto& e = *static_cast<ParticleEmitterData*>(r.data);
            EXPECT_EQ(NewbornCount(e), 0) << "no birth after the stop";
            EXPECT_FALSE(e.Looping);
            EXPECT_EQ(e.Capacity, 0u);
        }
        // The third frame after the stop is only 0.15 s into a 0.5 s life, so the emitter behind
        // this pointer still exists. Later frames may already have removed it.
        if (frame == 2) {
            EXPECT_GT(a->Slots[0].Position.y, startY) << "live particles keep moving";
        }
    }
    // A particle born just before the stop has about 0.5 / 0.05 = 10 draws ahead of it; the bounds
    // leave room for rounding and for the frame of birth.
    EXPECT_GE(framesWithDraws, 8);  // about 0.5 s of life at 0.05 s per frame
    EXPECT_LE(framesWithDraws, 11);
    EXPECT_EQ(FindComponent(object_, ComponentType::ParticleEmitter, 1), nullptr);
    EXPECT_EQ(BuffersDeleted, BuffersCreated - objectBuffers) << "every slot's buffers are released";
}

TEST_F(ParticleTest, EmitterBehindAnOffScreenObjectNeitherAgesNorSpawns) {
    ParticleEmitterData* e = CreateParticleEmitter(object_, ParticleType::Money, 5, 1.0f, 5, {0, 0}, 0.0f);
    // Moves the visible area to a unit square near (100, 100), far from the object at (3, 4). The
    // lambda must stay free of captures to be assigned like the plain functions in SetUp, so the
    // corners are listed inside it.
    ObjectCalls().extendedViewCorners = [](Layer, Vec2d corners[4]) {
        const Vec2d far[4] = {{100, 101}, {101, 101}, {101, 100}, {100, 100}};
        for (int i = 0; i < 4; ++i) corners[i] = far[i];
        return true;
    };
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(e->LiveCount, 0);
    // Exact zero is intended: the timer must not have been touched at all, so no waiting time
    // builds up while the object is out of view.
    EXPECT_EQ(e->Timer, 0.0);
    e->InFront = true;  // drawn by the frame pass after the object, on screen or not
    Frame();
    EXPECT_EQ(e->LiveCount, 5);
}

// The template shrinks by 5 * 0.05 = 0.25 per frame, so a scale of 1 would reach zero after 4
// frames and pass it in the remaining ones. It has to stop at a tiny positive value instead of
// turning the quad inside out.
TEST_F(ParticleTest, ScaleShrinksTowardsZeroWithoutCrossingIt) {
    ParticleEmitterData* e = CreateParticleEmitter(object_, ParticleType::SmallNote, 1, 2.0f, 1, {0, 0}, 0.0f);
    Frame();
    for (int i = 0; i < 10; ++i) Frame();  // -5 per second from 1: zero after 0.2 s
    const Particle& p = e->Slots[0];
    ASSERT_TRUE(p.Alive);
    // The expected value is the float constant widened to double. Writing 1e-9 as a double would
    // differ in the low digits and fail the exact comparison.
    EXPECT_EQ(p.Scale.x, static_cast<double>(1e-9f));
    EXPECT_EQ(p.Scale.y, static_cast<double>(1e-9f));

    CreateParticleEmitter(object_, ParticleType::SamsonPunchingRight, 1, 2.0f, 1, {0, 0}, 0.0f);
    // Index 2, counted from 1, because the first emitter is still on the object.
    auto* right = GetComponentData<ParticleEmitterData>(object_, ComponentType::ParticleEmitter, 2);
    Frame();
    auto* physics = static_cast<PhysicsData*>(GetParticleComponent(right->Slots[0], ComponentType::Physics));
    ASSERT_NE(physics, nullptr);
    // This template's x scale is negative, so here growth is what leads to zero: +50 per second
    // adds 2.5 per frame. The clamp must keep the sign and stop at the tiny negative value.
    physics->ScaleVelocity = {50.0, 0.0};
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(right->Slots[0].Scale.x, -static_cast<double>(1e-9f));
}

// The object stands at (3, 4), so the offset (0.5, -1) gives (3.5, 3). The object's rotation is
// copied to the particle but does not turn the offset, and with no components nothing moves it in
// the later frames.
TEST_F(ParticleTest, NoneTemplateSitsStillAtTheSpawnPoint) {
    object_->Rotation = 0.75;
    ParticleEmitterData* e = CreateParticleEmitter(object_, ParticleType::None, 1, 1.0f, 1, {0.5, -1.0}, 0.0f);
    for (int i = 0; i < 4; ++i) Frame();
    const Particle& p = e->Slots[0];
    EXPECT_EQ(p.TextureSlot, Texture::DebugGround);
    EXPECT_EQ(p.Position.x, 3.5);
    EXPECT_EQ(p.Position.y, 3.0);
    EXPECT_EQ(p.Scale.x, 1.0);
    EXPECT_EQ(p.Rotation, 0.75);
    EXPECT_TRUE(p.Components.empty());
}

// A burst of 1 with no interval spawns once per frame, so two frames must give two reports. The
// particles still count as live although no template filled them in.
TEST_F(ParticleTest, UnknownTypeIsReportedAtEverySpawn) {
    ErrorCapture errors;
    ParticleEmitterData* e = CreateParticleEmitter(object_, static_cast<ParticleType>(99), 2, 1.0f, 1, {0, 0}, 0.0f);
    Frame();
    Frame();
    EXPECT_EQ(errors.Count("No initialization logic present for this particle type."), 2);
    EXPECT_TRUE(
        errors.Has("No initialization logic present for this particle type.", "src\\ParticleEmitterTemplates", 262));
    EXPECT_EQ(e->LiveCount, 2);
}

// What each template gives a newborn particle.
struct TemplateCase {
    ParticleType type;
    // Membership only: a spawn must use one of these, but the test does not demand that each of
    // them turns up.
    std::set<Texture> textures;
    // Compared as a whole list, so the order of the components matters as well as their kinds.
    std::vector<ComponentType> kinds;
    // The expected pull is -100 divided by this number: 500 gives -0.2 and 100 gives -1.
    double gravityDivisor;  // 0: no gravity force
    bool fades;             // alpha rate -1 / lifetime
};

TEST_F(ParticleTest, TemplatesGiveTheirParticlesLookAndMotion) {
    using CT = ComponentType;
    using T = Texture;
    const std::set<Texture> sparkle{T::Effects_Star3, T::Effects_Star4, T::Effects_Ring};
    const std::vector<TemplateCase> cases = {
        {ParticleType::Smoke1, {T::DebugSmoke}, {CT::Force, CT::Physics}, 500, false},
        {ParticleType::Snowflake,
         {T::IcicleTusk_SnowFlake1, T::IcicleTusk_SnowFlake2},
         {CT::Force, CT::Physics},
         500,
         false},
        {ParticleType::GroundPound, {T::Effects_GroundPound}, {CT::Force, CT::Physics}, 0, false},
        {ParticleType::GroundPoundStar, {T::Effects_Star1}, {CT::Physics}, 0, false},
        {ParticleType::Jump, {T::Effects_GroundPound}, {CT::Force, CT::Physics}, 0, false},
        {ParticleType::ChromeoTransform,
         {T::Effects_Square1, T::Effects_Square2, T::Effects_Square3, T::Effects_Square4, T::Effects_Square5},
         {CT::Physics, CT::ColorChanger},
         0,
         true},
        {ParticleType::Stars1, sparkle, {CT::Physics, CT::ColorChanger}, 0, true},
        {ParticleType::NeonTreesPetals, {T::NeonTrees_Petal}, {CT::Force, CT::Physics}, 500, false},
        {ParticleType::SamsonPunchingLeft, {T::SamsonPunchProjectile}, {CT::Physics, CT::ColorChanger}, 0, true},
        {ParticleType::BalloonExplosion,
         {T::Effects_Star1, T::Effects_Star2, T::Effects_Star3, T::Effects_Star4},
         {CT::Physics, CT::ColorChanger},
         0,
         true},
        {ParticleType::Confetti1, {T::Particle_Confetti1, T::Particle_Confetti2}, {CT::Force, CT::Physics}, 100, false},
        {ParticleType::Bubbles, {T::Particle_Confetti2}, {CT::Force, CT::Physics}, 500, false},
        {ParticleType::Money, sparkle, {CT::Physics, CT::ColorChanger}, 0, true},
    };
    const ParticleSource source{{3.0, 4.0}, 0.0, {1.0, 2.0}};
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(EnumSpellingOf("ParticleType", EnumValue(c.type)));
        ParticleEmitterData emitter;
        emitter.Type = c.type;
        // Half a second makes the expected fade rate -1 / 0.5 = -2 per second.
        emitter.Lifetime = 0.5;
        // Templates draw at random, so each one is spawned 40 times to give a stray texture or
        // component a chance to appear.
        for (int n = 0; n < 40; ++n) {
            Particle p;
            SpawnParticle(p, emitter, source);
            ASSERT_TRUE(p.Alive);
            EXPECT_TRUE(c.textures.count(p.TextureSlot));
            std::vector<ComponentType> kinds;
            for (const ComponentRecord& r : p.Components) kinds.push_back(r.type);
            EXPECT_EQ(kinds, c.kinds);
            if (c.gravityDivisor > 0) {
                auto* force = static_cast<ForceData*>(GetParticleComponent(p, CT::Force));
                EXPECT_EQ(force->Type, ForceType::Gravity);
                EXPECT_DOUBLE_EQ(force->Value.y, -100.0 / c.gravityDivisor);
            }
            if (c.fades) {
                EXPECT_FLOAT_EQ(static_cast<ColorChangerData*>(GetParticleComponent(p, CT::ColorChanger))->RateA,
                                -2.0f);
            }
            // The components hold their data through pointers, so they are released before the
            // particle goes out of scope.
            ClearParticleComponents(p);
        }
    }
}

TEST_F(ParticleTest, TemplateDrawsStayInTheirDocumentedRanges) {
    const ParticleSource source{{10.0, -5.0}, 0.0, {2.0, 2.0}};
    ParticleEmitterData emitter;
    emitter.Lifetime = 1.0;
    for (int n = 0; n < 300; ++n) {
        // The same particle is spawned three times per round, once per template, so each spawn
        // also has to cope with a particle that was already in use.
        Particle p;
        emitter.Type = ParticleType::GroundPoundStar;
        SpawnParticle(p, emitter, source);
        const bool black = p.Color.r == 0 && p.Color.g == 0 && p.Color.b == 0;
        const bool white = p.Color.r == 1 && p.Color.g == 1 && p.Color.b == 1;
        EXPECT_FALSE(black || white);
        auto* physics = static_cast<PhysicsData*>(GetParticleComponent(p, ComponentType::Physics));
        // The sideways speed is exactly 15 in either direction; only the sign is drawn at random.
        EXPECT_EQ(std::abs(physics->Velocity.x), 15.0);
        EXPECT_GE(physics->Velocity.y, 5.0);
        EXPECT_LE(physics->Velocity.y, 10.0);

        emitter.Type = ParticleType::BalloonExplosion;
        SpawnParticle(p, emitter, source);
        EXPECT_LE(std::abs(p.Position.x - 10.0), 6.0);
        // The source's y is -5, so adding 5 gives the distance from the centre.
        EXPECT_LE(std::abs(p.Position.y + 5.0), 6.0);
        // Looked up again because the pointer above was obtained for the previous spawn.
        physics = static_cast<PhysicsData*>(GetParticleComponent(p, ComponentType::Physics));
        // The range applies to the length of the velocity, not to its parts. Rebuilding the length
        // from x and y rounds a little, hence the 1e-9 of slack.
        const double speed = std::hypot(physics->Velocity.x, physics->Velocity.y);
        EXPECT_GE(speed, 10.0 - 1e-9);
        EXPECT_LE(speed, 25.0 + 1e-9);

        emitter.Type = ParticleType::Snowflake;
        SpawnParticle(p, emitter, source);
        EXPECT_GE(p.Position.x, 10.0 - 2.0);
        EXPECT_LE(p.Position.x, 10.0 + 2.0);
        EXPECT_EQ(p.Scale.x, 2.0);
        ClearParticleComponents(p);
    }
}

// Runs the pass on a particle that belongs to no emitter and no object, with one supported or
// unsupported component after another.
TEST_F(ParticleTest, ParticleComponentPass) {
    ErrorCapture errors;
    Particle p;
    p.Color = {1, 1, 1, 1};
    AddParticleComponent(p, ComponentType::FramesChanger);
    AddParticleComponent(p, ComponentType::OverlayTexture);
    // The data pointer is kept, not the record: later additions can move records within the list,
    // while the data stays where it is.
    auto* fade = static_cast<ColorChangerData*>(AddParticleComponent(p, ComponentType::ColorChanger)->data);
    fade->RateA = -4.0f;
    auto* force = static_cast<ForceData*>(AddParticleComponent(p, ComponentType::Force)->data);
    force->Type = ForceType::CounterGravity;
    force->Value = {0.0, 20.0};
    auto* physics = static_cast<PhysicsData*>(AddParticleComponent(p, ComponentType::Physics)->data);
    physics->Mass = 2.0;
    // Force was added fourth yet stands first, so the list is kept in processing order and not in
    // order of addition. Physics depends on that to see the new velocity in the same frame.
    ASSERT_EQ(p.Components.front().type, ComponentType::Force);

    // The draw counter doubles as a marker here: counting only ever raises it, so -100 can come
    // from this hook alone.
    ParticleGpuCalls().selectDefaultProgram = [](Layer) { DrawsThisFrame = -100; };
    DrawsThisFrame = 0;
    RunParticleComponents(p, Layer::Hud1);
    EXPECT_EQ(DrawsThisFrame, -100) << "no effect on the particle: the default program is chosen";
    const double dt = FrameDelta;
    // A force of 20 on mass 2 for 0.05 s gives a velocity of 0.5, and the position then moves by
    // 0.5 * 0.05 = 0.025 in the same pass. The fade takes 4 * 0.05 = 0.2 off the alpha.
    EXPECT_DOUBLE_EQ(physics->Velocity.y, 20.0 / 2.0 * dt);    // the force comes before the step
    EXPECT_DOUBLE_EQ(p.Position.y, physics->Velocity.y * dt);  // no collision, no culling
    EXPECT_FLOAT_EQ(p.Color.a, 0.8f);
    EXPECT_TRUE(errors.Has("Frames changers do not animate particles.", "src\\FramesChangerComponent", 74));
    EXPECT_TRUE(errors.Has("Overlay textures are not drawn on particles.", "src\\OverlayTextureComponent", 99));
    EXPECT_EQ(errors.errors().size(), 2u);
    ClearParticleComponents(p);
}

TEST_F(ParticleTest, NestedEmitterSpawnsFromItsParticle) {
    // The carrier is placed at (3 + 2, 4) = (5, 4), and the inner offset of 1 upwards puts the
    // nested particle at (5, 5). The 5 s lifetimes keep both alive throughout.
    ParticleEmitterData* outer = CreateParticleEmitter(object_, ParticleType::None, 1, 5.0f, 1, {2.0, 0.0}, 0.0f);
    Frame();
    Particle& carrier = outer->Slots[0];
    ASSERT_TRUE(carrier.Alive);
    ComponentRecord* record = AddParticleComponent(carrier, ComponentType::ParticleEmitter);
    auto& inner = *static_cast<ParticleEmitterData*>(record->data);
    // The component is added directly and not through CreateParticleEmitter, so its settings are
    // filled in by hand, and the slot list has to be sized to match the capacity.
    inner.Capacity = 1;
    inner.Burst = 1;
    inner.Lifetime = 5.0;
    inner.OffsetY = 1.0;
    inner.Slots.resize(1);
    Frame();
    ASSERT_TRUE(inner.Slots[0].Alive);
    EXPECT_EQ(inner.Slots[0].Position.x, 5.0);
    EXPECT_EQ(inner.Slots[0].Position.y, 5.0);
    EXPECT_EQ(Frame(), 2) << "the carrier and its own particle";
}

TEST_F(ParticleTest, EmitterReadsWhatItWritesAndClonesDeep) {
    std::istringstream in("Confetti1 , 0.25 , -1.5 , 12 , 0.01875 , 1.5 , 5 , 0 , 1 , 0 , 1 , 0 , 1 , ");
    ComponentRecord* record = AddComponent(object_, ComponentType::ParticleEmitter);
    ReadComponent(*record, in);
    ASSERT_FALSE(in.fail());
    auto& e = *static_cast<ParticleEmitterData*>(record->data);
    EXPECT_EQ(e.Type, ParticleType::Confetti1);
    EXPECT_EQ(e.Capacity, 12u);
    EXPECT_EQ(e.Slots.size(), 12u);
    EXPECT_TRUE(e.InFront);
    EXPECT_FALSE(e.FlagA);
    EXPECT_TRUE(e.RemoveWhenDone);
    std::ostringstream out;
    WriteParticleEmitter(out, e);
    // str() returns the whole text however far the stream was read, so this compares every
    // character, down to the separators and the trailing one.
    EXPECT_EQ(out.str(), in.str());

    // Set before the frame so that the emitter stays on the object and still has its particles
    // when it is cloned.
    e.Looping = true;
    e.RemoveWhenDone = false;
    Frame();  // InFront: drawn by the frame pass
    ASSERT_EQ(e.LiveCount, 5);
    const int buffersBefore = BuffersCreated;
    GameObject* clone = CloneObject(object_, false, 0, 0, 0);
    ASSERT_NE(clone, nullptr);
    auto* copy = GetComponentData<ParticleEmitterData>(clone, ComponentType::ParticleEmitter);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LiveCount, 5);
    ASSERT_EQ(copy->Slots.size(), 12u);
    // At least 12, one per slot, and not exactly 12, because cloning the object itself may create
    // buffers too.
    EXPECT_GE(BuffersCreated - buffersBefore, 12) << "the clone's slots have their own buffers";
    EXPECT_NE(copy->Slots[0].VertexBuffer, e.Slots[0].VertexBuffer);
    EXPECT_EQ(copy->Slots[0].Position.x, e.Slots[0].Position.x);
    ASSERT_EQ(copy->Slots[0].Components.size(), e.Slots[0].Components.size());
    // Equal contents behind different pointers: if the two shared component data, moving or
    // clearing one particle would affect the other.
    EXPECT_NE(copy->Slots[0].Components[0].data, e.Slots[0].Components[0].data);
}

// 4294967295 is the largest 32-bit unsigned number. The slot list must stop at MaxParticleSlots
// instead of trying to allocate that many, and the cut is reported once.
TEST_F(ParticleTest, HugeCapacityFromAFileIsCapped) {
    ErrorCapture errors;
    std::istringstream in("Money , 0 , 0 , 4294967295 , 0 , 1 , 1 , 0 , 0 , 1 , 0 , 1 , 0 , ");
    ComponentRecord* record = AddComponent(object_, ComponentType::ParticleEmitter);
    ReadComponent(*record, in);
    EXPECT_EQ(static_cast<ParticleEmitterData*>(record->data)->Slots.size(), MaxParticleSlots);
    EXPECT_EQ(errors.errors().size(), 1u);
}

}  // namespace
