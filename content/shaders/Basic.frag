#version 140
// The bound texture (unit 0) tinted by Color.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;

out vec4 FragColor;

void main()
{
    FragColor = texture(Image, TexCoord) * Color;
}
