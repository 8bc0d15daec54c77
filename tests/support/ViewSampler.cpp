#include "ViewSampler.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "base/FrameClock.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "objects/Object.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "GlContext.h"

namespace {

struct SampleSize {
    int width;
    int height;
    const char* name;
};
// Small views keep the software rasteriser quick; each snaps to its ratio.
constexpr SampleSize kSampleSizes[] = {{400, 300, "4x3"}, {534, 300, "16x9"}, {480, 300, "16x10"}};
constexpr int kUncoveredAlpha = 8;  // of 255: a pixel nothing opaque was drawn on

// QUILLFEN_VIEW_SHOT_SIZE=WxH samples every frame at that one size instead
// (for full-size screenshots).
SampleSize SizeOfSample(int sample, ViewSampler::Ratios ratios) {
    static char name[32] = "";
    static int width = 0, height = 0;
    if (const char* size = std::getenv("QUILLFEN_VIEW_SHOT_SIZE")) {
        if (width == 0 && std::sscanf(size, "%dx%d", &width, &height) == 2) {
            std::snprintf(name, sizeof name, "%dx%d", width, height);
        }
        if (width > 0 && height > 0) return {width, height, name};
    }
    switch (ratios) {
        case ViewSampler::Ratios::FourThirds: return kSampleSizes[0];
        case ViewSampler::Ratios::Wide: return kSampleSizes[1 + sample % 2];
        default: return kSampleSizes[static_cast<size_t>(sample) % std::size(kSampleSizes)];
    }
}

bool FrameDrawn = false;
void (*RealDrawFrame)() = nullptr;
void NoteDrawnFrame() {
    FrameDrawn = true;
    RealDrawFrame();
}

bool IsHudLayer(Layer layer) { return layer >= Layer::DebugHud && layer <= Layer::HudLast; }

}  // namespace

ViewSampler::ViewSampler(int every, Ratios ratios, double voidShare)
    : every_(every), ratios_(ratios), voidShare_(voidShare) {
    RealDrawFrame = GameStateCalls().drawFrame;
    GameStateCalls().drawFrame = NoteDrawnFrame;
    RasterizingFrames = false;
    // The scene texture keeps what nothing covered (alpha 0) apart from black.
    DirectSceneDrawing = false;
}

ViewSampler::~ViewSampler() {
    GameStateCalls().drawFrame = RealDrawFrame;
    RasterizingFrames = true;
    DirectSceneDrawing = true;
}

void ViewSampler::BeforeFrame() {
    sampling_ = frame_ % every_ == 0;
    ++frame_;
    if (!sampling_) return;
    restoreWidth_ = GameSettings.windowWidth;
    restoreHeight_ = GameSettings.windowHeight;
    const SampleSize size = SizeOfSample(samples_, ratios_);
    OnWindowResized(size.width, size.height);
    RasterizingFrames = true;
    FrameDrawn = false;
}

void ViewSampler::AfterFrame() {
    if (!sampling_) return;
    RasterizingFrames = false;
    if (FrameDrawn) {
        Judge();
        ++samples_;
    }
    // Back to the view the game runs at, cameras and all, so that the next
    // frame's play sees the view it would have seen without the sample.
    OnWindowResized(restoreWidth_, restoreHeight_);
    for (Camera& camera : Cameras) RebuildCameraMatrix(camera);
}

void ViewSampler::Judge() {
    const int width = static_cast<int>(GameSettings.aspectRatio * GameSettings.windowHeight);
    const int height = static_cast<int>(GameSettings.windowHeight);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, SceneFramebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    long uncovered = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) uncovered += pixels[i] < kUncoveredAlpha ? 1 : 0;
    const double share = static_cast<double>(uncovered) / (static_cast<double>(width) * height);
    const SampleSize size = SizeOfSample(samples_, ratios_);

    std::ostringstream at;
    at << where << " (" << CurrentLevelName << "), frame " << frame_ - 1 << " at " << size.name << ", camera at ("
       << MainCamera().Position.x << ", " << MainCamera().Position.y << ")";
    if (judged() && share > voidShare_) {
        std::ostringstream fault;
        fault << static_cast<int>(share * 1000) / 10.0 << "% of the view uncovered: " << at.str();
        faults_.push_back(fault.str());
    }
    if (judged()) {
        for (const std::string& text : TextFitFaults()) faults_.push_back(text + ": " + at.str());
    }
    if (const char* dir = std::getenv("QUILLFEN_VIEW_SHOTS")) {
        std::filesystem::create_directories(dir);
        // The scene's own alpha is left out, as the window shows it; rows top first.
        std::vector<unsigned char> shown(pixels.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* from = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                unsigned char* to = &shown[(static_cast<size_t>(y) * width + x) * 4];
                for (int c = 0; c < 3; ++c) to[c] = static_cast<unsigned char>(from[c] * from[3] / 255);
                to[3] = 255;
            }
        }
        char name[512];
        std::snprintf(name, sizeof name, "%s/%s-%05d-%s.png", dir, where.c_str(), frame_ - 1, size.name);
        WritePngFile(name, width, height, shown.data());
    }
}

std::vector<std::string> TextFitFaults() {
    // A glyph's ink spans about its advance (half its size) across and
    // three quarters of its size up and down.
    struct Ink {
        double left, right, bottom, top, y, size;
        char layer;
    };
    std::vector<Ink> glyphs;
    for (int layer = EnumValue(Layer::DebugHud); layer <= EnumValue(Layer::HudLast); ++layer) {
        for (const GameObject* object : LayerPools[layer]) {
            if (object == nullptr || object->Id == -1 || object->TextureSlot != Texture::DebugFont) continue;
            if (!(object->Color.a > 0.05f) || !IsHudLayer(object->Layer)) continue;
            const double s = std::fabs(object->Scale.x);
            glyphs.push_back({object->Position.x - 0.25 * s, object->Position.x + 0.25 * s,
                              object->Position.y - 0.375 * std::fabs(object->Scale.y),
                              object->Position.y + 0.375 * std::fabs(object->Scale.y), object->Position.y, s,
                              static_cast<char>(layer)});
        }
    }
    std::vector<std::string> faults;
    const double a = GameSettings.aspectRatio;
    int outside = 0;
    for (const Ink& g : glyphs) outside += (g.left < -a || g.right > a || g.bottom < -1.0 || g.top > 1.0) ? 1 : 0;
    if (outside > 0) faults.push_back(std::to_string(outside) + " text glyphs outside the view");
    // Text in the world (the credits' letters) rises through the view: of
    // a row that shows, no glyph may stand past the view's sides.
    int cut = 0;
    for (const Layer layer : {Layer::NormalLayerFront}) {
        const Camera* camera = CameraOfLayer(layer);
        if (camera == nullptr) continue;
        const double left = std::min(camera->ViewCorners[0].x, camera->ViewCorners[3].x);
        const double right = std::max(camera->ViewCorners[1].x, camera->ViewCorners[2].x);
        const double bottom = std::min(camera->ViewCorners[2].y, camera->ViewCorners[3].y);
        const double top = std::max(camera->ViewCorners[0].y, camera->ViewCorners[1].y);
        for (const GameObject* object : LayerPools[EnumValue(layer)]) {
            if (object == nullptr || object->Id == -1 || object->TextureSlot != Texture::DebugFont) continue;
            const double half = 0.25 * std::fabs(object->Scale.x);
            if (object->Position.y < bottom || object->Position.y > top) continue;
            cut += (object->Position.x - half < left || object->Position.x + half > right) ? 1 : 0;
        }
    }
    if (cut > 0) faults.push_back(std::to_string(cut) + " letters in the world cut at the view's sides");
    // Rows: glyphs of one size on one line, split into labels where the gap
    // is wider than a word space; two labels on a row must not touch.
    std::map<std::pair<long, long>, std::vector<const Ink*>> rows;
    for (const Ink& g : glyphs) rows[{std::lround(g.y * 1000), std::lround(g.size * 1000)}].push_back(&g);
    for (auto& [key, row] : rows) {
        std::sort(row.begin(), row.end(), [](const Ink* l, const Ink* r) { return l->left < r->left; });
        for (size_t i = 1; i < row.size(); ++i) {
            const double gap = row[i]->left - row[i - 1]->right;
            const double s = row[i]->size;
            if (gap > 0.75 * s && gap < 1.0 * s) {
                std::ostringstream fault;
                fault << "two labels touch on the row at y " << row[i]->y << " (gap " << gap / s << " glyphs)";
                faults.push_back(fault.str());
            }
        }
    }
    return faults;
}
