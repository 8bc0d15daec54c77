/*
 * Turns a free particle slot into a newborn particle of the emitter's type. SpawnParticle marks
 * the slot alive, picks a template by type and finally has the chosen texture loaded. A template
 * places the particle, sets its look, empties the component list left from the slot's previous
 * life and then adds physics, with a force or an alpha fade where the type wants one. The
 * templates draw from one shared random generator in a fixed order, so adding, dropping or moving
 * a draw changes everything that follows under the same seed.
 */
#include "render/ParticleEmitterTemplates.h"

#include <cmath>

#include "render/ColorChangerComponent.h"
#include "render/EffectDraw.h"
#include "base/ErrorLog.h"
#include "base/GameRandom.h"
#include "physics/Physics.h"
#include "physics/PhysicsComponent.h"

namespace {

// π/2 as the single-precision value the templates were tuned with.
constexpr double HalfPi = 1.5707963705062866;

constexpr Color4f White{1.0f, 1.0f, 1.0f, 1.0f};

// The rand() divisors (draws span 0..32767): rand()/16383.5 spans 0..2, /8191.75 0..4,
// /2730.5833 0..12, /5215.03 0..2π, /6553.4 0..5, /655.34 0..50,
// /2184.4666 0..15, /1638.35 0..20.
double RandOver(double divisor) { return GameRand() / divisor; }
bool EvenRand() { return GameRand() % 2 == 0; }
// Gives 0 to n - 1, so n must match the length of the table or the number of choices it indexes.
int RandMod(int n) { return GameRand() % n; }

// The component data just added to the particle. A kind that cannot be
// built yields a throw-away record so a template never writes through null.
template <class T>
T& Added(Particle& particle, ComponentType kind) {
    ComponentRecord* record = AddParticleComponent(particle, kind);
    if (record == nullptr || record->data == nullptr) {
        // One scratch object exists per T and is reset on each use, so values written after an
        // earlier failure do not show up again.
        static T scratch;
        scratch = T{};
        return scratch;
    }
    // Nothing checks that T is the data type belonging to kind; the caller has to pair them
    // correctly.
    return *static_cast<T*>(record->data);
}

PhysicsData& AddPhysics(Particle& p, Vec2d velocity, double angularVelocity = 0.0, Vec2d scaleRate = {},
                        double mass = 1.0) {
    PhysicsData& physics = Added<PhysicsData>(p, ComponentType::Physics);
    physics.Velocity = velocity;
    physics.AngularVelocity = angularVelocity;
    physics.ScaleVelocity = scaleRate;
    physics.Mass = mass;
    return physics;
}

void AddForce(Particle& p, ForceType type, Vec2d value) {
    ForceData& force = Added<ForceData>(p, ComponentType::Force);
    force.Type = type;
    force.Value = value;
}

// A larger divisor means a weaker pull: 500 leaves a five-hundredth of the world's gravity, 100
// five times as much as that.
void AddGravityOver(Particle& p, double divisor) {
    AddForce(p, ForceType::Gravity, {WorldGravity.x / divisor, WorldGravity.y / divisor});
}

void AddFadeOut(Particle& p, double lifetime) {
    // The rate is spread over the whole life: a lifetime of 0.5 gives -2, which takes an alpha of
    // 1 to 0 in just that time. Templates that fade therefore start at alpha 1.
    Added<ColorChangerData>(p, ComponentType::ColorChanger).RateA = static_cast<float>(-1.0 / lifetime);
}

// Leaving out rotation or color resets them to 0 and white rather than keeping the slot's values.
// AnimationFrame is not touched here.
void SetLook(Particle& p, Texture texture, Vec2d scale, double rotation = 0.0, Color4f color = White) {
    p.TextureSlot = texture;
    p.Scale = scale;
    p.Rotation = rotation;
    p.Color = color;
}

// The offset is added along the world axes and does not turn with the source, unlike in
// AcrossSource.
Vec2d SpawnPoint(const ParticleEmitterData& e, const ParticleSource& s) {
    return {s.Position.x + e.OffsetX, s.Position.y + e.OffsetY};
}

// Somewhere across the source's height, pushed out along its facing.
Vec2d AcrossSource(const ParticleEmitterData& e, const ParticleSource& s, double theta) {
    const double sy = s.Scale.y;
    // d runs from OffsetX - sy/2 to OffsetX + sy/2; a height of 2 with no offset gives -1 to 1.
    // With the source unrotated, theta is π/2, so d moves the point along y and OffsetY moves it
    // along x.
    const double d = GameRand() / (32767.0 / sy) + e.OffsetX - sy / 2.0;
    return {s.Position.x - std::cos(theta) * d + std::sin(theta) * e.OffsetY,
            s.Position.y - std::cos(theta) * e.OffsetY + std::sin(theta) * d};
}

// half must be half the span the divisor gives, or the scatter is off centre: 8191.75 with 2
// yields -2 to 2, and 2730.5833 with 6 yields -6 to 6. Drawing dx and dy in separate statements
// fixes their order for a seeded run.
Vec2d Jitter(Vec2d p, double divisor, double half) {
    const double dx = RandOver(divisor) - half;
    const double dy = RandOver(divisor) - half;
    return {p.x + dx, p.y + dy};
}

Texture StarRingOf(int choice) {
    return choice == 2 ? Texture::Effects_Star3 : choice == 1 ? Texture::Effects_Star4 : Texture::Effects_Ring;
}

void Smoke(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    // With the quarter turn added, (sin theta, -cos theta) is the source's facing; at rotation 0
    // it is (1, 0), so the smoke leaves along +x at speed 6.
    const double theta = s.Rotation + HalfPi;
    p.Position = AcrossSource(e, s, theta);
    SetLook(p, Texture::DebugSmoke, {0.7, 0.7}, RandOver(5215.03), {1.0f, 1.0f, 1.0f, 0.6f});
    // Slots are reused, so the old components must go before new ones are added; otherwise each
    // rebirth would stack another physics and force record on the particle.
    ClearParticleComponents(p);
    AddPhysics(p, {6.0 * std::sin(theta), -6.0 * std::cos(theta)}, RandOver(16383.5) - 1.0, {-0.2, -0.2});
    AddGravityOver(p, 500.0);
}

void Snowflake(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    const Vec2d at = SpawnPoint(e, s);
    const double sx = s.Scale.x;
    // Covers twice the source's width, centred on the spawn point: sx = 10 gives offsets from -10
    // to 10.
    const double x = at.x - sx + GameRand() / (32767.0 / (2.0 * sx));
    const double y = at.y + RandOver(16383.5) - 1.0;
    p.Position = {x, y};
    const Texture texture = EvenRand() ? Texture::IcicleTusk_SnowFlake2 : Texture::IcicleTusk_SnowFlake1;
    // Both sides of the flake take the source's height, so it stays square however wide the source
    // is.
    SetLook(p, texture, {s.Scale.y, s.Scale.y}, RandOver(5215.03));
    ClearParticleComponents(p);
    AddPhysics(p, {-2.0, -4.0}, RandOver(16383.5) - 1.0, {-0.2, -0.2});
    AddGravityOver(p, 500.0);
}

// GroundPound and Jump: dust puffs kicked sideways and lifted by a force.
void Dust(Particle& p, const ParticleEmitterData& e, const ParticleSource& s, const double sizes[3], double scaleRate) {
    const Vec2d at = SpawnPoint(e, s);
    p.Position = {at.x + RandOver(16383.5) - 1.0, at.y};
    const double rotation = RandOver(5215.03);
    const int size = RandMod(3);  // 2: smallest and lightest, 0: largest and heaviest
    // The index is reversed, so sizes must be listed in ascending order. For a ground pound, size
    // 2 gives scale 0.1 with mass 1, and size 0 gives scale 0.5 with mass 3.
    const double scale = sizes[2 - size];
    const double mass = 3.0 - size;
    SetLook(p, Texture::Effects_GroundPound, {scale, scale}, rotation);
    ClearParticleComponents(p);
    const double vx = EvenRand() ? -15.0 : 15.0;
    AddPhysics(p, {vx, 0.0}, RandOver(16383.5) - 1.0, {scaleRate, scaleRate}, mass);
    AddForce(p, ForceType::None, {0.0, RandOver(655.34) + 50.0});
}

void GroundPoundStar(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    const Vec2d at = SpawnPoint(e, s);
    p.Position = {at.x + RandOver(16383.5) - 1.0, at.y};
    const double rotation = RandOver(5215.03);
    // Three on/off channels make eight mixes. Black is turned into green and white into yellow, so
    // those two come up twice as often as red, blue, cyan or magenta.
    int a = RandMod(2);
    int b = RandMod(2);
    int c = RandMod(2);
    if (a == 0 && b == 0 && c == 0) b = 1;  // never black
    if (a == 1 && b == 1 && c == 1) c = 0;  // never white
    SetLook(p, Texture::Effects_Star1, {0.5, 0.5}, rotation,
            {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), 1.0f});
    ClearParticleComponents(p);
    const double vx = EvenRand() ? -15.0 : 15.0;
    const double vy = RandOver(6553.4) + 5.0;
    // The spin lies between 100 and 102, so the stars turn at nearly the same speed; the visible
    // variety comes from vx, vy and the colour.
    AddPhysics(p, {vx, vy}, RandOver(16383.5) + 100.0);
}

void ChromeoTransform(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    p.Position = Jitter(SpawnPoint(e, s), 8191.75, 2.0);
    constexpr Texture Squares[5] = {Texture::Effects_Square5, Texture::Effects_Square1, Texture::Effects_Square2,
                                    Texture::Effects_Square3, Texture::Effects_Square4};
    const Texture texture = Squares[RandMod(5)];
    const int tint = RandMod(3);
    const Color4f color = tint == 2   ? Color4f{1.0f, 0.51764f, 0.0f, 1.0f}
                          : tint == 1 ? Color4f{0.0f, 0.588235f, 1.0f, 1.0f}
                                      : White;
    SetLook(p, texture, {0.01, 0.01}, 0.0, color);
    ClearParticleComponents(p);
    // The particle does not travel; physics is added only for the scale rate, which grows the
    // square from almost nothing while it fades.
    AddPhysics(p, {0.0, 0.0}, 0.0, {2.5, 2.5});
    AddFadeOut(p, e.Lifetime);
}

void Stars(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    p.Position = Jitter(SpawnPoint(e, s), 8191.75, 2.0);
    SetLook(p, StarRingOf(RandMod(3)), {0.01, 0.01});
    ClearParticleComponents(p);
    AddPhysics(p, {0.0, 0.0}, RandOver(16383.5) + 100.0, {10.0, 10.0});
    AddFadeOut(p, e.Lifetime);
}

void Petals(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    const Vec2d at = SpawnPoint(e, s);
    // The spread is a fixed -10 to 10 and ignores the source's scale, unlike the snowflakes'
    // spread.
    const double dx = RandOver(1638.35) - 10.0;
    const double dy = RandOver(16383.5) - 1.0;
    p.Position = {at.x + dx, at.y + dy};
    SetLook(p, Texture::NeonTrees_Petal, {0.25, 0.25}, RandOver(5215.03));
    ClearParticleComponents(p);
    AddPhysics(p, {-2.0, -4.0}, RandOver(16383.5) - 1.0);
    AddGravityOver(p, 500.0);
}

void SamsonPunch(Particle& p, const ParticleEmitterData& e, const ParticleSource& s, bool left) {
    p.Position = Jitter(SpawnPoint(e, s), 16383.5, 1.0);
    // The negative x scale mirrors the picture, so one texture serves both directions.
    SetLook(p, Texture::SamsonPunchProjectile, {left ? 3.0 : -3.0, 3.0});
    // Has to come after the reset of AnimationFrame in SpawnParticle; it starts the particle on
    // frame 0 or 1 at random.
    p.AnimationFrame = static_cast<std::uint32_t>(RandMod(2));
    ClearParticleComponents(p);
    AddPhysics(p, {left ? -15.0 : 15.0, 0.0});
    AddFadeOut(p, e.Lifetime);
}

void BalloonExplosion(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    p.Position = Jitter(SpawnPoint(e, s), 2730.5833, 6.0);
    constexpr Texture StarsByChoice[4] = {Texture::Effects_Star4, Texture::Effects_Star3, Texture::Effects_Star2,
                                          Texture::Effects_Star1};
    const Texture texture = StarsByChoice[RandMod(4)];
    // One angle serves as both the star's rotation and its flight direction, counted from +y:
    // angle 0 flies straight along +y. The speed is 10 to 25.
    const double angle = RandOver(5215.03);
    const double speed = RandOver(2184.4666) + 10.0;
    SetLook(p, texture, {0.01, 0.01}, angle);
    ClearParticleComponents(p);
    AddPhysics(p, {speed * std::sin(angle), speed * std::cos(angle)}, RandOver(16383.5) + 100.0, {10.0, 10.0});
    AddFadeOut(p, e.Lifetime);
}

void Confetti(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    p.Position = AcrossSource(e, s, s.Rotation + HalfPi);
    const Texture texture = EvenRand() ? Texture::Particle_Confetti2 : Texture::Particle_Confetti1;
    const double rotation = RandOver(5215.03);
    constexpr Color4f Colors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    SetLook(p, texture, {0.05, 0.05}, rotation, Colors[RandMod(6)]);
    ClearParticleComponents(p);
    const double sx = s.Scale.x;
    const double sy = s.Scale.y;
    // Here the source's scale shapes the throw: sy is the width of the spread in radians and sx is
    // the speed. With sy = 1 the confetti leaves up to 0.5 radians to either side of the facing.
    const double phi = s.Rotation + HalfPi + GameRand() / (32767.0 / sy) - sy / 2.0;
    AddPhysics(p, {sx * std::sin(phi), -sx * std::cos(phi)}, RandOver(16383.5) - 1.0);
    AddGravityOver(p, 100.0);
}

void Bubbles(Particle& p, const ParticleEmitterData& e, const ParticleSource& s) {
    const double theta = s.Rotation + HalfPi;
    // The place across the source is the only random part; size, rotation, speed and direction are
    // the same for bubbles from an unchanged source.
    p.Position = AcrossSource(e, s, theta);
    SetLook(p, Texture::Particle_Confetti2, {2.0, 3.0}, s.Rotation, {1.0f, 1.0f, 1.0f, 0.6f});
    ClearParticleComponents(p);
    AddPhysics(p, {20.0 * std::sin(theta), -20.0 * std::cos(theta)});
    AddGravityOver(p, 500.0);
}

// SmallNote, Faberge, Token and Money: sparkles rising from a collected item.
void Sparkle(Particle& p, const ParticleEmitterData& e, const ParticleSource& s, Color4f color, double scaleRate) {
    p.Position = Jitter(SpawnPoint(e, s), 8191.75, 2.0);
    SetLook(p, StarRingOf(RandMod(3)), {1.0, 1.0}, 0.0, color);
    ClearParticleComponents(p);
    const double vy = RandOver(6553.4) + 1.0;
    // The sign of scaleRate decides the effect: notes and money shrink from full size, while
    // Faberge and token sparkles grow.
    AddPhysics(p, {0.0, vy}, RandOver(16383.5) + 200.0, {scaleRate, scaleRate});
    AddFadeOut(p, e.Lifetime);
}

}  // namespace

void SpawnParticle(Particle& slot, const ParticleEmitterData& emitter, const ParticleSource& source) {
    slot.Age = 0.0f;
    slot.Alive = true;
    // A new type needs a value between None and Last as well as a case below.
    const bool known = emitter.Type > ParticleType::None && emitter.Type < ParticleType::Last;
    if (known) {
        slot.Color = White;
        // Matters most of the three resets: the templates set colour and rotation again through
        // SetLook, but only the punches set a frame, so a reused slot would otherwise keep its old
        // one.
        slot.AnimationFrame = 0;
        slot.Rotation = 0.0;
    }
    static constexpr double GroundPoundSizes[3] = {0.1, 0.3, 0.5};
    static constexpr double JumpSizes[3] = {0.1, 0.2, 0.3};
    switch (emitter.Type) {
        case ParticleType::None:
            // Sits still at the spawn point; its components are kept.
            slot.Position = SpawnPoint(emitter, source);
            SetLook(slot, Texture::DebugGround, {1.0, 1.0}, source.Rotation);
            slot.AnimationFrame = 0;
            break;
        case ParticleType::Smoke1: Smoke(slot, emitter, source); break;
        case ParticleType::Snowflake: Snowflake(slot, emitter, source); break;
        case ParticleType::GroundPound: Dust(slot, emitter, source, GroundPoundSizes, -2.0); break;
        case ParticleType::GroundPoundStar: GroundPoundStar(slot, emitter, source); break;
        case ParticleType::Jump: Dust(slot, emitter, source, JumpSizes, -1.0); break;
        case ParticleType::ChromeoTransform: ChromeoTransform(slot, emitter, source); break;
        case ParticleType::Stars1: Stars(slot, emitter, source); break;
        case ParticleType::NeonTreesPetals: Petals(slot, emitter, source); break;
        case ParticleType::SamsonPunchingLeft: SamsonPunch(slot, emitter, source, true); break;
        case ParticleType::SamsonPunchingRight: SamsonPunch(slot, emitter, source, false); break;
        case ParticleType::BalloonExplosion: BalloonExplosion(slot, emitter, source); break;
        case ParticleType::Confetti1: Confetti(slot, emitter, source); break;
        case ParticleType::Bubbles: Bubbles(slot, emitter, source); break;
        case ParticleType::SmallNote: Sparkle(slot, emitter, source, {1.0f, 1.0f, 0.25f, 1.0f}, -5.0); break;
        case ParticleType::Faberge: Sparkle(slot, emitter, source, White, 5.0); break;
        case ParticleType::Token: Sparkle(slot, emitter, source, {1.0f, 0.0f, 0.0f, 1.0f}, 5.0); break;
        case ParticleType::Money: Sparkle(slot, emitter, source, {0.0f, 1.0f, 0.0f, 1.0f}, -5.0); break;
        default:
            // The slot stays alive with age 0 but keeps its earlier position, look and components,
            // and the texture step is skipped.
            ReportError("No initialization logic present for this particle type.", "src\\ParticleEmitterTemplates",
                        262);
            return;
    }
    // Must follow the switch, since the template is what chooses TextureSlot.
    EnsureSlotLoaded(slot.TextureSlot);
}
