// Sprite animation and colour rates without a display: FramesChanger
// timing, looping and overlay targeting; ColorChanger rates and clamping;
// the colour-trip hot spots; and every kind's fields read back as written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "render/ColorChangerComponent.h"
#include "render/FramesChangerComponent.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/OverlayTextureComponent.h"
#include "render/ShaderEffects.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// Sheets: the object's texture is 4 x 1, an overlay's 3 x 2.
void TestGrids(Texture slot, std::uint32_t* columns, std::uint32_t* rows) {
    // The different cell counts tell a test which sheet the changer stepped through: 6 cells for
    // an overlay given DebugGround, 4 for other textures.
    if (slot == Texture::DebugGround) {
        *columns = 3;
        *rows = 2;
    } else {
        *columns = 4;
        *rows = 1;
    }
}

// Runs changers on one object without loaded textures: the sheet sizes come from TestGrids through
// the frameGridOf hook. The fixed frame time makes the number of calls in each test predictable.
class FramesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The reset has to come before the override, or it would remove TestGrids again.
        ResetObjectHooks();
        ObjectCalls().frameGridOf = TestGrids;
        FrameDelta = 1.0f / 60.0f;
        object_ = MakeObject(0.0, 0.0);
    }
    void TearDown() override {
        // The reverse of SetUp: the world goes while the hooks are still in place, and only then
        // are they reset.
        WorldFixture::TearDown();
        ResetObjectHooks();
    }

    // The overlay instance counts from 1, and 0 aims at the object itself. The returned reference
    // points into the component's data, so fetch it again after removing components.
    FramesChangerData& AddChanger(float frameTime, int overlayInstance = 0) {
        auto* changer = static_cast<FramesChangerData*>(AddComponent(object_, ComponentType::FramesChanger)->data);
        changer->FrameTime = frameTime;
        changer->OverlayInstance = overlayInstance;
        return *changer;
    }

    GameObject* object_ = nullptr;
};

// A frame time of 0.25 s is nominally 15 calls, yet the frame changes on the 16th. Each later
// change also takes 16, so no leftover time is carried into the next frame.
TEST_F(FramesTest, AdvancesOnTheSixteenthSixtiethAndLoopsOverTheSheet) {
    FramesChangerData& changer = AddChanger(0.25f);
    std::vector<int> advancedAt;
    std::vector<int> frames;
    // Eighty calls give five changes on a four-cell sheet, enough to see the wrap from 3 to 0 and
    // the step after it.
    for (int call = 1; call <= 16 * 5; ++call) {
        // Cleared before each call, so the check proves that this call set it, including the calls
        // that leave the frame alone.
        object_->Moved = false;
        const int before = object_->AnimationFrame;
        AdvanceFrames(changer, object_);
        EXPECT_TRUE(object_->Moved);
        if (object_->AnimationFrame != before) {
            advancedAt.push_back(call);
            frames.push_back(object_->AnimationFrame);
        }
    }
    EXPECT_EQ(advancedAt, (std::vector<int>{16, 32, 48, 64, 80}));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1}));
}

// Ten calls before the stop and six after it make the 16 that one change takes. Had stopping
// cleared the time, six would not be enough; had the time kept running, the frame would have
// changed during the 30 stopped calls.
TEST_F(FramesTest, StoppedHoldsFrameAndElapsedButStillMarksMoved) {
    FramesChangerData& changer = AddChanger(0.25f);
    for (int i = 0; i < 10; ++i) AdvanceFrames(changer, object_);
    const float elapsed = changer.FrameElapsed;
    changer.Stopped = true;
    for (int i = 0; i < 30; ++i) {
        object_->Moved = false;
        AdvanceFrames(changer, object_);
        EXPECT_TRUE(object_->Moved);
    }
    EXPECT_EQ(object_->AnimationFrame, 0);
    EXPECT_EQ(changer.FrameElapsed, elapsed);
    changer.Stopped = false;
    for (int i = 0; i < 6; ++i) AdvanceFrames(changer, object_);
    EXPECT_EQ(object_->AnimationFrame, 1) << "resumes from the held time";
}

TEST_F(FramesTest, OverlayTargetFallsBackToTheObjectOnceRemoved) {
    AddComponent(object_, ComponentType::OverlayTexture);
    auto* second = static_cast<OverlayTextureData*>(AddComponent(object_, ComponentType::OverlayTexture)->data);
    second->OverlayTextureSlot = Texture::DebugGround;  // 3 x 2 cells
    // A frame time of 0.01 s is shorter than one sixtieth, so every call advances. Instance 2 is
    // the second overlay. Seven steps over 6 cells end on 1, while the object's 4 cells would have
    // given 3.
    FramesChangerData& changer = AddChanger(0.01f, 2);
    for (int i = 0; i < 7; ++i) AdvanceFrames(changer, object_);
    EXPECT_EQ(second->Frame, 1u) << "six cells: frames 1 2 3 4 5 0 1";
    EXPECT_EQ(object_->AnimationFrame, 0);

    ASSERT_TRUE(RemoveComponent(object_, ComponentType::OverlayTexture, 2));
    // Fetched again because the removal changed the component list, and the earlier reference may
    // no longer be good.
    auto& changerAfter = *GetComponentData<FramesChangerData>(object_, ComponentType::FramesChanger);
    // The changer still names instance 2, which is gone, so this step goes to the object: 0 to 1.
    AdvanceFrames(changerAfter, object_);
    EXPECT_EQ(object_->AnimationFrame, 1);
}

TEST_F(FramesTest, ThePassRunsTheChangerEvenWhileTheSheetIsOneCell) {
    // Replaces the grid set in SetUp. With a single cell each advance wraps straight back to 0, so
    // only Moved can show that the changer ran.
    ObjectCalls().frameGridOf = [](Texture, std::uint32_t* c, std::uint32_t* r) { *c = *r = 1; };
    AddChanger(0.01f);
    // Pass 0 reaches the frame changer; the colour changer below is reached with pass 1.
    for (int i = 0; i < 5; ++i) RunComponentPass(object_, 0, nullptr);
    EXPECT_EQ(object_->AnimationFrame, 0);
    EXPECT_TRUE(object_->Moved);
}

TEST_F(FramesTest, ColorRatesClampAndTakeAlphaToZeroInHalfASecond) {
    auto* changer = static_cast<ColorChangerData*>(AddComponent(object_, ComponentType::ColorChanger)->data);
    // Rates are per second. Alpha falls from 1 by 1/30 a frame, reaching 0 in about 30 frames. Red
    // rises from 0.5 by 0.05, is full after about 10 and must then stay at 1.
    changer->RateA = -2.0f;
    changer->RateR = 3.0f;
    object_->Color = {0.5f, 1.0f, 1.0f, 1.0f};
    int frames = 0;
    // The limit of 100 ends the loop if alpha never reaches zero; the bounds below then fail
    // instead of the test hanging.
    while (object_->Color.a > 0.0f && frames < 100) {
        object_->Moved = false;
        RunComponentPass(object_, 1, nullptr);
        EXPECT_TRUE(object_->Moved);
        ++frames;
    }
    EXPECT_GE(frames, 30);  // 0.5 s at 1/60 s
    EXPECT_LE(frames, 31);
    EXPECT_EQ(object_->Color.a, 0.0f) << "exactly 0, so the object is no longer drawn";
    EXPECT_EQ(object_->Color.r, 1.0f);
    EXPECT_EQ(object_->Color.g, 1.0f);
}

TEST(HotSpots, FirstSpotCyclesBlueGreenRedInAboutASecond) {
    HotSpotBlock block;
    block.Spots[0].Phase = 0.0f;
    block.ColorSpeed = 1.0f;
    block.MoveSpeed = 0.5f;
    const float dt = 1.0f / 60.0f;
    // The strongest channel as a letter. Blue has to beat both others outright; on a tie with it
    // the choice falls to green or red, and a tie between those two gives red.
    auto dominant = [&] {
        const HotSpot& s = block.Spots[0];
        if (s.B > s.G && s.B > s.R) return 'b';
        if (s.G > s.R) return 'g';
        return 'r';
    };
    std::string sequence;
    for (int frame = 0; frame < 60; ++frame) {
        AnimateHotSpots(block, dt);
        // Adds a letter only when the leader changes, so 60 frames shrink to the order of the
        // colours. The closing b is blue leading again at the end of the cycle.
        if (sequence.empty() || sequence.back() != dominant()) sequence += dominant();
        for (const HotSpot& s : block.Spots) {
            EXPECT_LE(s.X, 1.0f);
            EXPECT_GE(s.X, 0.0f);
            EXPECT_GT(s.Y, -1.0f);  // the remainder keeps the sine's sign
            EXPECT_LE(s.Y, 1.0f);
        }
    }
    EXPECT_EQ(sequence, "bgrb");
    // The cycle restarts within a frame or two of one second.
    for (int frame = 0; frame < 3; ++frame) AnimateHotSpots(block, dt);
    // At speed 1, 63 steps make 1.05 cycles, so the phase must have wrapped to near its start.
    EXPECT_LT(block.Spots[0].Phase, 0.1f);
}

// The same seed must give the same block. The third block is drawn without seeding again, so it
// continues the random sequence and differs.
TEST(HotSpots, DefaultsDrawFromRand) {
    std::srand(11);
    const HotSpotBlock a = DefaultHotSpotBlock();
    std::srand(11);
    const HotSpotBlock b = DefaultHotSpotBlock();
    const HotSpotBlock c = DefaultHotSpotBlock();
    EXPECT_EQ(a.Spots[1].X, b.Spots[1].X);
    EXPECT_NE(a.Spots[1].X, c.Spots[1].X);
    EXPECT_EQ(a.Spots[0].B, 1.0f);
    EXPECT_EQ(a.Spots[1].G, 1.0f);
    EXPECT_EQ(a.Spots[2].R, 1.0f);
    // The phases are spread out, so the spots do not show the same colour together; the first and
    // the last are 0.66 of a cycle apart.
    EXPECT_NEAR(a.Spots[2].Phase - a.Spots[0].Phase, 0.66f, 1e-6);
    // The angle is drawn from a range one radian wide that begins at pi.
    EXPECT_GE(a.Spots[1].Angle, 3.14159f);
    EXPECT_LE(a.Spots[1].Angle, 4.1416f);
}

// Every kind with fields: a line in level-file form is read and written back
// unchanged, including floats that need every digit.
struct RoundTripCase {
    ComponentType kind;
    // Every value is followed by " , ", the last one too. The text is compared character by
    // character, so floats must be given just as the writers print them, such as 0.0000001 and not
    // 1e-07.
    const char* fields;
};

// Takes the object and the hooks from FramesTest and one kind with its text from each parameter.
class RoundTrip : public FramesTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Picks the writer and the data type by the record's kind. The two must match, as the cast is
// unchecked. A kind added to the cases below needs a branch here; without one the test fails and
// gets an empty string.
std::string WriteBack(const ComponentRecord& r) {
    std::ostringstream out;
    switch (r.type) {
        case ComponentType::FramesChanger: WriteFramesChanger(out, *static_cast<FramesChangerData*>(r.data)); break;
        case ComponentType::ColorChanger: WriteColorChanger(out, *static_cast<ColorChangerData*>(r.data)); break;
        case ComponentType::OverlayTexture: WriteOverlayTexture(out, *static_cast<OverlayTextureData*>(r.data)); break;
        case ComponentType::TextureWrapEffect:
            WriteTextureWrapEffect(out, *static_cast<TextureWrapData*>(r.data));
            break;
        case ComponentType::TextureWaveHorizontalEffect:
            WriteTextureWaveHorizontalEffect(out, *static_cast<TextureWaveData*>(r.data));
            break;
        case ComponentType::ColorTripEffect: WriteColorTripEffect(out, *static_cast<ColorTripData*>(r.data)); break;
        case ComponentType::RadarDishEffect: WriteRadarDishEffect(out, *static_cast<RadarDishData*>(r.data)); break;
        case ComponentType::FullColorTripEffect:
            WriteFullColorTripEffect(out, *static_cast<FullColorTripData*>(r.data));
            break;
        case ComponentType::BasicBackDropShadowEffect:
            WriteBasicBackDropShadowEffect(out, *static_cast<BackDropShadowData*>(r.data));
            break;
        case ComponentType::BlurredBackDropShadowEffect:
            WriteBlurredBackDropShadowEffect(out, *static_cast<BlurredBackDropShadowData*>(r.data));
            break;
        case ComponentType::GaussianBlurEffect:
            WriteGaussianBlurEffect(out, *static_cast<GaussianBlurData*>(r.data));
            break;
        default: ADD_FAILURE() << "no writer in this test";
    }
    return out.str();
}

TEST_P(RoundTrip, ReadsWhatItWritesAndClonesEveryField) {
    const RoundTripCase& c = GetParam();
    // The word after the fields shows where reading stopped: a reader that takes too much eats
    // into Tail, and one that takes too little leaves a value in front of it.
    std::istringstream in(std::string(c.fields) + "Tail");
    ComponentRecord* record = AddComponent(object_, c.kind);
    ASSERT_NE(record, nullptr);
    ReadComponent(*record, in);
    std::string tail;
    in >> tail;
    EXPECT_EQ(tail, "Tail") << "read exactly its fields";
    EXPECT_EQ(WriteBack(*record), c.fields);

    // The clone is written out with the same writer, so a field that cloning missed shows up as a
    // difference in the text.
    GameObject* clone = CloneObject(object_, false, 0, 0, 0);
    ASSERT_NE(clone, nullptr);
    ComponentRecord* copy = FindComponent(clone, c.kind, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WriteBack(*copy), c.fields);
}

// The cases keep only the c_str() pointer, so this string has to live as long as the tests do,
// which namespace scope provides.
const std::string HotSpotFields =
    "0.1 , 0.2 , 0.3 , 0.4 , 0.5 , 3.1415927 , 0.25 , 1 , 0 , 0.275 , 0.6 , 0.7 , 1.2 , 0.58 , "
    "0 , 0.725 , 1 , 0.8 , 0.9 , 2.0943952 , 0.91 , 0.1 , 1.5 , ";
// Four fields of its own, then the hot spot fields. It is built from the string above and must
// stay below it, since these are initialised in order.
const std::string FullTripFields = "-17 , 2.5 , 0.75 , 3 , " + HotSpotFields;

// The values mix signs, zeros, a very small float and a texture name. The overlay line holds a
// number with 16 digits beside the float 0.33333334, so reading the first as a float would lose
// digits and fail.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, RoundTrip,
    ::testing::Values(RoundTripCase{ComponentType::FramesChanger, "1 , 2 , 0.1 , "},
                      RoundTripCase{ComponentType::ColorChanger, "0 , -0.5 , 0.0000001 , -2.5 , "},
                      RoundTripCase{ComponentType::OverlayTexture,
                                    "0.25 , -0.1 , 1 , 2 , 0.7853981633974483 , 1 , SamsonWalk , 1 , 0.5 , 0 , "
                                    "0.33333334 , 7 , "},
                      RoundTripCase{ComponentType::TextureWrapEffect, "20 , 0.1 , "},
                      RoundTripCase{ComponentType::TextureWaveHorizontalEffect, "12345 , 0.05 , 4 , 0.5 , "},
                      RoundTripCase{ComponentType::ColorTripEffect, HotSpotFields.c_str()},
                      RoundTripCase{ComponentType::RadarDishEffect, "-3 , 0.2 , 0 , "},
                      RoundTripCase{ComponentType::FullColorTripEffect, FullTripFields.c_str()},
                      RoundTripCase{ComponentType::BasicBackDropShadowEffect, "-0.0025 , 0.01 , 1 , 0.3 , 0.3 , 1 , "},
                      RoundTripCase{ComponentType::BlurredBackDropShadowEffect,
                                    "0 , 0 , 0 , 0 , 0 , 1 , 400 , 900 , 2 , 2 , "},
                      RoundTripCase{ComponentType::GaussianBlurEffect, "300 , 250 , 9 , 5 , "}));

// The values a new component has before anything is read into it. Each one is checked before the
// next AddComponent, so no data pointer is used across a change to the list.
TEST_F(FramesTest, ConstructDefaults) {
    auto* shadow =
        static_cast<BackDropShadowData*>(AddComponent(object_, ComponentType::BasicBackDropShadowEffect)->data);
    EXPECT_EQ(shadow->OffsetX, -0.0025f);
    EXPECT_EQ(shadow->ShadowA, 1.0f);
    auto* blurred = static_cast<BlurredBackDropShadowData*>(
        AddComponent(object_, ComponentType::BlurredBackDropShadowEffect)->data);
    // The nested shadow starts at offset 0, unlike the plain shadow's -0.0025, so the blurred kind
    // cannot simply take over those defaults.
    EXPECT_EQ(blurred->Shadow.OffsetX, 0.0f);
    EXPECT_EQ(blurred->BlurVertical, 900.0f);
    auto* overlay = static_cast<OverlayTextureData*>(AddComponent(object_, ComponentType::OverlayTexture)->data);
    EXPECT_EQ(overlay->OverlayTextureSlot, Texture::BoundingBoxRectangle);
    EXPECT_EQ(overlay->OverlayColor.a, 1.0f);
    auto* changer = static_cast<FramesChangerData*>(AddComponent(object_, ComponentType::FramesChanger)->data);
    EXPECT_EQ(changer->FrameTime, 1.0f);
    AddComponent(object_, ComponentType::StaticEffect);
    EXPECT_NE(GetComponent(object_, ComponentType::StaticEffect), nullptr) << "holds an empty record";
    AddComponent(object_, ComponentType::ReznorShaderEffect);
    EXPECT_NE(GetComponent(object_, ComponentType::ReznorShaderEffect), nullptr);
}

}  // namespace
