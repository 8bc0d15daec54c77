#version 140
// Screen-fixed objects: positions are already in camera space
// (x in -AspectRatio..AspectRatio, y in -1..1).

in vec2 position;
in vec2 uvcoord;

uniform float AspectRatio;

out vec2 TexCoord;

void main()
{
    gl_Position = vec4(position.x / AspectRatio, position.y, 0.0, 1.0);
    TexCoord = uvcoord;
}
