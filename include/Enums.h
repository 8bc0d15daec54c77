#pragma once
// Every enumeration of the game, each declared with ENUM_MACRO so that level
// files, saves and menus can name its values by their spelling.

#include "ENUM_MACRO.h"

ENUM_MACRO(GameState, SplashScreen, MainMenu, LevelSelect, Game, Cutscene, Credits, LevelEnd, Quit, Restart, Last)

ENUM_MACRO(InputActions, Run1, Run2, Jump1, Jump2, Left1, Right1, Up1, Down1, Left2, Right2, Up2, Down2, Pause1,
           Pause2, Kill_Self, FullScreen_Toggle, Action, Dodge, Selection1, Back1, DEBUG_EDITOR_Open_Editor,
           DEBUG_EDITOR_Save, DEBUG_EDITOR_Load, DEBUG_EDITOR_Start_Command, DEBUG_EDITOR_Copy, DEBUG_EDITOR_Delete,
           Last)

ENUM_MACRO(XBoxButtons, DPAD_Up, DPAD_Down, DPAD_Left, DPAD_Right, Start, Select, L3, R3, LB, RB, A, B, X, Y,
           XBOX_BUTTON, LJoyStickUp, LJoyStickDown, LJoyStickLeft, LJoyStickRight, LT, RT, RJoyStickUp,
           RJoyStickDown, RJoyStickLeft, RJoyStickRight, Last)
