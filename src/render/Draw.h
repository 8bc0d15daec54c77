#pragma once
// The frame pass: every layer from the back to the front, each live object
// first running its components and then drawn as one textured quad through
// its layer's camera, into the scene framebuffer; then the scene is shown on
// the window through the ScreenQuad and the outside-of-framebuffer layers
// are drawn on top of it.
// Uses: base, objects, render; GL.

#include <GL/glew.h>

#include "Enums.h"
#include "base/MathTypes.h"
#include "objects/Object.h"

// Shows the scene framebuffer on the window; its first Sound component is
// the music channel. Not in the object table.
extern GameObject ScreenQuad;

extern GLuint SceneTexture;
extern GLuint SceneFramebuffer;
extern GLuint MultisampleTexture;      // 0 while multisampling is off
extern GLuint MultisampleFramebuffer;  // 0 while multisampling is off

// Registers the renderer with the main loop and the game-state manager:
// start-up, window resize, the frame pass and shutdown.
// False: the frame pass still runs every update, camera step and GL state
// change in its order, but clears, blits and draws nothing (replays of
// recorded play run faster than the software rasteriser could draw them).
extern bool RasterizingFrames;
// True (the default): frames that need no whole-picture work are drawn
// straight into the window; false forces the scene texture (tests compare
// the two).
extern bool DirectSceneDrawing;

// The object model's renderer entries.
void HookCreateQuadBuffers(std::uint32_t* vertexBuffer, std::uint32_t* indexBuffer, QuadVertex vertexData[4]);
void HookDeleteQuadBuffers(std::uint32_t vertexBuffer, std::uint32_t indexBuffer);
void HookFrameGrid(Texture slot, std::uint32_t* columns, std::uint32_t* rows);
void HookUseDefaultProgram(const ComponentPassContext& context);

// Start-up: installs the renderer's object hooks and makes the ScreenQuad.
void CreateRenderer();
// Start-up, once the window is sized: all shader programs and texture slots.
void LoadRendererResources();
// Every window resize: scene framebuffers at the view size, ScreenQuad rescaled.
void OnRendererViewResized(int viewWidth, int viewHeight, float aspectRatio);
// Shutdown: programs, loaded textures, framebuffers, the ScreenQuad's buffers.
void ReleaseRenderer();

// The layer pass merges consecutive object quads drawn with the default
// program and one texture into one draw (see QueueObjectQuad); false draws
// each object's quad on its own, through its own buffers.
extern bool ObjectQuadBatching;

// Brightness the last pass applies when the scene is shown on the window:
// c becomes c^(1 / brightness) per channel, as a window gamma ramp would.
// 1 (the default, and whenever the window applies the brightness itself)
// shows the scene unchanged.
extern float ScreenBrightness;

void UpdateAndDrawFrame();
void PresentFrame();

void DrawObjectQuad(GameObject* object, Texture texture, const Color4f& color, const QuadVertex vertices[4],
                    GLuint vertexBuffer, GLuint indexBuffer);

// One quad with the current program, no visibility or alpha test: binds the
// texture, sets "Color" (unless color is null), writes the vertices and draws.
void DrawQuadGeometry(GLuint textureName, const Color4f* color, const QuadVertex vertices[4], GLuint vertexBuffer,
                      GLuint indexBuffer);

Mat3d BuildModelMatrix(Vec2d scale, Vec2d translation, double rotation);
// Loads the texture if needed: its frame grid is known only then.
void BuildQuadVertices(const Mat3d& matrix, Texture texture, std::uint32_t frame, QuadVertex out[4]);
void CreateQuadBuffers(GLuint* vertexBuffer, GLuint* indexBuffer, QuadVertex vertexData[4]);
// Binds the buffer to GL_ARRAY_BUFFER and writes the four vertices into it,
// unless it already holds exactly these. Every write into a quad buffer
// goes through here so that its known contents stay true.
void UploadQuadVertices(GLuint vertexBuffer, const QuadVertex vertices[4]);
void DeleteQuadBuffers(GLuint vertexBuffer, GLuint indexBuffer);
void CreateSceneFramebuffers(int width, int height);
void DeleteSceneFramebuffers();

// Selects the program an object is drawn with when no shader effect chose
// one: Normal with its camera's matrix, or HUD on screen-fixed layers.
void SelectDefaultProgram(const GameObject& object);

// What the layer pass draws after an object's own quad: the i-th particle
// emitter and the i-th overlay (1-based) when they are marked to be drawn in
// front. The particle and overlay modules install these; default: nothing.
struct DrawCallTable {
    void (*drawFrontEmitter)(GameObject* object, int instance);
    void (*drawFrontOverlay)(GameObject* object, int instance);
    // After the world layers, before the screen-fixed ones: a display that
    // shows this frame's play catches every change the world made.
    void (*beforeScreenFixedLayers)();
};
DrawCallTable& DrawCalls();
void ResetDrawCalls();

// Forgets the cached program and texture bindings and the known quad buffer
// contents, for code that changed GL state behind the renderer's back.
void ForgetCachedGlState();
