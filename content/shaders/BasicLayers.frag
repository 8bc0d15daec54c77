#version 140
// Basic.frag for merged draws: each quad's texture is one layer of the
// bound texture array, chosen per vertex.

in vec2 TexCoord;
flat in vec4 VertexColor;
flat in float Layer;

uniform sampler2DArray Images;
uniform vec4 Color;

out vec4 FragColor;

void main()
{
    FragColor = texture(Images, vec3(TexCoord, Layer)) * Color * VertexColor;
}
