/*
 * Gives effects and particles their shared drawing steps: the program is chosen by whether the
 * layer has a camera, uniforms and quads then go to whichever program is current, and texture
 * loading and frame grids pass through the ObjectCalls hooks.
 */
#include "render/EffectDraw.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "render/Camera.h"
#include "render/Draw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "objects/ObjectHooks.h"
#include "render/Shader.h"
#include "base/FrameClock.h"
#include "render/Texture.h"
#include "render/TextureLayers.h"


void SelectProgramForLayer(GLSL_ShaderType worldProgram, GLSL_ShaderType screenProgram, Layer layer) {
    const Camera* camera = CameraOfLayer(layer);
    if (camera != nullptr) {
        SelectProgram(worldProgram);
        // A uniform belongs to a program, so the matrix can be set only once the world program is
        // current.
        SetUniformMatrix3("camMatrix", camera->camMatrix.m);
    } else {
        SelectProgram(screenProgram);
    }
}

void SetAspectRatioUniform() { SetUniform1f("AspectRatio", GameSettings.aspectRatio); }

void DrawQuadUnculled(Texture texture, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer) {
    DrawQuadGeometry(TextureName(texture), color, vertices, vertexBuffer, indexBuffer);
}

void EnsureSlotLoaded(Texture texture) {
    if (!ObjectCalls().isTextureLoaded(texture)) ObjectCalls().loadTexture(texture);
}

void FrameGridOfSlot(Texture texture, std::uint32_t* columns, std::uint32_t* rows) {
    EnsureSlotLoaded(texture);
    ObjectCalls().frameGridOf(texture, columns, rows);
    // An empty grid counts as one cell, so callers can divide by columns and rows.
    if (*columns == 0) *columns = 1;
    if (*rows == 0) *rows = 1;
}
