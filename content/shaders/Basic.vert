#version 140
// World objects: the camera matrix takes a world position to camera space
// (x in -AspectRatio..AspectRatio, y in -1..1); dividing x by the aspect
// ratio gives clip space. camMatrix is uploaded row by row without
// transposing, so in GLSL it holds the transpose: multiply from the left.

in vec2 position;
in vec2 uvcoord;
// Per-vertex tint: batched particle draws give each quad its colour here;
// every other draw leaves the array off, so it reads (1, 1, 1, 1).
in vec4 color;
// Merged draws: the quad's layer in the bound texture array.
in float layer;

uniform mat3 camMatrix;
uniform float AspectRatio;

out vec2 TexCoord;
flat out vec4 VertexColor;
flat out float Layer;

void main()
{
    vec3 cameraSpace = vec3(position, 1.0) * camMatrix;
    gl_Position = vec4(cameraSpace.x / AspectRatio, cameraSpace.y, 0.0, 1.0);
    TexCoord = uvcoord;
    VertexColor = color;
    Layer = layer;
}
