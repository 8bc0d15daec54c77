#pragma once
// The playable characters as whole figures, for the sprites and for the
// screens that show them (character select, portraits, tokens).

#include "Canvas.h"
#include "Figure.h"

void DrawSamsonFigure(const Pen& pen, const Rig& rig);
void DrawStyxFigure(const Pen& pen, const Rig& rig, int wingFrame = -1);
void DrawChromeoFigure(const Pen& pen, const Rig& rig, bool gun = true);
struct RobotColors {
    Color metal, metalDark, visor, hat, scarf;
};
void DrawRobotFigure(const Pen& pen, const Rig& rig, bool gun, const RobotColors& colors);
void DrawReznorFigure(const Pen& pen, const Rig& rig, float wobble = 0);

// Horizontal motion streaks starting at `at` and running right.
void SpeedLines(const Pen& pen, V2 at, float length, int count, Color c);
// One of six frames of a charged energy shot.
void DrawEnergyBullet(const Pen& pen, int frame, Color from, Color to);
