#pragma once
// Calls the main loop makes into subsystems that register themselves at
// start-up. Each slot defaults to doing nothing, so the loop also runs in
// tests without those subsystems.
// Uses: base, objects, core.

struct SystemCallTable {
    void (*startSound)();
    void (*updateSound)();
    void (*releaseSound)();
    void (*createRenderer)();
    void (*loadShadersAndTextures)();
    void (*viewResized)(int viewWidth, int viewHeight, float aspectRatio);
    void (*releaseRenderer)();
    void (*rebuildQuadtree)();
    void (*deferredObjectWork)();
    void (*releaseObjects)();
    void (*resetPlayers)();
    void (*focusLost)();
    void (*focusGained)();
    void (*writeSaveSlot)();
    void (*networkBeforeFrame)();  // after the event pump: what the network brought
    void (*networkAfterFrame)();   // after the game-state step: what goes out
    void (*stopNetwork)();         // shutdown: goodbye to the other side
};

SystemCallTable& SystemCalls();
void ResetSystemHooks();
