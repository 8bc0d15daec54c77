/*
 * Keeps one shared, replaceable table of clock, delay and event calls, which starts with SDL's
 * functions and can be put back to them.
 */
#include "Platform.h"

static std::uint32_t SdlTicks() { return SDL_GetTicks(); }
static void SdlDelay(std::uint32_t ms) { SDL_Delay(ms); }
static int SdlPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

PlatformCalls& Platform() {
    static PlatformCalls calls{SdlTicks, SdlDelay, SdlPollEvent};
    return calls;
}

void UseSdlPlatform() { Platform() = PlatformCalls{SdlTicks, SdlDelay, SdlPollEvent}; }
