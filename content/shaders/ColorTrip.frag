#version 140
// Three coloured hot spots drift over the quad (positions 0..1 across and
// down the texture); every pixel takes the spots' colours weighted by its
// distance to each, and the texture's brightness modulates the result.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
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
    // Distance on the torus, so a spot leaving one edge glows in from the other.
    vec2 d = abs(at - spot);
    d = min(d, 1.0 - d);
    return 1.0 / (0.02 + dot(d, d) * 8.0);
}

void main()
{
    vec2 at = fract(TexCoord);
    float w1 = SpotWeight(at, vec2(HotSpot1PosX, HotSpot1PosY));
    float w2 = SpotWeight(at, vec2(HotSpot2PosX, HotSpot2PosY));
    float w3 = SpotWeight(at, vec2(HotSpot3PosX, HotSpot3PosY));
    vec3 trip = (w1 * vec3(HotSpot1ColorX, HotSpot1ColorY, HotSpot1ColorZ) +
                 w2 * vec3(HotSpot2ColorX, HotSpot2ColorY, HotSpot2ColorZ) +
                 w3 * vec3(HotSpot3ColorX, HotSpot3ColorY, HotSpot3ColorZ)) / (w1 + w2 + w3);

    vec4 image = texture(Image, TexCoord);
    float brightness = dot(image.rgb, vec3(0.299, 0.587, 0.114));
    vec3 tinted = trip * (0.35 + 0.9 * brightness);
    FragColor = vec4(mix(image.rgb, tinted, 0.85), image.a) * Color;
}
