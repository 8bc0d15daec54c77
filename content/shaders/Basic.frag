#version 140
// The bound texture (unit 0) tinted by Color and the vertex colour.

in vec2 TexCoord;
flat in vec4 VertexColor;

uniform sampler2D Image;
uniform vec4 Color;

out vec4 FragColor;

void main()
{
    FragColor = texture(Image, TexCoord) * Color * VertexColor;
}
