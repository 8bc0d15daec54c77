#version 140
// Tiles the current frame cell across the quad: the cell spans UVMin to
// UVMin + UVLength in the sheet, and AmountOfTextures says how many copies
// fit across and down. Each copy shows the whole cell, so tiling never
// bleeds into the neighbouring frames of the sheet.

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform vec2 UVLength;
uniform vec2 UVMin;
uniform vec2 AmountOfTextures;

out vec4 FragColor;

void main()
{
    vec2 cellSize = max(UVLength, vec2(1.0e-6));
    vec2 inCell = (TexCoord - UVMin) / cellSize;  // 0..1 across the quad
    vec2 tiled = fract(inCell * AmountOfTextures);
    // Keep the sample half a texel inside the cell so linear filtering
    // cannot pick up the next frame.
    vec2 texel = 0.5 / vec2(textureSize(Image, 0));
    vec2 uv = clamp(UVMin + tiled * cellSize, UVMin + texel, UVMin + cellSize - texel);
    FragColor = texture(Image, uv) * Color;
}
