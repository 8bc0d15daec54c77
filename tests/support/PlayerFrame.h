#pragma once
// A display-free world for the player tests and benchmark: the frame runs as
// in the game (quadtree rebuild, the players' early pass, the layer pass
// from the back, end-of-frame input and object work) without drawing, and
// input is scripted through the keyboard tables.

#include <cstring>
#include <vector>

#include "main/GameSubsystems.h"
#include "render/Camera.h"
#include "physics/Collision.h"
#include "objects/Component.h"
#include "core/GameStateManager.h"
#include "base/Input.h"
#include "persistence/LevelInfoIO.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "physics/PhysicsComponent.h"
#include "physics/Physics.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "physics/Quadtree.h"
#include "players/CharacterCommon.h"
#include "ai/HealthComponent.h"
#include "players/Chromeo.h"
#include "players/Samson.h"
#include "core/System.h"
#include "WorldFixture.h"

inline constexpr float kTestFrame = 1.0f / 60.0f;

struct SoundLog {
    std::vector<soundFX> played;
    int Count(soundFX fx) const {
        int n = 0;
        for (soundFX s : played) n += s == fx ? 1 : 0;
        return n;
    }
};
inline SoundLog& Sounds() {
    static SoundLog log;
    return log;
}

inline void StartPlayerWorld() {
    ResetWorld();
    InstallCollisionHooks();
    ClearQuadtree();
    ResetWorldGravity();
    ResetPhysicsCalls();
    ResetCameraCalls();
    ResetPlayerCalls();
    ResetChromeoCalls();
    ResetPlayerSlots();
    ClearPlayerStatistics();
    InstallPlayerCalls();
    ResetKeyboardInput();
    for (ControllerSlot& c : Controllers) {
        std::memset(c.held, 0, sizeof c.held);
        std::memset(c.pressed, 0, sizeof c.pressed);
    }
    Sounds().played.clear();
    PlayerCalls().playSound = [](GameObject*, soundFX fx) { Sounds().played.push_back(fx); };
    SetupCameras(CameraType::None, OffscreenHandlingType::None, false);
    CurrentGameState = GameState::Game;
    CurrentLevelProgress = LevelProgress{};
    RespawnCount = 0;
    FrameDelta = kTestFrame;
}

inline void StopPlayerWorld() {
    for (ControllerSlot& c : Controllers) c.joystick = nullptr;
    ResetWorld();
    ResetPlayerCalls();
    ResetChromeoCalls();
    ResetPhysicsCalls();
    ResetCameraCalls();
    ResetObjectHooks();
    ResetPlayerSlots();
    ResetKeyboardInput();
    CurrentGameState = GameState::SplashScreen;
}

// One frame of the game's pass without the GL frame around it: the
// players' own pass, then every layer's objects from the back, then the
// deferred work. A drawn frame runs every component in draw mode; an undrawn
// one only the players' (their components rely on it), so that particle
// bursts from breaking blocks or collected items need no display.
inline void RunFramePasses(float dt, bool drawn) {
    FrameDelta = dt;
    RebuildQuadtree();
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
    }
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        std::vector<GameObject*>& pool = LayerPools[layer];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            GameObject* o = pool[i];
            if (o->PoolIndex == -1) continue;
            const bool drawMode = drawn || FindComponent(o, ComponentType::Player) != nullptr;
            RunComponentPass(o, drawMode ? 1 : 0, nullptr);
        }
    }
    EndFrameInput();
    ProcessDeferredObjects();
}

inline void RunFrame(float dt = kTestFrame) { RunFramePasses(dt, true); }
inline void RunUndrawnFrames(int n, float dt = kTestFrame) {
    for (int i = 0; i < n; ++i) RunFramePasses(dt, false);
}

inline void RunFrames(int n, float dt = kTestFrame) {
    for (int i = 0; i < n; ++i) RunFrame(dt);
}

// Keyboard scripting: a press is held from now on and pressed this frame.
inline void Press(InputActions a) {
    KeyboardInput.held[EnumValue(a)] = true;
    KeyboardInput.pressed[EnumValue(a)] = true;
}
inline void Hold(InputActions a, bool down = true) { KeyboardInput.held[EnumValue(a)] = down; }
inline void Release(InputActions a) { KeyboardInput.held[EnumValue(a)] = false; }

// Level geometry: a box whose top face lies at top, with friction.
inline GameObject* Block(double x, double top, double width, double height) {
    GameObject* o = MakeObject(x, top - height / 2.0, width, height, Layer::NormalLayerFront);
    o->Collidable = true;
    RefreshTransform(o, true);
    AddComponent(o, ComponentType::Material);
    return o;
}

inline PhysicsData& PhysicsOf(GameObject* o) { return *GetComponentData<PhysicsData>(o, ComponentType::Physics); }
inline SamsonData& SamsonOf(GameObject* o) { return *GetComponentData<SamsonData>(o, ComponentType::Samson); }
inline SamsonState StateOf(GameObject* o) { return CurrentSamsonState(SamsonOf(o)); }

// The current state of a player object's character machine (every
// character's data begins with it), or -1 without a character.
inline int CharacterStateOf(GameObject* o) {
    for (ComponentType kind : {ComponentType::Samson, ComponentType::Styx, ComponentType::Chromeo,
                               ComponentType::Reznor}) {
        if (void* data = GetComponent(o, kind)) return static_cast<StateMachine*>(data)->state;
    }
    return -1;
}

// A release: up from now on and released this frame.
inline void ReleaseNow(InputActions a) {
    KeyboardInput.held[EnumValue(a)] = false;
    KeyboardInput.released[EnumValue(a)] = true;
}

// Joins the keyboard into slot 0 as the given character and creates its
// object at (x, y); a character is run through its spawning growth (to its
// Default state, 0) and left standing on whatever lies below.
inline GameObject* JoinAndCreate(int slot, CharacterID character, double x, double y, int device = kKeyboardDevice) {
    PlayerSlots[slot].device = device;
    PlayerSlots[slot].character = character;
    PlayerSlots[slot].joined = true;
    GameObject* o = CreatePlayer(slot, x, y);
    if (CharacterStateOf(o) >= 0) {
        for (int i = 0; i < 120 && CharacterStateOf(o) != 0; ++i) RunFrame();
        RunFrames(30);
    }
    return o;
}

// A target with health that players pass through; with physics (and no
// gravity) only what hits it moves it.
inline GameObject* TargetDummy(double x, double y, int health, bool withPhysics) {
    GameObject* o = CreateObject(Texture::BoundingBoxRectangle, Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                 CollisionLayer::Environment, x, y, 2, 4, 1, 1, 1, 1, 0);
    o->Collidable = true;
    RefreshTransform(o, true);
    auto* h = static_cast<HealthData*>(AddComponent(o, ComponentType::Health)->data);
    h->maxHealth = h->health = health;
    if (withPhysics) {
        AddComponent(o, ComponentType::Physics);
        AddComponent(o, ComponentType::CollisionTracker);
    }
    return o;
}

// Frames until the character's state is wanted (or the limit), pressing
// Action every frame when asked; the states seen in order.
template <typename State>
std::vector<State> RunUntilState(GameObject* o, State wanted, int limit, bool mashAction) {
    std::vector<State> seen;
    const CharacterHeader* header = CharacterHeaderOf(o);
    for (int i = 0; i < limit && header != nullptr; ++i) {
        if (mashAction) Press(InputActions::Action);
        RunFrame();
        if (mashAction) Release(InputActions::Action);
        const auto state = static_cast<State>(header->machine.state);
        if (seen.empty() || seen.back() != state) seen.push_back(state);
        if (state == wanted) break;
    }
    return seen;
}
