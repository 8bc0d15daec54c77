#include "render/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "render/ParticleEmitter.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/TextureLayers.h"

namespace {

// A queued quad vertex: position and uv as floats, then the quad's colour
// and its layer in a texture array. The GL reads the quad buffers' doubles
// as floats; converting here gives the same floats (both round to nearest)
// at half the upload.
struct BatchVertex {
    float x, y, u, v;
    Color4f color;
    float layer;
};
static_assert(sizeof(BatchVertex) == 36, "nine floats, no padding");

// Quads queued since the last flush, all under one program and for one
// emitter, as runs of one texture each. A flush uploads them once and draws
// consecutive runs whose textures are layers of one array as one draw with
// the program's layered twin; the other runs are drawn each with its own
// texture and the program itself.
struct TextureRun {
    Texture texture;
    std::uint32_t firstQuad;
    std::uint32_t quads;
    TextureLayer layer;
};
struct PendingQuads {
    ParticleBatchBuffers* buffers = nullptr;
    GLuint program = 0;
    std::vector<BatchVertex> vertices;
    std::vector<TextureRun> runs;
};
PendingQuads Pending;

void ForgetPending() {
    Pending.vertices.clear();
    Pending.runs.clear();
    Pending.buffers = nullptr;
}

void PointBatchAttribute(GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offset));
}

// Index data for at least `quads` quads: 0 1 2, 0 2 3 per quad, the
// triangles a fan over the same four vertices gives.
void EnsureIndexedQuads(ParticleBatchBuffers& buffers, std::uint32_t quads) {
    if (buffers.indexBuffer == 0) glGenBuffers(1, &buffers.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    if (buffers.indexedQuads >= quads) return;
    const std::uint32_t count = (quads + 63u) / 64u * 64u;
    std::vector<GLuint> indices(static_cast<std::size_t>(count) * 6u);
    for (std::uint32_t q = 0; q < count; ++q) {
        const GLuint base = q * 4u;
        const GLuint quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    buffers.indexedQuads = count;
}

// Finds each run's array layer (none without a layered twin) and writes
// it into the run's vertices.
void AssignLayers(bool layered) {
    for (TextureRun& run : Pending.runs) {
        run.layer = layered ? PreparedTextureLayerOf(run.texture) : TextureLayer{};
        const std::size_t first = static_cast<std::size_t>(run.firstQuad) * 4u;
        const std::size_t end = first + static_cast<std::size_t>(run.quads) * 4u;
        for (std::size_t v = first; v < end; ++v) Pending.vertices[v].layer = run.layer.layer;
    }
}

// The twin takes the uniforms of the program the quads were queued under.
void SelectLayeredTwin(GLuint twin, GLuint program) {
    SelectProgramName(twin);
    SetUniform4f("Color", 1.0f, 1.0f, 1.0f, 1.0f);
    CopyUniformFrom(program, "AspectRatio", 1);
    CopyUniformFrom(program, "camMatrix", 9);
}

void DrawPending() {
    ParticleBatchBuffers& buffers = *Pending.buffers;
    const GLuint program = Pending.program;
    const GLuint twin = LayeredTwinProgram(program);
    const std::uint32_t quads = static_cast<std::uint32_t>(Pending.vertices.size() / 4);
    AssignLayers(twin != 0);
    if (buffers.vertexBuffer == 0) glGenBuffers(1, &buffers.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Pending.vertices.size() * sizeof(BatchVertex)),
                 Pending.vertices.data(), GL_STREAM_DRAW);
    PointBatchAttribute(PositionAttribute, 2, offsetof(BatchVertex, x));
    PointBatchAttribute(UvAttribute, 2, offsetof(BatchVertex, u));
    PointBatchAttribute(VertexColorAttribute, 4, offsetof(BatchVertex, color));
    PointBatchAttribute(TextureLayerAttribute, 1, offsetof(BatchVertex, layer));
    EnsureIndexedQuads(buffers, quads);
    const std::vector<TextureRun>& runs = Pending.runs;
    for (std::size_t i = 0; i < runs.size();) {
        std::size_t end = i + 1;
        if (runs[i].layer.array != 0) {
            while (end < runs.size() && runs[end].layer.array == runs[i].layer.array) ++end;
            SelectLayeredTwin(twin, program);
            BindTextureArray(runs[i].layer.array);
        } else {
            SelectProgramName(program);
            SetUniform4f("Color", 1.0f, 1.0f, 1.0f, 1.0f);
            BindTexture2D(TextureName(runs[i].texture));
        }
        const std::uint32_t firstQuad = runs[i].firstQuad;
        const std::uint32_t drawnQuads = runs[end - 1].firstQuad + runs[end - 1].quads - firstQuad;
        const std::size_t firstIndex = static_cast<std::size_t>(firstQuad) * 6u;
        BindSelectedProgram();
        if (RasterizingFrames) glDrawRangeElements(GL_TRIANGLES, firstQuad * 4u, (firstQuad + drawnQuads) * 4u - 1u,
                            static_cast<GLsizei>(drawnQuads * 6u), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(firstIndex * sizeof(GLuint)));
        i = end;
    }
    SelectProgramName(program);  // the caller goes on under the program it queued with (GL keeps the last one bound)
    // Every other draw reads the colour's generic value again.
    glDisableVertexAttribArray(TextureLayerAttribute);
    glDisableVertexAttribArray(VertexColorAttribute);
    glVertexAttrib4f(VertexColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

namespace {

ParticleBatchBuffers ObjectBatch;
bool DrawingQueuedQuads = false;  // the flush's own GL calls do not flush again

void QueueQuad(ParticleBatchBuffers& buffers, Texture texture, const Color4f& color, const QuadVertex vertices[4]) {
    const GLuint program = CurrentProgram();
    // Program changes flush, so queued quads always share the current program.
    if (!Pending.vertices.empty() && (Pending.buffers != &buffers || Pending.program != program)) FlushQueuedQuads();
    Pending.buffers = &buffers;
    Pending.program = program;
    const std::uint32_t quad = static_cast<std::uint32_t>(Pending.vertices.size() / 4);
    if (Pending.runs.empty() || Pending.runs.back().texture != texture)
        Pending.runs.push_back({texture, quad, 0, TextureLayer{}});
    Pending.runs.back().quads += 1;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = vertices[i];
        Pending.vertices.push_back({static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.u),
                                    static_cast<float>(c.v), color, 0.0f});
    }
}

}  // namespace

void QueueParticleQuad(ParticleBatchBuffers& buffers, const Particle& particle) {
    QueueQuad(buffers, particle.TextureSlot, particle.Color, particle.VertexData);
}

void QueueObjectQuad(Texture texture, const Color4f& color, const QuadVertex vertices[4]) {
    QueueQuad(ObjectBatch, texture, color, vertices);
}

void FlushQueuedQuads() {
    if (Pending.vertices.empty() || DrawingQueuedQuads) return;
    DrawingQueuedQuads = true;
    DrawPending();
    ForgetPending();
    DrawingQueuedQuads = false;
}

void DeleteParticleBatchBuffers(ParticleBatchBuffers& buffers) {
    if (Pending.buffers == &buffers) ForgetPending();  // never drawn: its emitter is gone
    FlushQueuedQuads();
    if (buffers.vertexBuffer != 0) glDeleteBuffers(1, &buffers.vertexBuffer);
    if (buffers.indexBuffer != 0) glDeleteBuffers(1, &buffers.indexBuffer);
    buffers = ParticleBatchBuffers{};
}

void DeleteObjectBatchBuffers() {
    FlushQueuedQuads();
    DeleteParticleBatchBuffers(ObjectBatch);
}

GLuint ObjectBatchVertexBuffer() { return ObjectBatch.vertexBuffer; }

void ForgetObjectBatchBuffers() {
    if (Pending.buffers == &ObjectBatch) ForgetPending();
    ObjectBatch = ParticleBatchBuffers{};
}
