/*
 * Draws textured quads for effects, particles and objects, and merges particle and object quads
 * into batches to cut the number of GL calls. A queued quad is copied into one shared pending
 * list, which belongs to a single set of buffers and a single program at a time. A change of
 * either flushes the list: the vertices are uploaded once, then each run of equal textures is
 * drawn in queue order. Code that changes GL state or draws directly must flush first, or the
 * queued quads appear later than intended and under the wrong state. Helpers at the top pick the
 * program for a layer and prepare texture slots.
 */
#include "EffectDraw.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "Camera.h"
#include "Draw.h"
#include "OverlayTextureComponent.h"
#include "ParticleEmitter.h"
#include "ObjectHooks.h"
#include "Shader.h"
#include "System.h"
#include "Texture.h"

// Fills two entries of the DrawCalls table with functions, so code that draws through the table
// reaches them without calling them by name. It must run before the first draw that uses those
// entries.
void InstallFrontDrawCalls() {
    DrawCalls.drawFrontEmitter = DrawFrontEmitter;
    DrawCalls.drawFrontOverlay = DrawFrontOverlay;
}

// Whether the layer has a camera decides between the two programs. A layer without one gets the
// screen program and no camMatrix, so its vertices must already be in the space that program
// expects.
void SelectProgramForLayer(GLSL_ShaderType worldProgram, GLSL_ShaderType screenProgram, Layer layer) {
    const Camera* camera = CameraOfLayer(layer);
    if (camera != nullptr) {
        SelectProgram(worldProgram);
        // Uniforms belong to the program in use, so the matrix can only be set after the program
        // is selected. It is sent at each selection because the camera may have moved since the
        // last one.
        SetUniformMatrix3("camMatrix", camera->camMatrix.m);
    } else {
        SelectProgram(screenProgram);
    }
}

void SetAspectRatioUniform() { SetUniform1f("AspectRatio", GameSettings.aspectRatio); }

// Submits the quad at once, with no visibility test and no queueing. Both buffers are the
// caller's. Quads still waiting in the batch are not flushed at this point.
void DrawQuadUnculled(Texture texture, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer) {
    DrawQuadGeometry(TextureName(texture), color, vertices, vertexBuffer, indexBuffer);
}

// Loads through the hook table only when the slot is not reported as loaded, so repeated calls
// cost one query.
void EnsureSlotLoaded(Texture texture) {
    if (!ObjectHookTable.isTextureLoaded(texture)) ObjectHookTable.loadTexture(texture);
}

// Loading comes first because the grid is asked of the texture in that slot. A zero count is
// raised to 1, so callers can divide by either result: a reported grid of 0 by 4 is returned as 1
// by 4. Both pointers must be valid, as they are read back here.
void FrameGridOfSlot(Texture texture, std::uint32_t* columns, std::uint32_t* rows) {
    EnsureSlotLoaded(texture);
    ObjectHookTable.frameGridOf(texture, columns, rows);
    if (*columns == 0) *columns = 1;
    if (*rows == 0) *rows = 1;
}

// Merged particle draws ---------------------------------------------------------

namespace {

// A queued quad vertex: position and uv as floats, then the particle's
// colour. The GL reads the quad buffers' doubles as floats; converting here
// gives the same floats (both round to nearest) at half the upload.
struct BatchVertex {
    // The member order is the layout given to the GL: x at byte 0, u at byte 8 and color at byte
    // 16, with a stride of 32. Moving or adding a member changes what the attribute pointers in
    // DrawPending describe.
    float x, y, u, v;
    Color4f color;
};
// Four floats take 16 bytes and Color4f must supply the other 16, as the colour is read as four
// consecutive GL_FLOAT values.
static_assert(sizeof(BatchVertex) == 32, "eight floats, no padding");

// Quads queued since the last flush, all under one program and for one
// emitter, as runs of one texture each. A flush uploads them once and draws
// each run with its texture.
struct TextureRun {
    Texture texture;
    // Counted in quads from the start of the pending list, not in vertices or indices; DrawPending
    // multiplies by 4 or 6 to get those.
    std::uint32_t firstQuad;
    std::uint32_t quads;
};
struct PendingQuads {
    // Points at buffers owned by an emitter or at ObjectBatch, and is not owned here. The owner
    // must go through DeleteParticleBatchBuffers before it disappears, or a later flush would
    // follow a dangling pointer. Null while nothing is queued.
    ParticleBatchBuffers* buffers = nullptr;
    // Kept only for comparison when the next quad arrives. Drawing uses whichever program is
    // current, so a flush has to happen before the program changes.
    GLuint program = 0;
    std::vector<BatchVertex> vertices;
    std::vector<TextureRun> runs;
};
PendingQuads Pending;

// Drops the queued quads without drawing them. Clearing the vectors keeps their capacity, so the
// next batch can usually fill them without allocating. The program value may stay, as it is not
// compared while the list is empty.
void ForgetPending() {
    Pending.vertices.clear();
    Pending.runs.clear();
    Pending.buffers = nullptr;
}

// The offset is taken relative to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// the vertex buffer must be bound first.
void PointBatchAttribute(const char* name, GLint size, GLenum type, std::size_t offset) {
    const GLint location = CurrentAttributeLocation(name);
    // A location below zero means the current program has no active attribute of that name; it is
    // skipped, since the GL calls accept no such index.
    if (location < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), size, type, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offset));
}

// Index data for at least `quads` quads: 0 1 2, 0 2 3 per quad, the
// triangles a fan over the same four vertices gives.
void EnsureIndexedQuads(ParticleBatchBuffers& buffers, std::uint32_t quads) {
    if (buffers.indexBuffer == 0) glGenBuffers(1, &buffers.indexBuffer);
    // Bound before the early return, because glDrawRangeElements reads its indices from this
    // binding even when the existing data is large enough.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    if (buffers.indexedQuads >= quads) return;
    // Rounds up to a multiple of 64 so that a slowly growing batch does not rebuild the indices at
    // each flush: 1 to 64 quads give 64, and 65 give (65 + 63) / 64 * 64 = 128. The buffer never
    // shrinks while it exists.
    const std::uint32_t count = (quads + 63u) / 64u * 64u;
    std::vector<GLuint> indices(static_cast<std::size_t>(count) * 6u);
    for (std::uint32_t q = 0; q < count; ++q) {
        // Each quad has four vertices of its own, so quad 2 starts at vertex 8 and gets the
        // indices 8 9 10, 8 10 11. The pattern depends only on the quad's number, which lets the
        // same data serve every batch that fits.
        const GLuint base = q * 4u;
        const GLuint quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // Must match what was uploaded, as the early return above relies on it; it goes back to zero
    // whenever the buffers are reset.
    buffers.indexedQuads = count;
}

// Uploads and draws the whole pending list but leaves it filled; FlushQueuedQuads clears it
// afterwards. It needs a non-empty list, which guarantees that the buffers pointer is set, and the
// program the quads were queued under must still be current.
void DrawPending() {
    ParticleBatchBuffers& buffers = *Pending.buffers;
    const std::uint32_t quads = static_cast<std::uint32_t>(Pending.vertices.size() / 4);
    // The colour travels with each vertex in a batch, so the uniform is set to white rather than
    // left at the colour of an earlier draw.
    SetUniform4f("Color", 1.0f, 1.0f, 1.0f, 1.0f);
    if (buffers.vertexBuffer == 0) glGenBuffers(1, &buffers.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    // Replaces the buffer's storage at each flush, sized to the queued vertices: 10 quads are 40
    // vertices, or 1280 bytes. The GL copies the data during the call, so the vector can be
    // cleared right after the draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Pending.vertices.size() * sizeof(BatchVertex)),
                 Pending.vertices.data(), GL_STREAM_DRAW);
    PointBatchAttribute("position", 2, GL_FLOAT, offsetof(BatchVertex, x));
    PointBatchAttribute("uvcoord", 2, GL_FLOAT, offsetof(BatchVertex, u));
    PointBatchAttribute("color", 4, GL_FLOAT, offsetof(BatchVertex, color));
    EnsureIndexedQuads(buffers, quads);
    for (const TextureRun& run : Pending.runs) {
        // The GL name is looked up at the flush, not when the quad was queued, so a texture has to
        // stay loaded until its quads are drawn.
        BindTexture2D(TextureName(run.texture));
        const std::size_t firstIndex = static_cast<std::size_t>(run.firstQuad) * 6u;
        const GLuint firstVertex = run.firstQuad * 4u;
        // The range end is inclusive, hence the minus one. A run with firstQuad 3 and 2 quads
        // starts at index 18, byte offset 72, draws 12 indices and touches vertices 12 to 19. The
        // last argument is an offset into the bound index buffer, not an address in memory.
        glDrawRangeElements(GL_TRIANGLES, firstVertex, firstVertex + run.quads * 4u - 1u,
                            static_cast<GLsizei>(run.quads * 6u), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)));
    }
    // Every other draw reads the colour's generic value again.
    const GLint color = CurrentAttributeLocation("color");
    if (color >= 0) {
        // The generic value only applies while the array is disabled, so both calls are needed;
        // with the array left on, a later draw would take its colours from this batch's buffer.
        glDisableVertexAttribArray(static_cast<GLuint>(color));
        glVertexAttrib4f(static_cast<GLuint>(color), 1.0f, 1.0f, 1.0f, 1.0f);
    }
}

}  // namespace

namespace {

// Shared by all quads from QueueObjectQuad, whereas each particle caller passes buffers of its
// own. Its GL names stay zero until the first flush that uses it.
ParticleBatchBuffers ObjectBatch;
bool DrawingQueuedQuads = false;  // the flush's own GL calls do not flush again

// Copies one quad to the end of the pending list, extending the last run when the texture is the
// same. Runs are not sorted by texture, as that would change which quad covers which: textures A,
// A, B, A give three runs, starting at quads 0, 2 and 3.
void QueueQuad(ParticleBatchBuffers& buffers, Texture texture, const Color4f& color, const QuadVertex vertices[4]) {
    const GLuint program = CurrentProgram();
    // Program changes flush, so queued quads always share the current program.
    if (!Pending.vertices.empty() && (Pending.buffers != &buffers || Pending.program != program)) FlushQueuedQuads();
    Pending.buffers = &buffers;
    Pending.program = program;
    // Computed after the possible flush, so the first quad of a new batch is number 0.
    const std::uint32_t quad = static_cast<std::uint32_t>(Pending.vertices.size() / 4);
    // A new run starts with zero quads because the next line counts the current quad for new and
    // extended runs alike.
    if (Pending.runs.empty() || Pending.runs.back().texture != texture) Pending.runs.push_back({texture, quad, 0});
    Pending.runs.back().quads += 1;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = vertices[i];
        Pending.vertices.push_back(
            {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.u), static_cast<float>(c.v), color});
    }
}

}  // namespace

// Position, uv and colour are copied at this point, so the particle may move or be removed before
// the flush without affecting what is drawn. The buffers, in contrast, are kept by address and
// must outlive the queued quads.
void QueueParticleQuad(ParticleBatchBuffers& buffers, const Particle& particle) {
    QueueQuad(buffers, particle.TextureSlot, particle.Color, particle.VertexData);
}

// Quads from different objects share one batch, so neighbours with the same texture and program
// end up in a single draw call. Switching between object and particle quads flushes, which keeps
// them in the order they were queued.
void QueueObjectQuad(Texture texture, const Color4f& color, const QuadVertex vertices[4]) {
    QueueQuad(ObjectBatch, texture, color, vertices);
}

// Can be called at any time: an empty list costs only the test. The list is cleared after the draw
// and before the flag is lowered, so a nested call during the draw returns at once and no quad is
// drawn twice.
void FlushQueuedQuads() {
    if (Pending.vertices.empty() || DrawingQueuedQuads) return;
    DrawingQueuedQuads = true;
    DrawPending();
    ForgetPending();
    DrawingQueuedQuads = false;
}

// Quads waiting for these buffers are dropped, while those of another owner are drawn before the
// deletion. Resetting the struct zeroes both names and the indexed count, so a second call deletes
// nothing and later use generates new buffers and index data.
void DeleteParticleBatchBuffers(ParticleBatchBuffers& buffers) {
    if (Pending.buffers == &buffers) ForgetPending();  // never drawn: its emitter is gone
    FlushQueuedQuads();
    if (buffers.vertexBuffer != 0) glDeleteBuffers(1, &buffers.vertexBuffer);
    if (buffers.indexBuffer != 0) glDeleteBuffers(1, &buffers.indexBuffer);
    buffers = ParticleBatchBuffers{};
}

// The flush comes first so that queued object quads still reach the screen;
// DeleteParticleBatchBuffers alone would discard them as belonging to the buffers being deleted.
void DeleteObjectBatchBuffers() {
    FlushQueuedQuads();
    DeleteParticleBatchBuffers(ObjectBatch);
}

// Returns 0 until object quads have been flushed once, and again after the buffers are deleted or
// forgotten.
GLuint ObjectBatchVertexBuffer() { return ObjectBatch.vertexBuffer; }

// Makes no GL call: the names are zeroed but the GL objects are not deleted, so this suits names
// that are no longer valid, while live ones would leak. Object quads still queued are lost; quads
// queued for an emitter stay. The next object flush generates fresh buffers and rebuilds the
// indices, because the indexed count is reset too.
void ForgetObjectBatchBuffers() {
    if (Pending.buffers == &ObjectBatch) ForgetPending();
    ObjectBatch = ParticleBatchBuffers{};
}
