/*
 * Builds the scene in the order its parts depend on: folder and textures, then the GL context,
 * then the renderer that loads them. TearDown stops the renderer while its context is still open.
 */
#include "MergedDrawScene.h"

#include <SDL.h>

#include <filesystem>

#include "render/ShaderEffects.h"
#include "render/TextureTable.h"

namespace {
std::uint32_t FixedClock() { return 1234; }
}  // namespace

const char* MergedDrawScene::PathOf(Texture slot) { return TextureTableRowOf(slot)->path; }

void MergedDrawScene::SetUp() {
    folder_ = std::make_unique<RenderTestFolder>();
    ASSERT_TRUE(std::filesystem::exists("shaders/Basic.vert")) << "run from the game folder";
    folder_->WriteSolidPng(PathOf(Plain), 4, 4, {255, 255, 255, 255});
    folder_->WriteSolidPng(PathOf(Faint), 4, 4, {200, 255, 120, 128});
    WriteArt(*folder_);
    ASSERT_TRUE(gl_.Open(Width, Height)) << gl_.Error();
    StartGameRenderer(gl_, Width, Height);
    EffectClock = FixedClock;
}

void MergedDrawScene::TearDown() {
    // EffectClock is global, so the real clock is restored for later tests.
    EffectClock = SDL_GetTicks;
    StopGameRenderer();
    gl_.Close();
    folder_.reset();
}
