#pragma once
// Cartoon faces looking left: two eyes, brows and a mouth by expression.

#include "Canvas.h"
#include "Figure.h"

void PaintFace(const Pen& pen, V2 center, float radius, Face face, float lookX, float lookY, float eyeScale = 1.0f);
