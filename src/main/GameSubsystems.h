#pragma once
// The one place that connects the subsystems: it fills every hook table
// (main loop, game-state manager, object model, level loader, physics,
// cameras, keyframes, drawing) with the functions of the modules above the
// table's owner. Uses: every layer.
//
// The groups are separate calls so that a test can wire just the part it
// exercises; InstallGameSubsystems wires them all, before start-up.

void InstallGameSubsystems();

// The rules every object obeys, wired before any test runs as well: the
// component kinds, the characters, the players' hit latch and dodge.
void InstallGameRules();
void InstallCharacters();           // the character table's rows

void InstallSoundCalls();           // sound system start, update and release; particle sounds; level music
void InstallRendererCalls();        // renderer life cycle, frame pass, object-model renderer and camera entries
void InstallObjectHooks();          // object-model renderer and camera entries alone
void InstallCameraObjectHooks();    // object-model view corners alone
void InstallFrontDrawCalls();       // emitters and overlays drawn in front of their object
void InstallCollisionHooks();       // rectangle overlap, quadtree clearing
void InstallLevelCalls();           // level loads, completion, play time and the slot written at shutdown
void InstallPlayerCalls();          // respawn, slots, physics contacts and cameras that follow players
void InstallKeyframeSoundCalls();   // dialogue that keyframed paths wait on
void InstallLevelObjectCalls();     // pick-ups, checkpoints, balloon, environment effects, pause menu, banner
void InstallScreens();              // every game state's handlers and the screens' release listeners
void InstallEnemyBehaviours();      // enemy and bullet behaviours, spawners' live copies, the Desperado's landing, Chromeo's gun
void InstallNetworkCalls();         // network play in the main loop and the receiver's RemotePlay state
