// The level select's heaviest moments: opening the save-slot screen with
// three full slots on disk, and a change of world on the map, whose worst
// frame includes loading the next world's level. Runs the game-state
// manager without a window (objects are made without GL buffers).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "ScreenDriver.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "frontend/LevelSelect.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"

namespace {

using Clock = std::chrono::steady_clock;

void WriteFullSlots() {
    for (int n = 1; n <= 3; ++n) {
        auto* slot = new SaveSlot;
        NewSaveSlot(*slot, n);
        slot->playTime = 987654.0f;
        for (bool& open : slot->worldOpen) open = true;
        for (bool& flag : slot->flags) flag = true;
        CurrentSaveSlot = slot;
        WriteAndReleaseSaveSlot();
    }
}

void StartManager() {
    ReleaseAllObjects();
    ResetGameStateCalls();
    InstallLevelCalls();
    SetStateHandlers(GameState::LevelSelect, LevelSelectHandlers());
    LevelSelectResumeRequest = LevelSelectResume{};
    StartGameStateManager();
}

bool UntilSelectState(ScreenDriver& driver, LevelSelectState state) {
    return driver.FramesUntil([state] {
        const LevelSelectView view = CurrentLevelSelectView();
        return view.running && view.state == state;
    });
}

// The state start: reading three slots, loading "SaveSelect", the labels.
void BM_OpenSaveSlotScreen(benchmark::State& state) {
    ScreenDriver driver;
    WriteFullSlots();
    StartManager();
    for (auto _ : state) {
        LevelSelectInit();
        driver.Frame();  // the slot screen's enter: slots read, labels made
        state.PauseTiming();
        LevelSelectShutdown();
        ReleaseAllObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSaveSlotScreen)->Unit(benchmark::kMillisecond);

// From one world's map to the next and back: every frame of the change
// timed; reports the worst one (the frame that loads the level) and the mean.
void BM_WorldChangeWorstFrame(benchmark::State& state) {
    ScreenDriver driver;
    WriteFullSlots();
    StartManager();
    RequestGameState(GameState::LevelSelect, 0.0f);
    UntilSelectState(driver, LevelSelectState::SaveSelect);
    driver.Press(InputActions::Jump1);  // slot 1: all worlds open, starts on the last
    UntilSelectState(driver, LevelSelectState::LevelSelect);
    double worst = 0.0;
    double total = 0.0;
    long frames = 0;
    for (auto _ : state) {
        // Down leaves the list for the next-world arrow where there is a
        // next world, else for back, and Left from back reaches the
        // previous-world arrow: the map alternates between the last two worlds.
        driver.Press(InputActions::Down1);
        if (CurrentLevelSelectView().selection == kSelectMapBack) driver.Press(InputActions::Left1);
        driver.Press(InputActions::Jump1);
        do {
            const auto start = Clock::now();
            driver.Frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        } while (CurrentLevelSelectView().state != LevelSelectState::LevelSelect && frames < 100000);
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0.0;
    LevelSelectShutdown();
    ReleaseAllObjects();
}
BENCHMARK(BM_WorldChangeWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
