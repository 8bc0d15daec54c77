// levelsheet LEVEL OUT.png [--shrink N]: draws a compiled level whole with
// its art, for looking at a level as a player would see every part of it.
// Run from the game folder under a display (Xvfb will do):
//   cd build/game && xvfb-run -a ../bin/levelsheet "A Nice Start" /tmp/ans.png
//
// The level is started as in play (Samson joined), then the main camera is
// taken off its players and nodes and stepped over the level's extent one
// view at a time at the play zoom; each view, with its parallax backdrops,
// is read back and the views are laid edge to edge, every one shrunk N
// times (default 3), in strips of at most 12 views across (the next strip
// continues the level to the right). The player is parked out of sight;
// enemies keep moving.

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Recording.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "core/SystemHooks.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "players/Player.h"
#include "render/Camera.h"
#include "stb_image_write.h"

namespace {

constexpr double kPlayZoom = 0.1;      // the view is 2 / zoom units tall
constexpr int kSettleFrames = 150;     // frames to let the level's opening transition finish
constexpr double kMostExtent = 4000;  // units; a level wider or taller is cut
constexpr int kStripViews = 12;        // views across one strip of the sheet
constexpr int kStripGap = 8;           // pixels between strips

std::vector<unsigned char> Frame;  // the last view read back, RGBA rows bottom first
int FrameW = 0, FrameH = 0;

void ReadBackThenSwap() {
    SDL_GL_GetDrawableSize(GameWindow, &FrameW, &FrameH);
    Frame.resize(static_cast<size_t>(FrameW) * FrameH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, FrameW, FrameH, GL_RGBA, GL_UNSIGNED_BYTE, Frame.data());
    SDL_GL_SwapWindow(GameWindow);
}

bool OnMainCamera(Layer layer) {
    return layer != Layer::Players && CameraOfLayer(layer) == &MainCamera();
}

struct Extent {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Extent LevelExtent(int playerId) {
    Extent e;
    for (const auto& pool : LayerPools) {
        for (const GameObject* o : pool) {
            if (o->PoolIndex == -1 || o->Id == playerId || !OnMainCamera(o->Layer)) continue;
            e.minX = std::min(e.minX, o->Position.x - std::fabs(o->Scale.x) / 2);
            e.maxX = std::max(e.maxX, o->Position.x + std::fabs(o->Scale.x) / 2);
            e.minY = std::min(e.minY, o->Position.y - std::fabs(o->Scale.y) / 2);
            e.maxY = std::max(e.maxY, o->Position.y + std::fabs(o->Scale.y) / 2);
        }
    }
    e.maxX = std::min(e.maxX, e.minX + kMostExtent);
    e.maxY = std::min(e.maxY, e.minY + kMostExtent);
    return e;
}

// Camera nodes would take the camera back; they are turned into plain,
// invisible objects.
void DropCameraNodes() {
    for (const auto& pool : LayerPools) {
        for (GameObject* o : pool) {
            if (o->PoolIndex == -1 || o->TextureSlot != Texture::DebugCamera) continue;
            o->TextureSlot = Texture::BoundingBoxRectangle;
            o->Color.a = 0;
        }
    }
    MainCamera().NodeId = -1;
    MainCamera().Locked = false;
}

void LookAt(double x, double y, int playerId) {
    Camera& camera = MainCamera();
    camera.Type = CameraType::None;
    camera.Smooth = false;
    camera.Locked = false;
    camera.Position = camera.TargetPosition = {x, y};
    camera.Zoom = camera.TargetZoom = {kPlayZoom, kPlayZoom};
    camera.MatrixDirty = true;
    // Out of sight below the view, and touching nothing: a zone it overlapped
    // would switch the backdrop and its music.
    if (GameObject* player = GetObject(playerId)) {
        player->Position = {x, y - 3.0 / kPlayZoom};
        player->Collidable = false;
        player->Moved = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--shrink")) {
        std::fprintf(stderr, "usage: levelsheet LEVEL_NAME OUT.png [--shrink N]   (run from the game folder)\n");
        return 2;
    }
    const int shrink = argc == 5 ? std::max(1, std::atoi(argv[4])) : 3;
    InstallGameSubsystems();
    if (!InitializeSystem()) return 1;
    GameStateCalls().swapWindow = ReadBackThenSwap;
    SystemCalls().focusLost = [] {};
    SystemCalls().focusGained = [] {};
    StartLevelWithKeyboardPlayer(argv[1], CharacterID::Samson);
    for (int i = 0; i < kSettleFrames; ++i) UpdateSystem();
    const int playerId = PlayerSlots[0].object;
    DropCameraNodes();
    const Extent extent = LevelExtent(playerId);
    if (extent.minX > extent.maxX) {
        std::fprintf(stderr, "levelsheet: level '%s' has nothing to draw\n", argv[1]);
        ShutdownSystem();
        return 1;
    }
    const double viewH = 2.0 / kPlayZoom;
    const double viewW = viewH * FrameW / std::max(1, FrameH);
    const int columns = static_cast<int>(std::ceil((extent.maxX - extent.minX) / viewW));
    const int rows = static_cast<int>(std::ceil((extent.maxY - extent.minY) / viewH));
    const int tileW = FrameW / shrink, tileH = FrameH / shrink;
    const int across = std::min(columns, kStripViews), strips = (columns + kStripViews - 1) / kStripViews;
    const int stripH = tileH * rows + kStripGap;
    const int sheetH = stripH * strips - kStripGap;
    std::vector<unsigned char> sheet(static_cast<size_t>(tileW) * across * sheetH * 4, 0);
    const size_t sheetStride = static_cast<size_t>(tileW) * across * 4;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const double x = extent.minX + (column + 0.5) * viewW;
            const double y = extent.maxY - (row + 0.5) * viewH;
            for (int i = 0; i < 3; ++i) {  // the cameras, the parallax layers, then a clean draw
                DropCameraNodes();
                LookAt(x, y, playerId);
                UpdateSystem();
            }
            // Box-filter the view into its place; the read-back rows run bottom first.
            for (int ty = 0; ty < tileH; ++ty) {
                for (int tx = 0; tx < tileW; ++tx) {
                    int sum[4] = {0, 0, 0, 0};
                    for (int sy = 0; sy < shrink; ++sy) {
                        const int fy = FrameH - 1 - (ty * shrink + sy);
                        for (int sx = 0; sx < shrink; ++sx) {
                            const unsigned char* p = &Frame[(static_cast<size_t>(fy) * FrameW + tx * shrink + sx) * 4];
                            for (int c = 0; c < 4; ++c) sum[c] += p[c];
                        }
                    }
                    const int strip = column / kStripViews, place = column % kStripViews;
                    unsigned char* out = &sheet[(static_cast<size_t>(strip) * stripH + row * tileH + ty) * sheetStride +
                                                (static_cast<size_t>(place) * tileW + tx) * 4];
                    for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(sum[c] / (shrink * shrink));
                    out[3] = 255;
                }
            }
        }
    }
    ShutdownSystem();
    if (!stbi_write_png(argv[2], tileW * across, sheetH, 4, sheet.data(), static_cast<int>(sheetStride))) {
        std::fprintf(stderr, "levelsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d x %d views of %.0f x %.0f units into %s\n", argv[1], columns, rows, viewW, viewH, argv[2]);
    return 0;
}
