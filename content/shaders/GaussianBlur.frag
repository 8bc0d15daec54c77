#version 140
// Blurs the object's texture: a TotalXSamples x TotalYSamples grid of taps
// spaced 1/BlurHorizontalAmount and 1/BlurVerticalAmount apart in texture
// coordinates, weighted by a Gaussian, then tinted by Color. Colours are
// averaged premultiplied so transparent texels do not darken the edges.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform float BlurHorizontalAmount;
uniform float BlurVerticalAmount;
uniform float TotalXSamples;
uniform float TotalYSamples;

out vec4 FragColor;

const int MaxSamples = 32;  // per axis; larger requests are capped

void main()
{
    int columns = clamp(int(TotalXSamples), 1, MaxSamples);
    int rows = clamp(int(TotalYSamples), 1, MaxSamples);
    vec2 spacing = vec2(abs(BlurHorizontalAmount) > 0.0 ? 1.0 / BlurHorizontalAmount : 0.0,
                     abs(BlurVerticalAmount) > 0.0 ? 1.0 / BlurVerticalAmount : 0.0);
    vec2 middle = vec2(float(columns - 1), float(rows - 1)) * 0.5;
    vec2 spread = max(middle, vec2(0.5));

    vec4 total = vec4(0.0);
    float weights = 0.0;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            vec2 k = vec2(float(i), float(j)) - middle;
            vec2 q = k / spread;
            float w = exp(-2.0 * dot(q, q));
            vec4 texel = texture(Image, TexCoord + k * spacing);
            total += w * vec4(texel.rgb * texel.a, texel.a);
            weights += w;
        }
    }
    vec4 average = total / weights;
    vec3 rgb = average.a > 0.0 ? average.rgb / average.a : vec3(0.0);
    FragColor = vec4(rgb, average.a) * Color;
}
