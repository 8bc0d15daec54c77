/*
 * Declares the program-wide settings and frame step; the initializers give each setting its value
 * until other code assigns one.
 */
#pragma once
#include <cstdint>
struct Settings {
    double windowWidth = 0;
    double windowHeight = 0;
    float aspectRatio = 4.0f / 3.0f;
    bool fullscreen = true;
    bool vsync = true;
    int multisampleCount = 0;
    float brightness = 1.0f;
    int soundVolume = 60;
    int musicVolume = 40;
    bool cheats = false;
};
extern Settings GameSettings;
extern float FrameDelta;
bool InitializeSystem();
bool UpdateSystem();
void ShutdownSystem();
