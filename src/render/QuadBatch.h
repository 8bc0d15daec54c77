#pragma once
// The quad batcher: queues quads that may share draw calls and flushes them
// in queue order. Uses: base, objects, render.

#include <GL/glew.h>

#include "Enums.h"
#include "base/MathTypes.h"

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

