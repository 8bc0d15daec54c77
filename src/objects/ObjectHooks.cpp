#include "objects/ObjectHooks.h"

namespace {

void NoBuffers(std::uint32_t* vertexBuffer, std::uint32_t* indexBuffer, QuadVertex vertexData[4]) {
    for (int i = 0; i < 4; ++i) vertexData[i] = UnitQuad[i];
    *vertexBuffer = 0;
    *indexBuffer = 0;
}
void NoBufferDelete(std::uint32_t, std::uint32_t) {}
bool AlwaysLoaded(Texture) { return true; }
void NoLoad(Texture) {}
void SingleFrameGrid(Texture, std::uint32_t* columns, std::uint32_t* rows) {
    *columns = 1;
    *rows = 1;
}
// On false, IsOnScreen and TouchesCameraView return true without reading the corners.
bool NoCamera(Layer, Vec2d*) { return false; }
bool NoOverlap(const Vec2d*, const Vec2d*) { return false; }
void NoProgram(const ComponentPassContext&) {}
std::vector<std::int32_t>* NoSpawnedIds(GameObject*) { return nullptr; }

constexpr ObjectCallTable DefaultHooks = {NoBuffers, NoBufferDelete, AlwaysLoaded, NoLoad,     SingleFrameGrid,
                                      NoCamera,  NoCamera,       NoOverlap,    NoProgram, NoSpawnedIds};

std::vector<ReleaseListener> ReleaseListeners;

}  // namespace

ObjectCallTable& ObjectCalls() {
    static ObjectCallTable table = DefaultHooks;
    return table;
}

void ResetObjectHooks() {
    ObjectCalls() = DefaultHooks;
    ReleaseListeners.clear();
}

void AddReleaseListener(ReleaseListener listener) {
    for (ReleaseListener known : ReleaseListeners) {
        if (known == listener) return;
    }
    ReleaseListeners.push_back(listener);
}

void NotifyReleaseListeners() {
    // A listener must not add or clear listeners, as that can invalidate this loop's iterators.
    for (ReleaseListener listener : ReleaseListeners) listener();
}
