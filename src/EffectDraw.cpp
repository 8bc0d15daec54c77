#include "EffectDraw.h"

#include "Camera.h"
#include "Draw.h"
#include "OverlayTextureComponent.h"
#include "ParticleEmitter.h"
#include "ObjectHooks.h"
#include "Shader.h"
#include "System.h"
#include "Texture.h"

namespace {

constexpr GLsizei VertexStride = sizeof(QuadVertex);

void PointAttribute(const char* name, std::size_t offset) {
    const GLint location = CurrentAttributeLocation(name);
    if (location < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), 2, GL_DOUBLE, GL_FALSE, VertexStride,
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

void InstallFrontDrawCalls() {
    DrawCalls.drawFrontEmitter = DrawFrontEmitter;
    DrawCalls.drawFrontOverlay = DrawFrontOverlay;
}

namespace {
[[maybe_unused]] const bool FrontDrawsInstalled = (InstallFrontDrawCalls(), true);
}  // namespace

void SelectProgramForLayer(GLSL_ShaderType worldProgram, GLSL_ShaderType screenProgram, Layer layer) {
    const Camera* camera = CameraOfLayer(layer);
    if (camera != nullptr) {
        SelectProgram(worldProgram);
        SetUniformMatrix3("camMatrix", camera->camMatrix.m);
    } else {
        SelectProgram(screenProgram);
    }
}

void SetAspectRatioUniform() { SetUniform1f("AspectRatio", GameSettings.aspectRatio); }

void DrawQuadUnculled(Texture texture, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer) {
    BindTexture2D(TextureName(texture));
    if (color != nullptr) SetUniform4f("Color", color->r, color->g, color->b, color->a);
    UploadQuadVertices(vertexBuffer, vertices);
    PointAttribute("position", 0);
    PointAttribute("uvcoord", 2 * sizeof(double));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glDrawElements(GL_TRIANGLE_FAN, 4, GL_UNSIGNED_INT, nullptr);
}

void EnsureSlotLoaded(Texture texture) {
    if (!ObjectHookTable.isTextureLoaded(texture)) ObjectHookTable.loadTexture(texture);
}

void FrameGridOfSlot(Texture texture, std::uint32_t* columns, std::uint32_t* rows) {
    EnsureSlotLoaded(texture);
    ObjectHookTable.frameGridOf(texture, columns, rows);
    if (*columns == 0) *columns = 1;
    if (*rows == 0) *rows = 1;
}
