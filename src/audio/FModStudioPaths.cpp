/*
 * Holds the tables that turn a sound's number into its event path, and works out the tempo and
 * loop length of each music slot. LookUpEvents walks the path tables once to resolve them into
 * event descriptions, so a path's position in its table is its identity. MusicTempo and
 * MusicLoopBars share one tempo table, in which a fast arrangement has no entry of its own and is
 * traced back to its standard tune. CurrentBar uses the bar count to find bar lines in the playing
 * music.
 */
#include "audio/FModStudioPaths.h"

#include <cmath>

// The order carries meaning twice over: the position is the music value, and slots 10 to 15 must
// list the fast versions in the same order as slots 3 to 8. Slot 10, for example, is the fast form
// of slot 3. A fast tune out of line would be given another tune's tempo and bar count. Slots 1, 2
// and 9 have no fast version.
const char* const kMusicEventPaths[kMusicEventSlots] = {
    nullptr,
    "event:/Ambience/Amb_Main_Menu",
    "event:/Music/Standard_Speed/Music_Main_Theme",
    "event:/Music/Standard_Speed/Music_Neon_Trees_Standard",
    "event:/Music/Standard_Speed/Music_Shiftin_Sands_Standard",
    "event:/Music/Standard_Speed/Music_Octopus_Garden_Standard",
    "event:/Music/Standard_Speed/Music_Chocolato_Disco_Standard",
    "event:/Music/Standard_Speed/Music_Plastic_Beach_Standard",
    "event:/Music/Standard_Speed/Music_Neutral_Milk_Hotel_Standard",
    "event:/Music/Standard_Speed/Music_The_Maroon_Five",
    "event:/Music/Fast_Speed/Music_Neon_Trees_Speed",
    "event:/Music/Fast_Speed/Music_Shiftin_Sands_Speed",
    "event:/Music/Fast_Speed/Music_Octopus_Garden_Speed",
    "event:/Music/Fast_Speed/Music_Chocolato_Disco_Speed",
    "event:/Music/Fast_Speed/Music_Plastic_Beach_Speed",
    "event:/Music/Fast_Speed/Music_Neutral_Milk_Hotel_Speed",
};

// Slot 0 stays null so that dialogue values start at 1. Value 1 is also the dialogue that
// kMusicRests refers to when it silences the music.
const char* const kDialogEventPaths[kDialogEventSlots] = {
    nullptr,
    "event:/Voices/Cutscenes/Cutscene_01",
};

// Unlike the other two tables, slot 0 here is a real sound. The order follows the numbers alone,
// not the folders: 24 belongs with the group at 9 to 14. An entry put in the middle would shift
// the later ones onto other sounds, so a new one goes at the end, together with a larger
// kSoundEventSlots. A slot left without a path would be null and be skipped by LookUpEvents.
const char* const kSoundEventPaths[kSoundEventSlots] = {
    "event:/SFX/Generic SFX/ActionJumpStart",  // 0
    "event:/SFX/Generic SFX/ActionJumpLand",  // 1
    "event:/SFX/Generic SFX/ActionBluntHit",  // 2
    "event:/SFX/Generic SFX/ActionSlowSwing",  // 3
    "event:/SFX/Generic SFX/ActionFastSwing",  // 4
    "event:/SFX/Character Specific SFX/Samson Hearth (Lion)/Critical_Samson",  // 5
    "event:/SFX/Character Specific SFX/Samson Hearth (Lion)/GetHit_Samson",  // 6
    "event:/SFX/Character Specific SFX/Samson Hearth (Lion)/AttackScissorsCut",  // 7
    "event:/SFX/Character Specific SFX/Samson Hearth (Lion)/SamsonVictory",  // 8
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/Critical_Styx",  // 9
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/GetHit_Styx",  // 10
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/AttackDrill",  // 11
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/Attack_Dash",  // 12
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/ActionFly",  // 13
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/StyxVictory",  // 14
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Action_Chromeo_Transform",  // 15
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Action_Chromeo_GroundPound",  // 16
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Attack_Shoot_Hit",  // 17
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Attack_Shoot_Start",  // 18
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Action_Chromeo_LaserCharge",  // 19
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Action_Chromeo_ChargeShot",  // 20
    "event:/SFX/Character Specific SFX/Chromeo Desperado/ChromeoVictory",  // 21
    "event:/SFX/Character Specific SFX/Chromeo Desperado/GetHit_Chromeo",  // 22
    "event:/SFX/Character Specific SFX/Chromeo Desperado/Critical_Chromeo",  // 23
    "event:/SFX/Character Specific SFX/Styx Garfunkel (Cockroach)/AttackWhip",  // 24
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/Action_Reznor_Barrier",  // 25
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/Action_Reznor_Liquidify",  // 26
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/Action_Reznor_PuffUp",  // 27
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/Action_Reznor_Transform",  // 28
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/Action_Reznor_Web",  // 29
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/ReznorVictory",  // 30
    "event:/SFX/Character Specific SFX/Reznor Bawitdaba (Alien)/GetHit_Reznor",  // 31
    "event:/SFX/Collectable SFX/Token_Get",  // 32
    "event:/SFX/Collectable SFX/Money_Bill_Get",  // 33
    "event:/SFX/Collectable SFX/Money_Coin_Get",  // 34
    "event:/SFX/Collectable SFX/Egg_Get",  // 35
    "event:/SFX/Collectable SFX/Red_Note_Get",  // 36
    "event:/SFX/Collectable SFX/Orange_Note_Get",  // 37
    "event:/SFX/Collectable SFX/Yellow_Note_Get",  // 38
    "event:/SFX/Collectable SFX/Green_Note_Get",  // 39
    "event:/SFX/Collectable SFX/Blue_Note_Get",  // 40
    "event:/SFX/Collectable SFX/Indigo_Note_Get",  // 41
    "event:/SFX/Collectable SFX/Purple_Note_Get",  // 42
    "event:/SFX/Generic SFX/Action_Object_Metal_Break",  // 43
    "event:/SFX/Generic SFX/Action_Object_Rock_Break",  // 44
    "event:/SFX/Generic SFX/Action_Object_Wood_Break",  // 45
    "event:/SFX/Generic SFX/Action_Balloon_Pop",  // 46
    "event:/SFX/Generic SFX/Action_Balloon_Pump",  // 47
    "event:/SFX/Generic SFX/Action_Checkpoint_Get",  // 48
    "event:/SFX/Generic SFX/Action_Checkpoint_Respawn",  // 49
    "event:/SFX/Enemy Specific SFX/Stoopid/Action_Enemy_Stoopid_Attack",  // 50
    "event:/SFX/Enemy Specific SFX/Stoopid/Action_Enemy_Stoopid_Charge",  // 51
    "event:/SFX/Enemy Specific SFX/Action_Enemy_Ready",  // 52
    "event:/SFX/Enemy Specific SFX/AutoScroller_Hazards/Action_Fire_Burst",  // 53
    "event:/SFX/Enemy Specific SFX/AutoScroller_Hazards/Action_Fire_Crackling",  // 54
    "event:/SFX/Enemy Specific SFX/Foo_Fighter/Action_Foo_Fighter_Capture",  // 55
    "event:/SFX/Enemy Specific SFX/Foo_Fighter/Action_Foo_Fighter_CaptureAttack",  // 56
    "event:/SFX/Enemy Specific SFX/Foo_Fighter/Action_Foo_Fighter_Float",  // 57
    "event:/SFX/Enemy Specific SFX/Foo_Fighter/Action_Foo_Fighter_Hit",  // 58
    "event:/SFX/Enemy Specific SFX/I_Heart_Sharks/Action_Enemy_Sharkbullet_Explode",  // 59
    "event:/SFX/Enemy Specific SFX/I_Heart_Sharks/Action_Enemy_Sharkbullet_Launch",  // 60
    "event:/SFX/Enemy Specific SFX/Psycho_Killer/Action_ScytheDude_Attack",  // 61
    "event:/SFX/Enemy Specific SFX/Psycho_Killer/Action_ScytheDude_Jump",  // 62
    "event:/SFX/Enemy Specific SFX/Psycho_Killer/Action_ScytheDude_StartUp",  // 63
    "event:/SFX/Enemy Specific SFX/Sleepy_Head/Action_SleepyHead_BiteAttack",  // 64
    "event:/SFX/Enemy Specific SFX/Sleepy_Head/Action_SleepyHead_SpitAttack",  // 65
    "event:/SFX/Enemy Specific SFX/Sleepy_Head/Action_SleepyHead_SpitCharge",  // 66
    "event:/SFX/Enemy Specific SFX/Sleepy_Head/Action_SleepyHead_Squish",  // 67
    "event:/SFX/Generic SFX/Action_Cursor_Move",  // 68
    "event:/SFX/Generic SFX/Action_Cursor_Select",  // 69
    "event:/SFX/Transition Menu SFX/Action_MainMenu_ItemsFalling",  // 70
    "event:/SFX/Transition Menu SFX/Action_MainMenu_LogoBounce",  // 71
    "event:/SFX/Transition Menu SFX/Action_MainMenu_LogoGrow",  // 72
    "event:/SFX/Transition Menu SFX/Action_MainMenu_StageHitsGround",  // 73
    "event:/SFX/Transition Menu SFX/Action_MainMenu_Samson_Jump",  // 74
    "event:/SFX/Transition Menu SFX/Action_MainMenu_StageFall",  // 75
    "event:/SFX/Transition Menu SFX/Action_MainMenu_Hum",  // 76
    "event:/SFX/Generic SFX/Action_menu_Invalid",  // 77
    "event:/SFX/Generic SFX/Action_Stage_Clear",  // 78
    "event:/SFX/Transition Menu SFX/Action_Orchestral_Hit",  // 79
};

namespace {

// Standard-speed tempo of each world's tune (beats per minute).
constexpr double kStandardTempo[10] = {0, 70, 120, 110, 100, 96, 124, 108, 92, 150};
// A tune runs at least this long before it repeats, at its fast speed too.
constexpr double kMinimumLoopSeconds = 90.0;

// Slots 10 to 15 map to 3 to 8, and lower ones stay as they are. The result indexes a table of ten
// entries, so callers check the range of the slot first.
int StandardSlot(int slot) { return slot >= 10 ? slot - 7 : slot; }

}  // namespace

// Slot 3 gives 110 beats per minute, and its fast form in slot 10 gives 110 * 1.3 = 143. A slot
// out of range gives 0, which callers must not divide by.
double MusicTempo(int slot) {
    if (slot <= 0 || slot >= kMusicEventSlots) return 0;
    return kStandardTempo[StandardSlot(slot)] * (slot >= 10 ? kFastMusicTempo : 1.0);
}

// The length is worked out at the tune's fastest tempo, so a standard tune and its fast form get
// the same count. Slots 3 and 10 both give 56 bars.
int MusicLoopBars(int slot) {
    // A slot without a tune still gets a positive count, so arithmetic with it needs no special
    // case.
    if (slot <= 0 || slot >= kMusicEventSlots) return 16;
    const int standard = StandardSlot(slot);
    // These are the standard slots that 10 to 15 map back to, so the range must change together
    // with StandardSlot.
    const bool hasFast = standard >= 3 && standard <= 8;
    const double fastest = kStandardTempo[standard] * (hasFast ? kFastMusicTempo : 1.0);
    // Seconds times beats per minute over 60 gives beats, and four beats make a bar: 90 s at 143
    // is 214.5 beats, or 53.625 bars.
    const double bars = kMinimumLoopSeconds * fastest / 60.0 / 4.0;
    // Rounded up to whole groups of eight bars, so 53.625 becomes 56 and the tune lasts about 94 s
    // at 143 beats per minute. Rounding down to 48 would fall below the minimum.
    return static_cast<int>(std::ceil(bars / 8.0)) * 8;
}
