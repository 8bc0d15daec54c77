#version 140
// Television static: grey noise that changes about thirty times a second,
// a faint rolling bright band and dark scan lines, shaped by the texture's
// alpha and tinted by Color.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform int time;  // milliseconds

out vec4 FragColor;

float Hash(vec2 p)
{
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}

void main()
{
    int ms = abs(time) % 3600000;
    float noiseFrame = float(ms / 33);
    vec2 grain = floor(gl_FragCoord.xy / 2.0);
    float noise = Hash(grain + vec2(noiseFrame * 7.31, noiseFrame * 3.17));

    float seconds = float(ms) / 1000.0;
    float band = smoothstep(0.9, 1.0, 1.0 - abs(fract(TexCoord.y * 0.5 - seconds * 0.35) * 2.0 - 1.0));
    float scanLine = 0.85 + 0.15 * step(0.5, fract(gl_FragCoord.y * 0.5));

    vec4 image = texture(Image, TexCoord);
    vec3 grey = vec3(noise * scanLine + band * 0.35);
    FragColor = vec4(mix(image.rgb, grey, 0.8), image.a) * Color;
}
