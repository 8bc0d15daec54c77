#include "WorldFixture.h"

#include "objects/Component.h"
#include "base/GameFlags.h"
#include "core/System.h"
#include "render/Draw.h"

void ResetWorld() {
    ReleaseAllObjects();
    // The screen quad belongs to no pool: its sounds (a stage clear's one-shot,
    // the music channel) go here, as the renderer's release does in the game.
    DestroyAllComponents(&ScreenQuad);
    ScreenQuad.Components.clear();
    ResizeObjectTable(0);
    LiveObjectCount = 0;
    GamePaused = false;
    StageCleared = false;
    FrameDelta = 1.0f / 60.0f;
    ComponentUpdateProbeHook = nullptr;
}

GameObject* MakeObject(double x, double y, double scaleX, double scaleY, Layer layer, Texture texture) {
    return CreateObject(texture, layer, 0, CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, x, y,
                        scaleX, scaleY, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
}

void EndFrames(int n, float frameDelta) {
    FrameDelta = frameDelta;
    for (int i = 0; i < n; ++i) ProcessDeferredObjects();
}
