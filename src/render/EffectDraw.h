#pragma once
// Drawing steps shared by the shader effects, the particles and the
// backdrop shadows: choosing a program pair by layer and drawing one quad
// with the current program without the object's visibility tests.

#include <GL/glew.h>

#include "Enums.h"
#include "base/MathTypes.h"

// On a layer with a camera: selects the world program and sets "camMatrix"
// from that camera; otherwise selects the screen program.
void SelectProgramForLayer(GLSL_ShaderType worldProgram, GLSL_ShaderType screenProgram, Layer layer);
void SetAspectRatioUniform();

// Binds the texture, sets "Color" when a colour is given, uploads the four
// vertices into the quad's buffer and draws the fan. No culling, no alpha test.
void DrawQuadUnculled(Texture texture, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer);

// Merged quad draws: consecutive particles of one emitter drawn with the
// default program, and consecutive objects of the layer pass drawn with the
// Normal or HUD program, are queued; a flush uploads their quads once (fresh
// storage) and draws them as indexed GL_TRIANGLES in queue order, each quad
// carrying its colour per vertex ("Color" is (1, 1, 1, 1) for these draws).
// Consecutive quads whose textures are layers of one texture array
// (TextureLayers.h) go out as one draw with the program's layered twin; any
// other run of one texture is one draw with the program itself. A quad queued for another emitter (or for
// objects after particles) first flushes what is queued. Every wrapper that
// draws or changes GL state (program, uniforms, textures, buffers,
// framebuffers) flushes before it does, so the queued quads are drawn under
// the state they were queued in; code calling GL directly flushes first.
struct ParticleBatchBuffers;
struct Particle;
void QueueParticleQuad(ParticleBatchBuffers& buffers, const Particle& particle);
void QueueObjectQuad(Texture texture, const Color4f& color, const QuadVertex vertices[4]);
void FlushQueuedQuads();
inline void FlushParticleQuads() { FlushQueuedQuads(); }
void DeleteParticleBatchBuffers(ParticleBatchBuffers& buffers);
// The object queue's buffers: deleted at renderer release, forgotten (not
// deleted) when a new renderer starts on a new context.
void DeleteObjectBatchBuffers();
void ForgetObjectBatchBuffers();
// The object queue's vertex buffer: 0 until object quads were first merged.
GLuint ObjectBatchVertexBuffer();

// Texture loading and frame grids through the object hooks, so the
// display-free defaults apply in tests.
void EnsureSlotLoaded(Texture texture);
void FrameGridOfSlot(Texture texture, std::uint32_t* columns, std::uint32_t* rows);

// Points the frame pass's in-front draws at the particle emitters and the
// overlays. Done once at start-up (static initialisation of this module);
// tests that reset the renderer's call table install them again.
