#pragma once
// What the Game state does around the level being played, beyond loading
// it: per-level statistics, players joining, the off-screen warning, the
// music speeding up in the desert chase, and forgetting the checkpoint.
// Uses: base, objects, physics, render, audio, persistence, players, levels, core.

void GamePlayInit();
void GamePlayUpdate();
void GamePlayShutdown();

// In "Beat The Heat", once the path that carries the main camera passes
// 140 s, the desert tune on the music channel switches to its fast version.
void SpeedUpChaseMusic();

// Respawns the players; a level on a camera rail first restarts at its
// active checkpoint.
void GameRespawnPlayers();
