/*
 * Paints a cartoon face turned to the left, with every measure derived from the radius r so that
 * it scales with the head. Sleepy and Hurt replace the eyes altogether and return early. The other
 * expressions share open eyes, then add lids or brows on top, and finish with a mouth chosen by a
 * second switch.
 */
#include "Faces.h"

#include <cmath>

#include "Art.h"

void PaintFace(const Pen& pen, V2 c, float r, Face face, float lookX, float lookY, float eyeScale) {
    // The eye radius, on which lids and brows are based too; eyeScale enlarges them together and
    // leaves the mouth alone.
    const float er = r * 0.26f * eyeScale;
    const V2 eyeFront{c.x - r * 0.5f, c.y - r * 0.12f};
    const V2 eyeBack{c.x + r * 0.02f, c.y - r * 0.16f};
    const V2 mouth{c.x - r * 0.42f, c.y + r * 0.5f};
    const Style line = Flat(ink::Outline);
    switch (face) {
        case Face::Sleepy:
            PaintEye(pen, eyeFront, er, 0, 0, true);
            PaintEye(pen, eyeBack, er * 0.9f, 0, 0, true);
            Paint(pen, Stroke({{mouth.x - r * 0.15f, mouth.y}, {mouth.x + r * 0.15f, mouth.y + r * 0.03f}}, r * 0.05f),
                  line);
            return;
        case Face::Hurt:
            // Both eyes become the same chevron with its point to the right.
            for (V2 e : {eyeFront, eyeBack}) {
                Paint(pen, Stroke({{e.x - er, e.y - er}, {e.x + er * 0.3f, e.y}, {e.x - er, e.y + er}}, r * 0.06f),
                      line);
            }
            Paint(pen,
                  Stroke({{mouth.x - r * 0.22f, mouth.y + r * 0.04f},
                          {mouth.x - r * 0.08f, mouth.y - r * 0.05f},
                          {mouth.x + r * 0.06f, mouth.y + r * 0.05f},
                          {mouth.x + r * 0.2f, mouth.y - r * 0.04f}},
                         r * 0.05f),
                  line);
            return;
        default:
            break;
    }
    const float wide = face == Face::Surprised ? 1.2f : 1.0f;
    PaintEye(pen, eyeBack, er * 0.92f * wide, lookX, lookY);
    PaintEye(pen, eyeFront, er * wide, lookX, lookY);
    if (face == Face::Smug) {  // heavy lids
        // The box covers the eye from its centre upwards, and the ellipse trims it to the eye's
        // outline. It must follow PaintEye to lie on top.
        for (V2 e : {eyeFront, eyeBack})
            Paint(pen, Intersect(Box({e.x, e.y - er * 0.55f}, er * 1.1f, er * 0.55f), Ellipse(e, er * 0.9f, er * 1.05f)),
                  Flat(Darker(ink::White, 0.35f)));
    }
    if (face == Face::Determined || face == Face::Shout) {  // angry brows
        // This brow falls towards the other eye and the next one rises away from it, forming a
        // frown.
        Paint(pen, Capsule({eyeFront.x - er, eyeFront.y - er * 1.5f}, {eyeFront.x + er, eyeFront.y - er * 0.9f}, r * 0.07f),
              line);
        Paint(pen, Capsule({eyeBack.x - er * 0.9f, eyeBack.y - er * 0.9f}, {eyeBack.x + er, eyeBack.y - er * 1.4f}, r * 0.07f),
              line);
    }
    switch (face) {
        case Face::Shout:
            Paint(pen, Ellipse(mouth, r * 0.22f, r * 0.18f), Filled(Hex(0x5a1430), r * 0.06f));
            PaintFlat(pen, Ellipse({mouth.x, mouth.y + r * 0.09f}, r * 0.13f, r * 0.07f), Hex(0xff6f7d));
            break;
        case Face::Surprised:
            Paint(pen, Ellipse(mouth, r * 0.1f, r * 0.14f), Filled(Hex(0x5a1430), r * 0.06f));
            break;
        case Face::Determined:
            Paint(pen, Stroke({{mouth.x - r * 0.2f, mouth.y}, {mouth.x + r * 0.16f, mouth.y - r * 0.04f}}, r * 0.055f),
                  line);
            break;
        default: {  // smile
            std::vector<V2> arc;
            for (int i = 0; i <= 8; ++i) {
                // The angle runs from 27 to 153 degrees. As y grows downwards, the middle of the
                // arc is its lowest point, 0.08 r below the mouth position, and the corners turn
                // up.
                const float a = static_cast<float>(M_PI) * (0.15f + 0.7f * i / 8.0f);
                arc.push_back({mouth.x + std::cos(a) * r * 0.24f, mouth.y - r * 0.12f + std::sin(a) * r * 0.2f});
            }
            Paint(pen, Stroke(arc, r * 0.055f), line);
            break;
        }
    }
}
