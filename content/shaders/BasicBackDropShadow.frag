#version 140
// The shadow pass drawn under an object: the texture's shape, moved by the
// offset (in texture coordinates; negative values move the shadow right and
// down) and filled with the shadow colour. Color is not used: the object
// itself is drawn over the shadow afterwards by the default program.

in vec2 TexCoord;

uniform sampler2D Image;
uniform float OffsetX;
uniform float OffsetY;
uniform float ShadowColorX;
uniform float ShadowColorY;
uniform float ShadowColorZ;
uniform float ShadowColorW;

out vec4 FragColor;

// Samples that the offset pushes past the texture's edge would wrap round to
// the opposite side (the textures repeat); they see nothing instead.
float CoverageAt(vec2 at)
{
    return floor(at) == floor(TexCoord) ? texture(Image, at).a : 0.0;
}

void main()
{
    float coverage = CoverageAt(TexCoord + vec2(OffsetX, OffsetY));
    FragColor = vec4(ShadowColorX, ShadowColorY, ShadowColorZ, ShadowColorW * coverage);
}
