#pragma once
// Drawing steps shared by the shader effects, the particles and the
// backdrop shadows: choosing a program pair by layer and drawing one quad
// with the current program without the object's visibility tests.
// Uses: base, objects, render.

#include <GL/glew.h>

#include "Enums.h"
#include "base/MathTypes.h"
#include "render/QuadBatch.h"

// On a layer with a camera: selects the world program and sets "camMatrix"
// from that camera; otherwise selects the screen program.
void SelectProgramForLayer(GLSL_ShaderType worldProgram, GLSL_ShaderType screenProgram, Layer layer);
void SetAspectRatioUniform();

// Binds the texture, sets "Color" when a colour is given, uploads the four
// vertices into the quad's buffer and draws the fan. No culling, no alpha test.
void DrawQuadUnculled(Texture texture, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer);

// Texture loading and frame grids through the object hooks, so the
// display-free defaults apply in tests.
void EnsureSlotLoaded(Texture texture);
void FrameGridOfSlot(Texture texture, std::uint32_t* columns, std::uint32_t* rows);
