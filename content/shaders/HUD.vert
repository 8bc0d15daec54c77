#version 140
// Screen-fixed objects: positions are already in camera space
// (x in -AspectRatio..AspectRatio, y in -1..1).

in vec2 position;
in vec2 uvcoord;
// Per-vertex tint: batched particle draws give each quad its colour here;
// every other draw leaves the array off, so it reads (1, 1, 1, 1).
in vec4 color;
// Merged draws: the quad's layer in the bound texture array.
in float layer;

uniform float AspectRatio;

out vec2 TexCoord;
flat out vec4 VertexColor;
flat out float Layer;

void main()
{
    gl_Position = vec4(position.x / AspectRatio, position.y, 0.0, 1.0);
    TexCoord = uvcoord;
    VertexColor = color;
    Layer = layer;
}
