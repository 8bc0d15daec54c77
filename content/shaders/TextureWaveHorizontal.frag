#version 140
// A horizontal wave: every texture row is pushed sideways by a sine of time
// and height. Disruption scales how far a row moves (1.0 = 4 % of the
// quad's width), CycleTime is the seconds of one full swing, and
// DisruptionRange is how many texture heights one wavelength spans.
// OffsetTime (milliseconds) desynchronises objects sharing the effect.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform float CycleTime;
uniform float Disruption;
uniform float DisruptionRange;
uniform int OffsetTime;
uniform int time;

out vec4 FragColor;

void main()
{
    // Whole hours of milliseconds are dropped so the float keeps ms precision.
    float seconds = float(abs(time) % 3600000) / 1000.0 + float(abs(OffsetTime) % 3600000) / 1000.0;
    float cycle = max(abs(CycleTime), 0.001);
    float range = max(abs(DisruptionRange), 0.001);
    float phase = 6.2831853 * (seconds / cycle + TexCoord.y / range);
    float shift = Disruption * 0.04 * sin(phase);
    FragColor = texture(Image, vec2(TexCoord.x + shift, TexCoord.y)) * Color;
}
