#version 140
// The horizontal wave of TextureWaveHorizontal and the three hot spots of
// ColorTrip together: rows swing sideways while the colours drift.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform float CycleTime;
uniform float Disruption;
uniform float DisruptionRange;
uniform int OffsetTime;
uniform int time;
uniform float HotSpot1ColorX;
uniform float HotSpot1ColorY;
uniform float HotSpot1ColorZ;
uniform float HotSpot1PosX;
uniform float HotSpot1PosY;
uniform float HotSpot2ColorX;
uniform float HotSpot2ColorY;
uniform float HotSpot2ColorZ;
uniform float HotSpot2PosX;
uniform float HotSpot2PosY;
uniform float HotSpot3ColorX;
uniform float HotSpot3ColorY;
uniform float HotSpot3ColorZ;
uniform float HotSpot3PosX;
uniform float HotSpot3PosY;

out vec4 FragColor;

float SpotWeight(vec2 at, vec2 spot)
{
    vec2 d = abs(at - spot);
    d = min(d, 1.0 - d);
    return 1.0 / (0.02 + dot(d, d) * 8.0);
}

void main()
{
    float seconds = float(abs(time) % 3600000) / 1000.0 + float(abs(OffsetTime) % 3600000) / 1000.0;
    float cycle = max(abs(CycleTime), 0.001);
    float range = max(abs(DisruptionRange), 0.001);
    float shift = Disruption * 0.04 * sin(6.2831853 * (seconds / cycle + TexCoord.y / range));
    vec2 uv = vec2(TexCoord.x + shift, TexCoord.y);

    vec2 at = fract(uv);
    float w1 = SpotWeight(at, vec2(HotSpot1PosX, HotSpot1PosY));
    float w2 = SpotWeight(at, vec2(HotSpot2PosX, HotSpot2PosY));
    float w3 = SpotWeight(at, vec2(HotSpot3PosX, HotSpot3PosY));
    vec3 trip = (w1 * vec3(HotSpot1ColorX, HotSpot1ColorY, HotSpot1ColorZ) +
                 w2 * vec3(HotSpot2ColorX, HotSpot2ColorY, HotSpot2ColorZ) +
                 w3 * vec3(HotSpot3ColorX, HotSpot3ColorY, HotSpot3ColorZ)) / (w1 + w2 + w3);

    vec4 image = texture(Image, uv);
    float brightness = dot(image.rgb, vec3(0.299, 0.587, 0.114));
    FragColor = vec4(mix(image.rgb, trip * (0.35 + 0.9 * brightness), 0.85), image.a) * Color;
}
