#include "render/Draw.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "render/Camera.h"
#include "objects/Component.h"
#include "render/EffectDraw.h"
#include "base/GameFlags.h"
#include "objects/ObjectHooks.h"
#include "render/Shader.h"
#include "base/FrameClock.h"
#include "render/Texture.h"
#include "render/TextureLayers.h"

GameObject ScreenQuad;
// 0 means not created. The two multisample names stay 0 while multisampling is off.
GLuint SceneTexture = 0;
GLuint SceneFramebuffer = 0;
GLuint MultisampleTexture = 0;
GLuint MultisampleFramebuffer = 0;

namespace {

// Drawn as a triangle fan, these give the triangles 0-1-2 and 0-2-3.
constexpr GLuint QuadIndices[4] = {0, 1, 2, 3};
constexpr GLsizei VertexStride = sizeof(QuadVertex);
// The size also rules out padding, which matters because UploadQuadVertices compares vertices byte
// by byte.
static_assert(sizeof(QuadVertex) == 32 && sizeof(QuadVertex[4]) == 128, "four vertices of four doubles");

// Layers drawn into the scene framebuffer, back to front, and those drawn
// straight onto the window after it.
constexpr int BackmostSceneLayer = EnumValue(Layer::Background3);
// Both ranges are walked from the larger enum value down to the smaller, so a layer with a smaller
// value paints over the ones before it. Reordering the Layer enum changes what covers what.
constexpr int FrontmostSceneLayer = EnumValue(Layer::None);
constexpr int BackmostWindowLayer = EnumValue(Layer::OutsideOfFrameBufferObjectLast);
constexpr int FrontmostWindowLayer = EnumValue(Layer::OutsideOfFrameBufferObject1);

void NoFrontDraw(GameObject*, int) {}
void NoScreenFixedPrelude() {}

// Culling, texture loading, camera nodes and the alpha test of an object's
// quad: true when it is to be drawn.
bool ObjectQuadShows(GameObject* object, Texture texture, const Color4f& color) {
    // The transform is refreshed before the on-screen test, so a moved object is judged by where
    // it is now and not by last frame's place.
    if (object->Moved) {
        object->Moved = false;
        RefreshTransform(object, false);
    } else if (!IsTextureLoaded(texture)) {
        LoadTexture(texture);
    }
    // Camera nodes pass this test first, so a node that is off screen does not steer the camera.
    if (!IsOnScreen(object)) return false;
    if (texture == Texture::DebugCamera) {
        HandleCameraNode(object);  // camera nodes steer the camera and are never drawn
        return false;
    }
    // Exact comparison: an alpha of 0.001 still draws, while a fade clamped to 0 stops drawing.
    return color.a != 0.0f;
}

// Only the programs of shaders/Basic.frag multiply by the per-vertex colour.
bool ProgramTakesVertexColor(GLuint program) {
    // The test against 0 keeps "no program" from matching a ShaderProgram result that is itself 0.
    return program != 0 &&
           (program == ShaderProgram(GLSL_ShaderType::Normal) || program == ShaderProgram(GLSL_ShaderType::HUD));
}

// The layer pass's own object quads: queued to be merged with their
// neighbours when drawn with the default program, otherwise drawn at once.
void DrawLayerObjectQuad(GameObject* object) {
    // This check has to run before the quad is queued as well, because it refreshes VertexData and
    // loads the texture whose name is used below.
    if (!ObjectQuadShows(object, object->TextureSlot, object->Color)) return;
    if (ObjectQuadBatching && ProgramTakesVertexColor(CurrentProgram())) {
        QueueObjectQuad(object->TextureSlot, object->Color, object->VertexData);
        return;
    }
    DrawQuadGeometry(TextureName(object->TextureSlot), &object->Color, object->VertexData, object->VertexBuffer,
                     object->IndexBuffer);
}

// The vertices each quad buffer holds, by buffer name, so that a quad whose
// vertices did not change is not written again: on software GL every buffer
// write flushes all drawing queued so far.
struct BufferContents {
    QuadVertex vertices[4];
    bool known = false;
};
std::vector<BufferContents> UploadedQuads;

void RememberUpload(GLuint buffer, const QuadVertex vertices[4]) {
    // GL buffer names serve directly as indices, so the vector grows to the highest name seen:
    // name 12 needs 13 entries. Entries added in between start with known false.
    if (buffer >= UploadedQuads.size()) UploadedQuads.resize(buffer + 1);
    BufferContents& entry = UploadedQuads[buffer];
    std::memcpy(entry.vertices, vertices, sizeof(entry.vertices));
    entry.known = true;
}

bool Multisampling() { return GameSettings.multisampleCount > 0; }

bool ScreenQuadHasEffect() {
    for (const ComponentRecord& record : ScreenQuad.Components) {
        if (record.type > ComponentType::Shader_Effect_Start && record.type < ComponentType::Shader_Effect_End) return true;
    }
    return false;
}

// The scene goes through its own texture only when something works on the
// whole picture: multisampling, a brightness the window cannot apply, an
// effect or a tint on the screen quad. Otherwise it is drawn straight into
// the window, which saves a full-screen clear and copy each frame.
bool SceneTextureNeeded() {
    const Color4f& c = ScreenQuad.Color;
    return Multisampling() || ScreenBrightness != 1.0f || ScreenQuadHasEffect() || c.r != 1.0f || c.g != 1.0f ||
           c.b != 1.0f || c.a != 1.0f || !DirectSceneDrawing;
}
bool DrawingToSceneTexture = true;

// Points the current program's attribute at the bound vertex buffer; a
// program without the attribute is left alone.
void PointAttribute(const char* name, std::size_t offset) {
    // A negative location is GL's answer for an attribute the program does not have.
    const GLint location = CurrentAttributeLocation(name);
    if (location < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    // GL ties the attribute to the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex
    // buffer must be bound before the call. Each attribute reads two doubles per 32-byte vertex,
    // starting at the given offset.
    glVertexAttribPointer(static_cast<GLuint>(location), 2, GL_DOUBLE, GL_FALSE, VertexStride,
                          reinterpret_cast<const void*>(offset));
}

// An object whose components only choose how it is drawn (none, or a
// texture-wrap or static effect, which keep no state) does nothing while it
// is off screen. Components are kept in kind order.
bool DrawOnlyObject(const GameObject* object) {
    for (const ComponentRecord& record : object->Components) {
        if (record.type > ComponentType::ComponentsWithUpdatesEnd) break;
        if (record.type != ComponentType::TextureWrapEffect && record.type != ComponentType::StaticEffect) return false;
    }
    return true;
}

// Off-screen scenery and ground skip their component pass: the on-screen
// test comes first. Objects that moved refresh their transform and anything
// whose picture still has to be loaded takes the full path.
bool CulledBeforeItsPass(const GameObject* object) {
    return !object->Moved && DrawOnlyObject(object) && IsTextureLoaded(object->TextureSlot) && !IsOnScreen(object);
}

void DrawLayer(int layer) {
    std::vector<GameObject*>& pool = LayerPools[layer];
    // Index, not iterator: an update may add records to this pool.
    for (std::size_t i = 0; i < pool.size(); ++i) {
        GameObject* object = pool[i];
        if (object->PoolIndex == -1 || CulledBeforeItsPass(object)) continue;
        int overlays = 0;
        const int emitters = RunComponentPass(object, 1, &overlays);
        DrawLayerObjectQuad(object);
        for (int e = 1; e <= emitters; ++e) DrawCalls().drawFrontEmitter(object, e);
        for (int o = 1; o <= overlays; ++o) DrawCalls().drawFrontOverlay(object, o);
    }
    FlushQueuedQuads();  // under the layer's program, before program 0
    SelectProgramName(0);
}

void RunPlayersEarly() {
    for (int slot = 0; slot < 4; ++slot) {
        GameObject* player = GetObject(CameraCalls().playerObjectId(slot));
        if (player == nullptr) continue;
        int overlays = 0;
        RunComponentPass(player, 0, &overlays);
    }
}

void SetUpScreenQuad() {
    // Components go first, since the assignment below overwrites the object's record of them.
    DestroyAllComponents(&ScreenQuad);
    ScreenQuad = GameObject{};
    ScreenQuad.PoolIndex = 0;  // counts as live; it belongs to no pool
    ScreenQuad.Layer = Layer::Hud1;
    ScreenQuad.Position = {0.0, 0.0};
    ScreenQuad.Rotation = 0.0;
    ScreenQuad.Color = {1.0f, 1.0f, 1.0f, 1.0f};
    ScreenQuad.AnimationFrame = 0;
    ScreenQuad.Collidable = true;
    // Camera space runs from -a to a and from -1 to 1, so the quad spans 2a by 2 to fill the view;
    // at an aspect ratio of 1.5 that is 3 by 2. The negative height mirrors the quad vertically.
    ScreenQuad.Scale = {2.0 * GameSettings.aspectRatio, -2.0};
    CreateQuadBuffers(&ScreenQuad.VertexBuffer, &ScreenQuad.IndexBuffer, ScreenQuad.VertexData);
    ScreenQuad.Moved = true;
    AddComponent(&ScreenQuad, ComponentType::Sound);
}

}  // namespace

DrawCallTable& DrawCalls() {
    static DrawCallTable table = {NoFrontDraw, NoFrontDraw, NoScreenFixedPrelude};
    return table;
}
bool RasterizingFrames = true;
bool DirectSceneDrawing = true;
bool ObjectQuadBatching = true;

void ResetDrawCalls() { DrawCalls() = DrawCallTable{NoFrontDraw, NoFrontDraw, NoScreenFixedPrelude}; }

// Object-model hooks.
void HookCreateQuadBuffers(std::uint32_t* vertexBuffer, std::uint32_t* indexBuffer, QuadVertex vertexData[4]) {
    CreateQuadBuffers(vertexBuffer, indexBuffer, vertexData);
}
void HookDeleteQuadBuffers(std::uint32_t vertexBuffer, std::uint32_t indexBuffer) {
    DeleteQuadBuffers(vertexBuffer, indexBuffer);
}
void HookFrameGrid(Texture slot, std::uint32_t* columns, std::uint32_t* rows) {
    const FrameGrid grid = FrameGridOf(slot);
    *columns = grid.columns;
    *rows = grid.rows;
}
void HookUseDefaultProgram(const ComponentPassContext& context) { SelectDefaultProgram(*context.object); }



// Needs a current GL context. The remembered state is dropped before the ScreenQuad gets its
// buffers, so nothing recorded under old names is applied to the new ones.
void CreateRenderer() {
    ForgetObjectBatchBuffers();  // names of an earlier context, if any
    ForgetCachedGlState();
    SetUpScreenQuad();
}

void LoadRendererResources() {
    LoadShaderPrograms();
    InitTextureTable();
}

void OnRendererViewResized(int viewWidth, int viewHeight, float aspectRatio) {
    // Deleting comes first because CreateSceneFramebuffers overwrites the stored names, after
    // which the old objects could not be freed.
    DeleteSceneFramebuffers();
    CreateSceneFramebuffers(viewWidth, viewHeight);
    ScreenQuad.Scale = {2.0 * aspectRatio, -2.0};
    // PresentFrame sees the flag and rebuilds the quad's vertices from the new scale.
    ScreenQuad.Moved = true;
}

void ReleaseRenderer() {
    DeleteObjectBatchBuffers();
    DeleteShaderPrograms();
    DeleteLoadedTextures();
    DeleteSceneFramebuffers();
    DeleteQuadBuffers(ScreenQuad.VertexBuffer, ScreenQuad.IndexBuffer);
    // DeleteQuadBuffers receives the names by value, so they are cleared here; a second release
    // then finds 0 and deletes no buffer.
    ScreenQuad.VertexBuffer = 0;
    ScreenQuad.IndexBuffer = 0;
    DestroyAllComponents(&ScreenQuad);
}

void UpdateAndDrawFrame() {
    FlushQueuedQuads();
    PrepareTextureLayers();  // before anything of this frame is drawn
    DrawingToSceneTexture = SceneTextureNeeded();
    if (Multisampling()) {
        glEnable(GL_MULTISAMPLE);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, MultisampleFramebuffer);
    } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, DrawingToSceneTexture ? SceneFramebuffer : 0);
    }
    if (RasterizingFrames) glClear(GL_COLOR_BUFFER_BIT);

    // The players move before the cameras follow them; they run again in their layer.
    RunPlayersEarly();
    if (!GamePaused) UpdateAllCameras();

    for (int layer = BackmostSceneLayer; layer >= FrontmostSceneLayer; --layer) {
        if (layer == EnumValue(Layer::HudLast)) DrawCalls().beforeScreenFixedLayers();
        DrawLayer(layer);
    }

    FlushQueuedQuads();
    if (Multisampling()) glDisable(GL_MULTISAMPLE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    PresentFrame();
}

float ScreenBrightness = 1.0f;

// Where the window keeps its own brightness this is 1 and the plain HUD
// program shows the scene; otherwise its twin applies the brightness.
static void SelectScreenBrightness() {
    // Called after the ScreenQuad's component pass, because the choice depends on the program that
    // pass left selected.
    if (ScreenBrightness == 1.0f) return;
    const GLuint hud = ShaderProgram(GLSL_ShaderType::HUD);
    const GLuint program = ScreenBrightnessProgram();
    if (program == 0 || CurrentProgram() != hud) return;  // an effect on the ScreenQuad keeps its program
    SelectProgramName(program);
    // Uniform values belong to one program, so the twin does not share the aspect ratio already
    // set on the HUD program.
    CopyUniformFrom(hud, "AspectRatio", 1);
    SetUniform1f("Brightness", ScreenBrightness);
}

void PresentFrame() {
    FlushQueuedQuads();
    if (Multisampling()) {
        const GLint w = static_cast<GLint>(GameSettings.windowWidth);
        const GLint h = static_cast<GLint>(GameSettings.windowHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, MultisampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SceneFramebuffer);
        if (RasterizingFrames) glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (ScreenQuad.Moved) {
        ScreenQuad.Moved = false;
        RefreshTransform(&ScreenQuad, false);
    }
    int overlays = 0;
    RunComponentPass(&ScreenQuad, 1, &overlays);  // the music channel and any effect on the screen quad
    FlushQueuedQuads();
    if (DrawingToSceneTexture) {
        if (RasterizingFrames) glClear(GL_COLOR_BUFFER_BIT);
        SelectScreenBrightness();
        // The scene texture's colours are already blended by coverage: they
        // are copied as they are, the same picture a direct draw gives.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawQuadGeometry(SceneTexture, &ScreenQuad.Color, ScreenQuad.VertexData, ScreenQuad.VertexBuffer,
                         ScreenQuad.IndexBuffer);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    SelectProgramName(0);

    for (int layer = BackmostWindowLayer; layer >= FrontmostWindowLayer; --layer) DrawLayer(layer);
    SelectProgramName(0);
}

// Takes texture, colour and vertices from the caller, but culling and the transform refresh still
// go by the object. The quad is drawn at once and not queued.
void DrawObjectQuad(GameObject* object, Texture texture, const Color4f& color, const QuadVertex vertices[4],
                    GLuint vertexBuffer, GLuint indexBuffer) {
    if (!ObjectQuadShows(object, texture, color)) return;
    DrawQuadGeometry(TextureName(texture), &color, vertices, vertexBuffer, indexBuffer);
}

Mat3d BuildModelMatrix(Vec2d scale, Vec2d translation, double rotation) {
    return ComposeTransform(translation, rotation, scale);
}

void BuildQuadVertices(const Mat3d& matrix, Texture texture, std::uint32_t frame, QuadVertex out[4]) {
    // The frame grid is looked up after loading, so that it can describe the loaded texture.
    EnsureTextureLoaded(texture);
    const FrameGrid grid = FrameGridOf(texture);
    QuadVerticesForFrame(matrix, grid.columns, grid.rows, frame, out);
}

void DrawQuadGeometry(GLuint textureName, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer) {
    // Quads queued earlier must reach the screen before this one, or the back-to-front order
    // breaks.
    FlushQueuedQuads();
    BindTexture2D(textureName);
    // A null colour leaves the program's Color uniform at its last value.
    if (color != nullptr) SetUniform4f("Color", color->r, color->g, color->b, color->a);
    // Also binds the vertex buffer, which both PointAttribute calls depend on.
    UploadQuadVertices(vertexBuffer, vertices);
    PointAttribute("position", 0);
    // The texture coordinates follow the two position doubles, at byte 16.
    PointAttribute("uvcoord", 2 * sizeof(double));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    BindSelectedProgram();
    if (RasterizingFrames) glDrawElements(GL_TRIANGLE_FAN, 4, GL_UNSIGNED_INT, nullptr);
}

void UploadQuadVertices(GLuint vertexBuffer, const QuadVertex vertices[4]) {
    FlushQueuedQuads();
    // Bound even when the write is skipped below, since the caller points its attributes at this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (vertexBuffer < UploadedQuads.size()) {
        const BufferContents& entry = UploadedQuads[vertexBuffer];
        if (entry.known && std::memcmp(entry.vertices, vertices, sizeof(entry.vertices)) == 0) return;
    }
    // Fresh storage rather than an in-place write: a software GL driver would
    // otherwise wait for the draws still reading the old vertices.
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex[4]), vertices, GL_STREAM_DRAW);
    RememberUpload(vertexBuffer, vertices);
}

void CreateQuadBuffers(GLuint* vertexBuffer, GLuint* indexBuffer, QuadVertex vertexData[4]) {
    FlushQueuedQuads();
    // The caller's vertex copy starts as the unit quad too, so it agrees with the buffer until a
    // transform is applied.
    for (int i = 0; i < 4; ++i) vertexData[i] = UnitQuad[i];
    glGenBuffers(1, vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, *vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex[4]), vertexData, GL_STATIC_DRAW);
    RememberUpload(*vertexBuffer, vertexData);
    glGenBuffers(1, indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(QuadIndices), QuadIndices, GL_STATIC_DRAW);
}

void DeleteQuadBuffers(GLuint vertexBuffer, GLuint indexBuffer) {
    FlushQueuedQuads();
    // GL may hand out a deleted name again. Were the entry still known, a new buffer with equal
    // vertices would be left unwritten.
    if (vertexBuffer < UploadedQuads.size()) UploadedQuads[vertexBuffer].known = false;
    if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer != 0) glDeleteBuffers(1, &indexBuffer);
}

// Expects the previous framebuffers to be deleted already. With multisampling on, layers are drawn
// into the multisample pair and PresentFrame resolves them into the scene pair; otherwise they go
// straight into the scene pair.
void CreateSceneFramebuffers(int width, int height) {
    FlushQueuedQuads();
    if (Multisampling()) {
        glGenTextures(1, &MultisampleTexture);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, MultisampleTexture);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, GameSettings.multisampleCount, GL_RGBA8, width, height,
                                GL_FALSE);
        glTexParameteri(GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &MultisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, MultisampleFramebuffer);
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, MultisampleTexture, 0);
    }

    glGenTextures(1, &SceneTexture);
    BindTexture2D(SceneTexture);
    // The null pointer reserves storage without filling it; the clear at the start of a frame sets
    // the contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &SceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, SceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, SceneTexture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A failure is printed and the names are kept, so the caller gets no signal of it.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("Framebuffer failed to generate, status is : %u\n", static_cast<unsigned>(status));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DeleteSceneFramebuffers() {
    FlushQueuedQuads();
    if (SceneFramebuffer != 0) glDeleteFramebuffers(1, &SceneFramebuffer);
    if (SceneTexture != 0) glDeleteTextures(1, &SceneTexture);
    if (MultisampleFramebuffer != 0) glDeleteFramebuffers(1, &MultisampleFramebuffer);
    if (MultisampleTexture != 0) glDeleteTextures(1, &MultisampleTexture);
    // Zeroed names make a repeated call harmless. The remembered texture binding is dropped as
    // well, because a new texture may receive a deleted one's name.
    SceneFramebuffer = SceneTexture = MultisampleFramebuffer = MultisampleTexture = 0;
    ForgetBoundTexture();
}

// Layers with a camera get the world program and its matrix; screen-fixed layers get the HUD
// program. Uniforms are set after the selection because they go to the selected program.
void SelectDefaultProgram(const GameObject& object) {
    const Camera* camera = CameraOfLayer(object.Layer);
    if (camera != nullptr) {
        SelectProgram(GLSL_ShaderType::Normal);
        SetUniformMatrix3("camMatrix", camera->camMatrix.m);
    } else {
        SelectProgram(GLSL_ShaderType::HUD);
    }
    SetUniform1f("AspectRatio", GameSettings.aspectRatio);
}

void ForgetCachedGlState() {
    // Queued quads go out first, while the cached state they rely on is still there.
    FlushQueuedQuads();
    UploadedQuads.clear();
    ForgetProgramCache();
    ForgetBoundTexture();
}
