// What a network receiver draws: the host's scene (objects with shader
// effects, overlays behind and in front, particles of emitters behind and in
// front, a rotated camera) goes through a snapshot's bytes and is shown as
// mirrors on a real GL 3.1 context; the receiver's frame must match the
// host's pixel for pixel (within rounding of the sent colours).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GlContext.h"
#include "audio/SoundComponent.h"
#include "net/NetMessages.h"
#include "net/NetSession.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/ShaderEffects.h"
#include "render/TextureTable.h"

namespace {

using namespace TestColors;

constexpr Texture Plain = Texture::DebugGround;
constexpr Texture RedArt = Texture::DebugBalloon;
constexpr Texture GreenArt = Texture::DebugString;
constexpr Texture BlueArt = Texture::DebugHUD;
constexpr Texture TwoCells = Texture::SamsonTackle;  // 2 x 1 grid
constexpr int kWidth = 480, kHeight = 360;

std::uint32_t FixedClock() { return 1234; }
const char* PathOf(Texture slot) { return TextureTableRowOf(slot)->path; }

GameObject* Make(Layer layer, Texture texture, double x, double y, double sx, double sy, Rgba c) {
    return CreateObject(texture, layer, 0, CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, x, y, sx,
                        sy, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f, 0.0);
}

OverlayTextureData& AddOverlay(GameObject* o, Texture texture, double dx, double dy, double grow, bool inFront) {
    auto& d = *static_cast<OverlayTextureData*>(AddComponent(o, ComponentType::OverlayTexture)->data);
    d.OverlayTextureSlot = texture;
    d.OverlayOffsetX = dx;
    d.OverlayOffsetY = dy;
    d.ScaleAddX = d.ScaleAddY = grow;
    d.InFront = inFront;
    return d;
}

// An emitter of particles that stand still where they are put.
ParticleEmitterData* AddStillEmitter(GameObject* o, bool inFront) {
    ParticleEmitterData* e = CreateParticleEmitter(o, ParticleType::None, 4, 1000.0f, 4, Vec2d{0, 0}, 0.0f);
    e->InFront = inFront;
    return e;
}

int DifferentPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        bool differs = false;
        for (int k = 0; k < 4; ++k) differs = differs || std::abs(a[i + k] - b[i + k]) > tolerance;
        n += differs ? 1 : 0;
    }
    return n;
}

class NetMirrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<RenderTestFolder>();
        folder_->WriteSolidPng(PathOf(Plain), 4, 4, White);
        folder_->WriteSolidPng(PathOf(RedArt), 4, 4, Red);
        folder_->WriteSolidPng(PathOf(GreenArt), 4, 4, Green);
        folder_->WriteSolidPng(PathOf(BlueArt), 4, 4, Blue);
        std::vector<std::uint8_t> cells(16 * 4 * 4);
        for (int i = 0; i < 16 * 4; ++i) {
            const bool left = i % 16 < 8;
            cells[i * 4] = left ? 255 : 40;
            cells[i * 4 + 1] = left ? 200 : 90;
            cells[i * 4 + 2] = static_cast<std::uint8_t>(i * 3);
            cells[i * 4 + 3] = 255;
        }
        folder_->WritePng(PathOf(TwoCells), 16, 4, cells.data());
        ASSERT_TRUE(gl_.Open(kWidth, kHeight)) << gl_.Error();
        EffectClock = FixedClock;
        StartGameRenderer(gl_, kWidth, kHeight);
    }
    void TearDown() override {
        RemotePlayShutdown();
        StopGameRenderer();
        EffectClock = SDL_GetTicks;
        gl_.Close();
        folder_.reset();
    }

    // The host's scene, drawn until its particles are out, then placed.
    void BuildHostScene() {
        Make(Layer::NormalLayerBack, Plain, 0, 0, 60, 40, {30, 30, 60, 255});  // a backdrop
        GameObject* wrapped = Make(Layer::NormalLayerFront, TwoCells, -6, 3, 8, 5, White);
        auto& wrap = *static_cast<TextureWrapData*>(AddComponent(wrapped, ComponentType::TextureWrapEffect)->data);
        wrap.TileWidth = 2.0;
        wrap.TileHeight = 2.5;
        GameObject* dressed = Make(Layer::NormalLayerFront, RedArt, 5, 2, 3, 3, White);
        AddOverlay(dressed, GreenArt, 1.0, 1.0, 1.0, false);                           // behind, larger
        AddOverlay(dressed, BlueArt, -1.0, -1.0, -1.5, true).OverlayColor.a = 0.5f;  // in front, see-through
        dressed->Rotation = 0.3;
        dressed->Moved = true;
        GameObject* source = Make(Layer::NormalLayerFront, Plain, 0, -5, 2, 2, {200, 200, 0, 255});
        // An invisible source: its particles are drawn all the same.
        AddStillEmitter(Make(Layer::NormalLayerFront, Plain, 8, -6, 1, 1, {255, 255, 255, 0}), false);
        ParticleEmitterData* behind = AddStillEmitter(source, false);
        ParticleEmitterData* front = AddStillEmitter(source, true);
        Make(Layer::Hud1, BlueArt, -0.8, 0.8, 0.2, 0.1, White);  // screen-fixed
        MainCamera().Rotation = 0.15;
        MainCamera().MatrixDirty = true;
        for (int i = 0; i < 3; ++i) UpdateAndDrawFrame();
        for (ParticleEmitterData* e : {behind, front}) {
            ASSERT_EQ(e->LiveCount, 4);
            for (int k = 0; k < 4; ++k) {
                Particle& p = e->Slots[k];
                p.Position = Vec2d{-3.0 + 2.0 * k + (e == front ? 0.6 : 0.0), -5.0 + (e == front ? 0.5 : -0.5)};
                p.Scale = Vec2d{1.2, 1.2};
                p.Rotation = 0.2 * k;
                p.TextureSlot = e == front ? GreenArt : BlueArt;
                p.Color = Color4f{1.0f, 1.0f, 1.0f, 0.8f};
            }
        }
        UpdateAndDrawFrame();
    }

    static std::vector<std::uint8_t> Scene() { return ReadFramebuffer(SceneFramebuffer, 0, 0, kWidth, kHeight); }

    // The state as a receiver rebuilds it from the snapshot's bytes.
    static NetWorldState ThroughTheWire(const NetWorldState& host) {
        NetSnapshot snapshot;
        DiffWorldStates(nullptr, host, snapshot);
        snapshot.sequence = 1;
        const std::vector<std::uint8_t> bytes = EncodeNetSnapshot(snapshot);
        NetSnapshot decoded;
        NetWorldState received;
        EXPECT_EQ(DecodeNetSnapshot(bytes.data(), bytes.size(), decoded), NetDecodeResult::Ok);
        EXPECT_TRUE(ApplySnapshotToState(nullptr, decoded, received));
        return received;
    }

    static std::vector<std::uint8_t> ReceiverFrame(const NetWorldState& state) {
        RemotePlayInit();  // the receiver's screen: the host's objects only
        ShowWorldState(state);
        UpdateAndDrawFrame();
        return Scene();
    }

    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

TEST_F(NetMirrorsTest, TheReceiverDrawsWhatTheHostDraws) {
    BuildHostScene();
    const std::vector<std::uint8_t> host = Scene();
    NetWorldState hostState;
    CaptureWorldState(hostState);
    const NetWorldState received = ThroughTheWire(hostState);

    const std::vector<std::uint8_t> receiver = ReceiverFrame(received);
    // Colours travel as bytes: a blend of rounded colours may differ by a step or two.
    EXPECT_EQ(DifferentPixels(host, receiver, 3), 0);
    if (std::getenv("QUILLFEN_NET_MIRROR_SHOTS") != nullptr) {
        WritePngFile("/tmp/net-mirror-host.png", kWidth, kHeight, host.data());
        WritePngFile("/tmp/net-mirror-receiver.png", kWidth, kHeight, receiver.data());
    }

    // The receiver's drawn objects are the host's: the looks arrived as components.
    int overlays = 0, emitters = 0, particles = 0, effects = 0;
    for (const NetObjectState& o : received.objects) {
        GameObject* mirror = MirrorOfHostObject(o.id);
        ASSERT_NE(mirror, nullptr) << o.id;
        for (const ComponentRecord& r : mirror->Components) {
            overlays += r.type == ComponentType::OverlayTexture;
            effects += r.type == ComponentType::TextureWrapEffect;
            if (r.type == ComponentType::ParticleEmitter) {
                ++emitters;
                particles += static_cast<const ParticleEmitterData*>(r.data)->LiveCount;
            }
        }
    }
    EXPECT_EQ(overlays, 2);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(emitters, 3);
    EXPECT_EQ(particles, 12);
    EXPECT_FLOAT_EQ(static_cast<float>(MainCamera().Rotation), 0.15f);

    // Control: each look left out shows on screen, so the comparison above sees them.
    struct Without {
        const char* what;
        void (*strip)(NetWorldState&);
    };
    const Without cases[] = {
        {"overlays", [](NetWorldState& s) { for (NetObjectState& o : s.objects) o.overlays.clear(); }},
        {"particles", [](NetWorldState& s) { for (NetObjectState& o : s.objects) o.particles.clear(); }},
        {"in-front emitter behind", [](NetWorldState& s) { for (NetObjectState& o : s.objects) o.emittersInFront = 0; }},
        {"effect", [](NetWorldState& s) { for (NetObjectState& o : s.objects) o.effect = 0; }},
        {"camera rotation", [](NetWorldState& s) { for (NetCameraState& c : s.cameras) c.rotation = 0; }},
    };
    for (const Without& c : cases) {
        NetWorldState stripped = received;
        c.strip(stripped);
        EXPECT_GT(DifferentPixels(host, ReceiverFrame(stripped), 3), 50) << c.what;
    }
}

// Changes arrive as differences: an overlay that goes, an emitter's particles
// that move and die, an effect of another kind; the mirrors follow exactly.
TEST_F(NetMirrorsTest, MirrorsFollowChangedLooks) {
    BuildHostScene();
    NetWorldState first;
    CaptureWorldState(first);
    NetWorldState later = first;
    for (NetObjectState& o : later.objects) {
        if (o.overlays.size() == 2) o.overlays.erase(o.overlays.begin());
        if (!o.particles.empty()) {
            o.particles.pop_back();
            for (NetParticleState& p : o.particles) p.x += 1.5f;
        }
        if (o.effect != 0) {
            o.effect = EnumValue(ComponentType::StaticEffect);
            o.effectText.clear();
        }
    }
    RemotePlayInit();
    ShowWorldState(ThroughTheWire(first));
    NetSnapshot difference;
    DiffWorldStates(&first, later, difference);
    difference.sequence = 2;
    difference.baseline = 1;
    const std::vector<std::uint8_t> bytes = EncodeNetSnapshot(difference);
    NetSnapshot decoded;
    ASSERT_EQ(DecodeNetSnapshot(bytes.data(), bytes.size(), decoded), NetDecodeResult::Ok);
    NetWorldState shown;
    ASSERT_TRUE(ApplySnapshotToState(&first, decoded, shown));
    ShowWorldState(shown);
    UpdateAndDrawFrame();
    const std::vector<std::uint8_t> followed = Scene();
    // The same state shown from scratch draws the same picture.
    EXPECT_EQ(DifferentPixels(followed, ReceiverFrame(later), 0), 0);
    int overlays = 0, particles = 0, staticEffects = 0, wraps = 0;
    for (const NetObjectState& o : later.objects) {
        for (const ComponentRecord& r : MirrorOfHostObject(o.id)->Components) {
            overlays += r.type == ComponentType::OverlayTexture;
            staticEffects += r.type == ComponentType::StaticEffect;
            wraps += r.type == ComponentType::TextureWrapEffect;
            if (r.type == ComponentType::ParticleEmitter)
                particles += static_cast<const ParticleEmitterData*>(r.data)->LiveCount;
        }
    }
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(particles, 10);
    EXPECT_EQ(staticEffects, 1);
    EXPECT_EQ(wraps, 0);
}

// The host's sounds play on the receiver once each, on the mirror of their
// object or at their place, panned across the receiver's own view as local
// play pans; the tune follows the host's.
TEST_F(NetMirrorsTest, HostSoundsPlayOnceAndArePannedForThisView) {
    BuildHostScene();
    NetWorldState host;
    CaptureWorldState(host);
    RemotePlayInit();
    ShowWorldState(ThroughTheWire(host));
    int dressed = -1;
    for (const NetObjectState& o : host.objects) dressed = o.overlays.empty() ? dressed : o.id;
    ASSERT_GE(dressed, 0);
    NetSnapshot snapshot;
    snapshot.sequence = 2;
    snapshot.music = EnumValue(music::Neon_Trees);
    NetSoundEvent onObject;  // the dressed object stands right of the middle
    onObject.serial = 1;
    onObject.index = EnumValue(soundFX::ActionJumpStart);
    onObject.object = dressed;
    NetSoundEvent atPlace;  // an object the host did not draw, far left
    atPlace.serial = 2;
    atPlace.index = EnumValue(soundFX::ActionJumpLand);
    atPlace.layer = EnumValue(Layer::NormalLayerFront);
    atPlace.x = -9;
    snapshot.sounds = {onObject, atPlace};
    const auto soundsOn = [](GameObject* o, std::vector<float>& pans) {
        for (const ComponentRecord& r : o->Components)
            if (r.type == ComponentType::Sound) pans.push_back(static_cast<const SoundComponent*>(r.data)->pan);
    };
    HearHostSounds(snapshot);
    snapshot.sequence = 3;  // the same events again in the next snapshot: already played
    HearHostSounds(snapshot);
    std::vector<float> mirrorPans, otherPans;
    soundsOn(MirrorOfHostObject(dressed), mirrorPans);
    for (int layer = 0; layer < LayerCount; ++layer)
        for (GameObject* o : LayerPools[layer])
            if (o != nullptr && o->PoolIndex >= 0 && o != MirrorOfHostObject(dressed)) soundsOn(o, otherPans);
    ASSERT_EQ(mirrorPans.size(), 1u);
    EXPECT_GT(mirrorPans[0], 0.2f) << "heard on the right";
    ASSERT_EQ(otherPans.size(), 1u);
    EXPECT_LT(otherPans[0], -0.3f) << "heard on the left";
    EXPECT_EQ(CurrentNetStatus().soundsPlayed, 2u);
    ASSERT_NE(MusicChannel(), nullptr);
    EXPECT_EQ(MusicChannel()->requested, EnumValue(music::Neon_Trees));
}

}  // namespace
