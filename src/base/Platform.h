#pragma once
// The few platform calls the main loop depends on, behind a table so tests can
// drive frames with a fake clock and a scripted event queue. The game uses
// SDL_GetTicks, SDL_Delay and SDL_PollEvent.
// Uses: base; SDL.

#include <SDL.h>

#include <cstdint>

struct PlatformCallTable {
    std::uint32_t (*ticks)();
    void (*delay)(std::uint32_t milliseconds);
    int (*pollEvent)(SDL_Event* event);
};

PlatformCallTable& PlatformCalls();
void UseSdlPlatform();

// Keeps freed heap memory in the process instead of returning it to the
// kernel. The software GL driver allocates and frees megabytes of command
// memory every frame; returning it each time made every frame fault the
// same pages in again.
void KeepFreedHeapMemory();

// The game reads its content (levels/, shaders/, art/, sound/) relative to
// the working folder. When that folder has none but the binary's own folder
// has, changes to the binary's folder. False when neither has content.
bool FindGameContent();
