#version 140
// Reznor the shape-shifter: a band of shifting violet-to-teal colour sweeps
// diagonally over the sprite every 1.6 seconds, and a thin glowing rim
// pulses around the sprite's outline. The rim samples stay inside the
// current frame's cell (frame of a TextureWidth x TextureHeight sheet).

in vec2 TexCoord;

uniform sampler2D Image;
uniform vec4 Color;
uniform int time;  // milliseconds
uniform int frame;
uniform int TextureWidth;   // cells across the sheet
uniform int TextureHeight;  // cells down the sheet

out vec4 FragColor;

void main()
{
    int columns = max(TextureWidth, 1);
    int rows = max(TextureHeight, 1);
    int cell = max(frame, 0);
    vec2 cellSize = vec2(1.0 / float(columns), 1.0 / float(rows));
    vec2 cellMin = vec2(float(cell % columns), float((cell / columns) % rows)) * cellSize;
    vec2 inCell = clamp((TexCoord - cellMin) / cellSize, 0.0, 1.0);

    float seconds = float(abs(time) % 3600000) / 1000.0;
    vec4 image = texture(Image, TexCoord);

    // Diagonal sweep across the cell.
    float sweep = fract(seconds / 1.6);
    float along = (inCell.x + (1.0 - inCell.y)) * 0.5;
    float band = exp(-pow((along - sweep) * 9.0, 2.0));
    vec3 shift = mix(vec3(0.62, 0.2, 1.0), vec3(0.1, 1.0, 0.85), 0.5 + 0.5 * sin(seconds * 3.0));

    // Rim: transparent pixels next to opaque ones light up.
    vec2 texel = 1.5 / vec2(textureSize(Image, 0));
    vec2 lo = cellMin + texel * 0.5;
    vec2 hi = cellMin + cellSize - texel * 0.5;
    float around = max(max(texture(Image, clamp(TexCoord + vec2(texel.x, 0.0), lo, hi)).a,
                           texture(Image, clamp(TexCoord - vec2(texel.x, 0.0), lo, hi)).a),
                       max(texture(Image, clamp(TexCoord + vec2(0.0, texel.y), lo, hi)).a,
                           texture(Image, clamp(TexCoord - vec2(0.0, texel.y), lo, hi)).a));
    float rim = max(around - image.a, 0.0) * (0.55 + 0.45 * sin(seconds * 6.0));

    vec3 body = mix(image.rgb, image.rgb * 0.4 + shift * 0.8, band * 0.8);
    vec4 lit = vec4(body, image.a);
    lit = mix(lit, vec4(shift, 1.0), rim * (1.0 - image.a));
    FragColor = lit * Color;
}
