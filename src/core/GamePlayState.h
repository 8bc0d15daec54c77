#pragma once
// What the Game state does around the level being played: per-level statistics, players joining, the off-screen warning, the
// music speeding up in the desert chase, and forgetting the checkpoint.
// Uses: base, objects, physics, render, audio, persistence, players, levels, core.

// Clears the players' statistics and loads LevelToLoad; false when the
// opening cutscene is asked for first (on a slot's first visit to the
// first level), with nothing loaded.
bool GamePlayInit();
void GamePlayUpdate();
void GamePlayShutdown();

// In "Beat The Heat", once the path that carries the main camera passes
// 140 s, the desert tune on the music channel switches to its fast version.
void SpeedUpChaseMusic();

// Respawns the players; a level on a camera rail first restarts at its
// active checkpoint.
void GameRespawnPlayers();
