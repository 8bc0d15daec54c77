#version 140
// The scene shown on the window with the player's brightness, for displays
// that refuse a gamma ramp: each colour channel c becomes c^(1 / Brightness),
// the curve a window gamma ramp of that brightness would apply. Brightness 0
// is black.

in vec2 TexCoord;
flat in vec4 VertexColor;

uniform sampler2D Image;
uniform vec4 Color;
uniform float Brightness;

out vec4 FragColor;

void main()
{
    vec4 scene = texture(Image, TexCoord) * Color * VertexColor;
    vec3 shown = Brightness > 0.0 ? pow(max(scene.rgb, vec3(0.0)), vec3(1.0 / Brightness)) : vec3(0.0);
    FragColor = vec4(shown, scene.a);
}
