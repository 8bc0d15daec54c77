#version 140
// A radar sweep: a bright line runs across the quad (left to right when
// Horizontal is not 0, else top to bottom) leaving a fading trail; the
// beam's hue turns with ColorSpeed. One sweep takes two seconds.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform float ColorSpeed;
uniform int Horizontal;
uniform int OffsetTime;  // milliseconds
uniform int time;

out vec4 FragColor;

vec3 Hue(float h)
{
    vec3 k = abs(fract(vec3(h) + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0;
    return clamp(k, 0.0, 1.0);
}

void main()
{
    float seconds = float(abs(time) % 3600000) / 1000.0 + float(abs(OffsetTime) % 3600000) / 1000.0;
    float along = Horizontal != 0 ? fract(TexCoord.x) : fract(TexCoord.y);
    float sweep = fract(seconds * 0.5);
    float behind = fract(sweep - along);  // 0 at the beam, growing along the trail
    float beam = exp(-behind * 7.0);

    vec3 beamColor = Hue(seconds * ColorSpeed * 0.2);
    vec4 image = texture(Image, TexCoord);
    vec3 lit = image.rgb * (0.3 + 0.7 * beam) + beamColor * beam * 0.6;
    FragColor = vec4(lit, image.a) * Color;
}
