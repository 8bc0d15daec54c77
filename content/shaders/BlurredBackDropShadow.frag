#version 140
// A soft shadow: the texture's alpha, moved by the offset like the basic
// shadow, averaged over a grid of TotalXSamples x TotalYSamples taps spaced
// 1/BlurHorizontalAmount and 1/BlurVerticalAmount apart in texture
// coordinates, with Gaussian weights. Zero offset gives a glow around the
// shape (used behind text).

in vec2 TexCoord;

uniform sampler2D Image;
uniform float OffsetX;
uniform float OffsetY;
uniform float ShadowColorX;
uniform float ShadowColorY;
uniform float ShadowColorZ;
uniform float ShadowColorW;
uniform float BlurHorizontalAmount;
uniform float BlurVerticalAmount;
uniform float TotalXSamples;
uniform float TotalYSamples;

out vec4 FragColor;

const int MaxSamples = 32;  // per axis; larger requests are capped

// Taps past the texture's edge would wrap round to the opposite side (the
// textures repeat); they see nothing instead.
float CoverageAt(vec2 at)
{
    return floor(at) == floor(TexCoord) ? texture(Image, at).a : 0.0;
}

void main()
{
    int columns = clamp(int(TotalXSamples), 1, MaxSamples);
    int rows = clamp(int(TotalYSamples), 1, MaxSamples);
    vec2 spacing = vec2(abs(BlurHorizontalAmount) > 0.0 ? 1.0 / BlurHorizontalAmount : 0.0,
                     abs(BlurVerticalAmount) > 0.0 ? 1.0 / BlurVerticalAmount : 0.0);
    vec2 centre = TexCoord + vec2(OffsetX, OffsetY);
    vec2 middle = vec2(float(columns - 1), float(rows - 1)) * 0.5;
    vec2 spread = max(middle, vec2(0.5));

    float total = 0.0;
    float weights = 0.0;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            vec2 k = vec2(float(i), float(j)) - middle;
            vec2 q = k / spread;
            float w = exp(-2.0 * dot(q, q));
            total += w * CoverageAt(centre + k * spacing);
            weights += w;
        }
    }
    FragColor = vec4(ShadowColorX, ShadowColorY, ShadowColorZ, ShadowColorW * total / weights);
}
