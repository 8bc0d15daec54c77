/*
 * Times each frame in platform ticks: StartFrameClock marks its start, and PaceFrame sleeps out
 * the rest, reports play time and sets FrameDelta. Suspend and resume cut a span out of the
 * measured time.
 */
#include "base/FrameClock.h"

#include "base/Platform.h"

namespace {

constexpr std::uint32_t MinimumFrameMs = 16;
constexpr float MinimumFrameDelta = 0.008f;

void NoPlayTime(float) {}

}  // namespace

Settings GameSettings;
FrameClock GameFrameClock;
float FrameDelta = 1.0f / 60.0f;
FrameClockCallTable& FrameClockCalls() {
    static FrameClockCallTable table = {NoPlayTime};
    return table;
}

void SuspendFrameClock() {
    FrameClock& clock = GameFrameClock;
    if (clock.frozen || !clock.pacing) return;
    clock.frozen = true;
    // Keeps the time used so far: started at 1000 and suspended at 1005 gives 5. Resuming at 3000
    // sets start to 2995, so counting goes on from 5.
    clock.frozenElapsed = PlatformCalls().ticks() - clock.start;
}

void ResumeFrameClock() {
    FrameClock& clock = GameFrameClock;
    if (!clock.frozen) return;
    clock.frozen = false;
    clock.start = PlatformCalls().ticks() - clock.frozenElapsed;
    clock.frozenElapsed = 0;
}

void StartFrameClock() {
    GameFrameClock.pacing = true;
    GameFrameClock.frozen = false;
    GameFrameClock.start = PlatformCalls().ticks();
}

std::uint32_t FrameElapsedMs() {
    const FrameClock& clock = GameFrameClock;
    if (!clock.pacing) return 0;
    if (clock.frozen) return clock.frozenElapsed;
    return PlatformCalls().ticks() - clock.start;
}

void PaceFrame() {
    if (GameFrameClock.fixedDelta > 0.0f) {
        FrameClockCalls().addPlayTime(GameFrameClock.fixedDelta);
        FrameDelta = GameFrameClock.fixedDelta;
        return;
    }
    std::uint32_t elapsed = FrameElapsedMs();
    if (elapsed < MinimumFrameMs) {
        PlatformCalls().delay(MinimumFrameMs - elapsed);
        elapsed = MinimumFrameMs;
    }
    FrameClockCalls().addPlayTime(static_cast<float>(elapsed) / 1000.0f);
    // Measured again because the sleep may overrun; play time has already been given the value
    // from before it.
    const float measured = static_cast<float>(FrameElapsedMs()) / 1000.0f;
    FrameDelta = measured < MinimumFrameDelta ? MinimumFrameDelta : measured;
}

