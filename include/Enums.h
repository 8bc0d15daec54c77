/*
 * Declares the enumerations that the rest of the code uses as table indexes, switch cases and
 * spelled names in saved text. Each list is one ENUM_MACRO call with the type name first, its
 * values after it and Last at the end, so code can size a table by Last, as the AI component does
 * with AI_ID. Position and spelling both matter: inserting or moving a value shifts the numbers of
 * those after it, and tables written in enum order must follow, while renaming one stops text that
 * holds the old spelling from matching. Names such as None, Default and Last recur, so values are
 * written with their type, as in AI_ID::None.
 */
#pragma once
// Every enumeration of the game, each declared with ENUM_MACRO so that level
// files, saves and menus can name its values by their spelling.

#include "ENUM_MACRO.h"

// X11 (pulled in by SDL_syswm.h) defines None as a macro; several enumerations
// have an enumerator spelled None, so the macro must not be in effect here.
#ifdef None
#undef None
#endif

// Values count up from 0 in the order written: SplashScreen is 0, Game is 3, RemotePlay is 9, and
// Last is 10, which equals the number of real states. A new state belongs before Last, otherwise a
// table sized by Last has no slot for it. The same holds for the lists below, some of which also
// carry dividing entries in the middle, such as Shader_Effect_Start and Shader_Effect_End in
// ComponentType, so there the side of the divider on which a new value lands matters to code that
// compares positions.
ENUM_MACRO(GameState, SplashScreen, MainMenu, LevelSelect, Game, Cutscene, Credits, LevelEnd, Quit, Restart,
           RemotePlay, Last)

ENUM_MACRO(InputActions, Run1, Run2, Jump1, Jump2, Left1, Right1, Up1, Down1, Left2, Right2, Up2, Down2, Pause1,
           Pause2, Kill_Self, FullScreen_Toggle, Action, Dodge, Selection1, Back1, DEBUG_EDITOR_Open_Editor,
           DEBUG_EDITOR_Save, DEBUG_EDITOR_Load, DEBUG_EDITOR_Start_Command, DEBUG_EDITOR_Copy, DEBUG_EDITOR_Delete,
           Last)

ENUM_MACRO(XBoxButtons, DPAD_Up, DPAD_Down, DPAD_Left, DPAD_Right, Start, Select, L3, R3, LB, RB, A, B, X, Y,
           XBOX_BUTTON, LJoyStickUp, LJoyStickDown, LJoyStickLeft, LJoyStickRight, LT, RT, RJoyStickUp,
           RJoyStickDown, RJoyStickLeft, RJoyStickRight, Last)

// Objects, components, collision and drawing

ENUM_MACRO(Layer, OutsideOfFrameBufferObjectFirst, OutsideOfFrameBufferObject1, OutsideOfFrameBufferObject2,
           OutsideOfFrameBufferObject3, OutsideOfFrameBufferObject4, OutsideOfFrameBufferObjectLast, None, DebugHud,
           Hud1, Hud2, Hud3, Hud4, Hud5, HudLast, Foreground1, Foreground2, Foreground3, DebugButtons,
           PreNormalLayer1, PreNormalLayer2, PreNormalLayer3, PreNormalLayer4, NormalLayerFront, NormalLayerFront2,
           NormalLayerFront3, NormalLayerFront4, NormalLayerFront5, NormalLayerFront6, Players, Enemy, BehindEnemy1,
           BehindEnemy2, BehindEnemy3, BehindEnemy4, BehindEnemy5, NormalLayerBack, NormalLayerBack2,
           NormalLayerBack3, NormalLayerBack4, NormalLayerBack5, NormalLayerBack6, Background1, Background2,
           Background3, Last)

ENUM_MACRO(ComponentType, None, Player, AI, KeyframedHost, KeyframedMovement, Force, CollisionTracker, Physics,
           CollisionBox, Breakable, Collectables, Spawner, ParticleEmitter, FramesChanger, ColorChanger, Sound,
           Shader_Effect_Start, TextureWrapEffect, StaticEffect, TextureWaveHorizontalEffect, ColorTripEffect,
           RadarDishEffect, FullColorTripEffect, BasicBackDropShadowEffect, BlurredBackDropShadowEffect,
           GaussianBlurEffect, ReznorShaderEffect, Shader_Effect_End, OverlayTexture, ComponentsWithUpdatesEnd,
           ArchType, Material, Health, InstantKill, EnvironmentEffect, SleepyHead, Stoopid, IHeartShark, Desperado,
           FooFighter, PsychoKiller, SleepyHeadBullet, Projectile, Friendly_Bullet, CheckPoint, PumpButton,
           PumpBalloon, Samson, Styx, Chromeo, Reznor, WorldmapPlayer, Sign, Last)

// What a teaching sign explains.
ENUM_MACRO(SignLesson, Run, Jump, WallClimb, Attack, GroundPound, Last)

ENUM_MACRO(CollisionType, Rectangle, ObjectCollisionEnd, Oval, Point, Last)

ENUM_MACRO(CollisionLayer, Not_Specified, Only_Collide_With_Not_Specified, Hud1, Foreground, Background,
           Collectables, PrimeTime, Environment, Last)

ENUM_MACRO(Texture, ProfilePic, BoundingBoxRectangle, DebugProfilePic, DebugBalloon, DebugString, DebugGround,
           DebugHUD, DebugMouseDragBox, DebugSelectedInMapEditor, DebugFont, DebugSmoke, DebugKeyframe,
           DebugKeyframeCurrentTime, DebugKeyFrameEditorNotIncluded, DebugKeyframeTimeline, DebugCamera,
           DebugFinishLine, VeskaryLogo, MarrowbyLogo, QuillfenLogo, HUD_cursor_letsrock, HUD_cursor_pointing,
           HUD_demovictory, HUD_letsrock, HUD_mainmenu_start, HUD_letsrock_blank, HUD_mainmenu_play,
           HUD_mainmenu_quit, HUD_mainmenu_no, HUD_mainmenu_yes, HUD_mainmenu_areyousure, HUD_mainmenu_howtoplay,
           HUD_mainmenu_rockandroll, HUD_mainmenu_back, HUD_mainmenu_cheats, HUD_mainmenu_choose_character,
           HUD_mainmenu_choose_level, HUD_mainmenu_cutscenes, HUD_mainmenu_fullscreen, HUD_mainmenu_game_settings,
           HUD_mainmenu_music, HUD_mainmenu_music_player, HUD_mainmenu_on, HUD_mainmenu_off, HUD_mainmenu_options,
           HUD_mainmenu_resolution, HUD_mainmenu_savei, HUD_mainmenu_saveii, HUD_mainmenu_saveiii,
           HUD_mainmenu_select_save, HUD_mainmenu_sound, HUD_mainmenu_subtitles, HUD_mainmenu_system_settings,
           HUD_mainmenu_vsync, HUD_mainmenu_brightness, HUD_mainmenu_credits, HUD_disclaimer, savefile_1,
           savefile_2, savefile_3, HUD_status_completed, HUD_status_incomplete, HUD_status_perfect,
           HUD_status_perfect_100, HUD_status_locked, HUD_mainmenu_previousworld, HUD_mainmenu_nextworld,
           progressbox_1, progressbox_2, progressbox_3, worldname_bohemianrhapsody, worldname_chocolatedisco,
           worldname_icicletusk, worldname_intergalaticplanetary, worldname_neontrees, worldname_neutralmilkhotel,
           worldname_octopusgarden, worldname_plasticbeach, worldname_slicin_sand, characterselect_chromeo,
           characterselect_curtains, characterselect_curtains_openingl, characterselect_curtains_openingl_repeating,
           characterselect_reznor, characterselect_samson, characterselect_styx,
           characterselect_selectyourcharacter, characterselect_readytorock, characterselect_pressanybutton,
           cutscene_animal1, cutscene_animal2, cutscene_animal3, cutscene_bag, cutscene_bag_open, cutscene_book1,
           cutscene_book1_open1, cutscene_book1_open2, cutscene_book1_open3, cutscene_book1_open4,
           cutscene_book1_open1_Original, cutscene_book1_open2_Original, cutscene_book1_open3_Original,
           cutscene_book1_open4_Original, cutscene_clothes, cutscene_muscleman, chromeo_stick, zoduza_stick,
           leslie_laugh_stick, leslie_stick, leslie_surprised_stick, leslie_suspect_stick, ozzy_scream_stick,
           ozzy_stick, ozzy_talk_stick, reznor_stick, samson_embarassed_stick, samson_happy_stick,
           samson_scared_stick, samson_sleeping_stick, sleepyhead_stick, stoopid_stick, styx_stick, suzie_stick,
           suzie_trashtalk_stick, HUD_controller_recommended, HUD_tutorial_controller_paper,
           HUD_tutorial_keyboard_paper, HUD_tutorial_multiplayer_paper, Awesometer, AwesometerLiquid, SamsonArrow,
           StyxArrow, ChromeoArrow, NoteCounter, HUD_Pause1, HUD_Pause2, HUD_Pause3, HUD_Pause4,
           HUD_PauseButton_Resume, HUD_PauseButton_Pause, HUD_PauseButton_Quit, HUD_PauseButton_Restart,
           HUD_PauseButton_MainMenu, HUD_PauseButton_Respawn, HUD_PauseButton_HowToPlay,
           HUD_PauseButton_Resume_NoWord, HUD_PauseButton_Pause_NoWord, HUD_PauseButton_Quit_NoWord,
           HUD_PauseButton_Restart_NoWord, HUD_PauseButton_MainMenu_NoWord, HUD_PauseButton_Respawn_NoWord,
           HUD_PauseButton_HowToPlay_NoWord, HUD_cutscene_skipping, HUD_level_end_pillar, HUD_rocks,
           HUD_character_chromeo_desperado, HUD_character_reznor_bawitdaba, HUD_character_samson_hearth,
           HUD_character_styx_garfunkel, HUD_character_leslie_elssasser, SamsonStill, SamsonWalk, SamsonJump,
           SamsonCrouch, SamsonGroundPound, SamsonLookingUp, SamsonPunch, SamsonPunch2, SamsonPunch3,
           SamsonUppercut, SamsonTackle, SamsonDiveKick, SamsonDodge, SamsonWallJump, SamsonWallClimb, SamsonDamage,
           SamsonRide, SamsonFinisher, SamsonPunchProjectile, StyxStill, StyxWalk, StyxJump, StyxFlutter,
           StyxCrouch, StyxGroundPound, StyxDodge, StyxLookingUp, StyxTackle, StyxKick, StyxWallJump,
           StyxCeilingGrab, StyxDamage, StyxRide, ChromeoStill, ChromeoWalk, ChromeoJump, ChromeoStillShoot,
           ChromeoWalkShoot, ChromeoJumpShoot, ChromeoDodge, ChromeoLookingUp, ChromeoShootingUp, ChromeoCrouch,
           ChromeoGroundPound, ChromeoGroundStart, ChromeoGroundPoundSolved1, ChromeoGroundPoundSolved2,
           ChromeoGroundPoundSolved3, ChromeoDamage, ChromeoWindUp, ChromeoRide, ChromeoBullet, ReznorStill,
           ReznorWalk, ReznorDodge, ReznorRide, ReznorAnvil, ReznorBarrier, ReznorBalloon, ReznorDamage,
           ReznorCrouch, ReznorAttack1, ReznorAttack2, ReznorAttack6, ReznorSpin, ReznorJumpDown, ReznorJumpUp,
           ReznorLookingUp, ReznorWhip, ReznorGroundBeam, ReznorPaper, ReznorRock, ReznorScissor,
           LevelElement_Stick, LevelElement_Warning, LevelElement_OneUp, Particle_Confetti1, Particle_Confetti2,
           LevelElement_Pink_Confetti, LevelElement_Green_Confetti, Graffiti1, Graffiti2, Graffiti3, Graffiti4,
           Graffiti5, Graffiti6, Graffiti7, Graffiti8, Graffiti9, Graffiti10, Graffiti11, Graffiti12, Graffiti13,
           Graffiti14, Graffiti15, Graffiti16, Graffiti17, Graffiti18, Graffiti19, Graffiti20,
           LevelElement_PrimeTime_Empty, LevelElement_PrimeTime1, LevelElement_PrimeTime2, LevelElement_PrimeTime3,
           LevelElement_PrimeTime4, LevelElement_PrimeTime5, LevelElement_PrimeTime6, LevelElement_Flag,
           LevelElement_Balloon, LevelElement_Pump_block, LevelElement_Pump_button, LevelElement_Block_ob,
           LevelElement_Block_la, LevelElement_Block_di, LevelElement_Block_da, LevelElement_MetalBlock_ob,
           LevelElement_MetalBlock_la, LevelElement_MetalBlock_di, LevelElement_MetalBlock_da,
           LevelElement_MetalBlock_Damage_Low, LevelElement_MetalBlock_Damage_High,
           LevelElement_EnemyBlock_SleepyHead, LevelElement_EnemyBlock_Stoopid,
           LevelElement_EnemyBlock_IHeartSharks, LevelElement_PresentBlock_1, LevelElement_PresentBlock_2,
           LevelElement_PresentBlock_3, Platform_Blue, Platform_Blue_Right, Platform_Blue_Left, Platform_Green,
           Platform_Green_Right, Platform_Green_Left, Platform_Yellow, Platform_Yellow_Right, Platform_Yellow_Left,
           Platform_Red, Platform_Red_Right, Platform_Red_Left, Platform_Pink, Platform_Pink_Right,
           Platform_Pink_Left, Platform_Bridge, NeonTrees_Background1, NeonTrees_Cloud1, NeonTrees_Cloud2,
           NeonTrees_Cloud3, NeonTrees_CloudGround1, NeonTrees_Bush, NeonTrees_Corner, NeonTrees_Diagonal,
           NeonTrees_DiagonalFilling, NeonTrees_Top, NeonTrees_Side, NeonTrees_Filling, NeonTrees_FlowerPink,
           NeonTrees_FlowerYellow, NeonTrees_FlowerPoppy, NeonTrees_Graffitti1, NeonTrees_Graffitti2,
           NeonTrees_Graffitti3, NeonTrees_LeavesBlue, NeonTrees_LeavesOrange, NeonTrees_LeavesPink,
           NeonTrees_LeavesGreen, NeonTrees_Petal, NeonTrees_Trunk, NeonTrees_Sun, SlicinSand_Background1,
           SlicinSand_Sand, SlicinSand_Sand_Corner, SlicinSand_Sand_Filling, SlicinSand_S_Block, SlicinSand_N_Block,
           SlicinSand_PalmTree, SlicinSand_Cactus, SlicinSand_Pillar, SlicinSand_Light, SlicinSand_Leaves,
           SlicinSand_BushGreen, SlicinSand_BushYellow, SlicinSand_Grass1, SlicinSand_Grass2, SlicinSand_Grass3,
           SlicinSand_Stone1, SlicinSand_Fire, OctopusGarden_Background1, OctopusGarden_Background2,
           OctopusGarden_Gravel1, OctopusGarden_Gravel1_Fill, OctopusGarden_Gravel2, OctopusGarden_Gravel2_Fill,
           OctopusGarden_Gravel3, OctopusGarden_Gravel3_Fill, OctopusGarden_Gravel4, OctopusGarden_Gravel4_Fill,
           OctopusGarden_Algae, OctopusGarden_Bubble, OctopusGarden_Lights, OctopusGarden_Coral1,
           OctopusGarden_Coral2, PlasticBeach_Background1, PlasticBeach_Background2, PlasticBeach_Background3,
           PlasticBeach_Background4, PlasticBeach_Background5, PlasticBeach_Background6, PlasticBeach_Cloud1,
           PlasticBeach_Cloud2, PlasticBeach_Rainbow, Neutral_Milk_Hotel_Background1,
           Neutral_Milk_Hotel_Background2, Neutral_Milk_Hotel_Background3, Neutral_Milk_Hotel_Background4,
           Neutral_Milk_Hotel_Background5, Neutral_Milk_Hotel_Background6, Neutral_Milk_Hotel_Candle,
           Neutral_Milk_Hotel_Chain, Neutral_Milk_Hotel_Floor, Neutral_Milk_Hotel_Floor_Corner1,
           Neutral_Milk_Hotel_Floor_Corner2, Neutral_Milk_Hotel_Side, Neutral_Milk_Hotel_Tile,
           Neutral_Milk_Hotel_Lamp, Neutral_Milk_Hotel_Light, Neutral_Milk_Hotel_Pillar, Neutral_Milk_Hotel_Window,
           IcicleTusk_Background1, IcicleTusk_Bush, IcicleTusk_Corner, IcicleTusk_Diagonal,
           IcicleTusk_DiagonalFilling, IcicleTusk_Top, IcicleTusk_Side, IcicleTusk_Filling, IcicleTusk_Ice,
           IcicleTusk_Ice_Filling, IcicleTusk_SnowFlake1, IcicleTusk_SnowFlake2, IcicleTusk_Trunk,
           IcicleTusk_Leaves, ChocolateDisco_Floor, ChocolateDisco_Background, ChocolateDisco_Pillar,
           Intergalactic_Planetary_Background1, Intergalactic_Planetary_Background2,
           Intergalactic_Planetary_Filling, Intergalactic_Planetary_Floor1, Intergalactic_Planetary_Floor2,
           Intergalactic_Planetary_Side1, Intergalactic_Planetary_Side2, Intergalactic_Planetary_Side3,
           Intergalactic_Planetary_Side4, Bohemian_Rapsody_Background1, Bohemian_Rapsody_Bush1,
           Bohemian_Rapsody_Bush2, Bohemian_Rapsody_Bushsmall, Bohemian_Rapsody_Grass, Bohemian_Rapsody_Mountains,
           Bohemian_Rapsody_Star, Collectable_Note1_Red, Collectable_Note2_Orange, Collectable_Note3_Yellow,
           Collectable_Note4_Green, Collectable_Note5_Blue, Collectable_Note6_Indigo, Collectable_Note7_Purple,
           Collectable_Bacon, Collectable_Faberge1, Collectable_Faberge2, Collectable_Faberge3, Collectable_Cent_1,
           Collectable_Cent_25, Collectable_Cent_50, Collectable_Punks_1, Collectable_Punks_5, Collectable_Punks_20,
           Collectable_Punks_50, Collectable_Punks_100, Collectables_Token_Samson, Collectables_Token_Styx,
           Collectables_Token_Chromeo, Collectables_Token_Reznor, SleepyHeadWalk, SleepyHeadDamage,
           SleepyHeadSquashed, SleepyHeadBite, SleepyHeadBiteFinish, SleepyHeadShoot, SleepyHeadBullet,
           StoopidStill1, StoopidStill2, StoopidWalk, StoopidDamage, StoopidSquashed, StoopidDefeated,
           StoopidAttack_Jump, StoopidAttack_Spin, IHeartSharksMovement, FooFighterMovement, FooFighterDamage,
           DesperadoStill, DesperadoWalk, DesperadoJump, DesperadoStillShoot, DesperadoWalkShoot,
           DesperadoJumpShoot, DesperadoDamage, DesperadoWindUp, DesperadoBullet, PsychoKillerStill,
           PsychoKillerJump, WannaBe_Damaged_Walk, WannaBe_Walk, LeslieSurprise, LeslieSuspect, LeslieSuspect_Laugh,
           LeslieWalk1, LeslieWalk2, LeslieWalk3, OzzyNormal, OzzyScream, OzzyTalk, OzzyWalk1, OzzyWalk2, OzzyWalk4,
           SusieQNormal, SusieQSassy, Spike, LavaTop, LavaFill, Effects_GroundPound, Effects_Star1, Effects_Star2,
           Effects_Star3, Effects_Star4, Effects_Ring, Effects_Square1, Effects_Square2, Effects_Square3,
           Effects_Square4, Effects_Square5, Effects_Gear, EndOfEditorEnabledTextures, DebugButtonsInMapEditor,
           HUD_mainmenu_host, HUD_mainmenu_join, ReznorArrow, LevelElement_Sign, HUD_Heart,
           HUD_KeyCap_End, HUD_KeyCap_Middle, HUD_PadButton_End, Last)

ENUM_MACRO(ForceType, None, Gravity, CounterGravity, Last)

ENUM_MACRO(GLSL_ShaderType, Normal, HUD, TextureWrapNormal, TextureWrapHUD, StaticNormal, StaticHUD,
           TextureWaveHorizontalNormal, TextureWaveHorizontalHUD, ColorTripNormal, ColorTripHUD, RadarDishNormal,
           RadarDishHUD, FullColorTripNormal, FullColorTripHUD, BasicBackDropShadowNormal, BasicBackDropShadowHUD,
           BlurredBackDropShadowNormal, BlurredBackDropShadowHUD, GaussianBlurNormal, GaussianBlurHUD,
           ReznorShaderEffectNormal, ReznorShaderEffectHUD, Last)

ENUM_MACRO(CameraLayer, None, Foreground1, Foreground2, Foreground3, MainCamera, Background1, Background2,
           Background3, Last)

ENUM_MACRO(CameraType, None, ParalaxScrolling, FollowTarget, PlayerScreenStretch, ManualCameraTranslation, Last)

// Sound, particles, keyframes, players and AI

ENUM_MACRO(soundType, music, sound, dialog, None, Last)

ENUM_MACRO(music, None, Amb_Main_Menu, Theme, Neon_Trees, Shiftin_Sands, Octopus_Garden, Chocolate_Disco,
           Plastic_Beach, Neutral_Milk_Hotel, Ozzy_Fight, FNeon_Trees, FShiftin_Sands, FOctopus_Garden,
           FChocolate_Disco, FPlastic_Beach, FNeutral_Milk_Hotel, Last)

ENUM_MACRO(soundFX, ActionJumpStart, ActionJumpLand, ActionBluntHit, ActionSlowSwing, ActionFastSwing,
           Critical_Samson, GetHit_Samson, AttackScissorsCut, Action_Samson_Victory, Critical_Styx, GetHit_Styx,
           AttackDrill, Attack_Dash, ActionFly, Action_Styx_Victory, Action_Transform, Action_Chromeo_GroundPound,
           Attack_Shoot_Hit, Attack_Shoot_Start, Action_Chromeo_LaserCharge, Action_Chromeo_ChargeShot,
           Action_Chromeo_Victory, GetHit_Chromeo, Critical_Chromeo, AttackWhip, Action_Reznor_Barrier,
           Action_Reznor_Liquidify, Action_Reznor_PuffUp, Action_Reznor_Transform, Action_Reznor_Web,
           Action_Reznor_Victory, GetHit_Reznor, Token_Get, Money_Bill_Get, Money_Coin_Get, Egg_Get, Red_Note_Get,
           Orange_Note_Get, Yellow_Note_Get, Green_Note_Get, Blue_Note_Get, Indigo_Note_Get, Purple_Note_Get,
           Action_Object_Metal_Break, Action_Object_Rock_Break, Action_Object_Wood_Break, Action_Balloon_Pop,
           Action_Balloon_Pump, Action_Checkpoint_Get, Action_Checkpoint_Respawn, Action_Enemy_Stoopid_Attack,
           Action_Enemy_Stoopid_Charge, Action_Enemy_Ready, Action_Fire_Burst, Action_Fire_Crackling,
           Action_Foo_Fighter_Capture, Action_Foo_Fighter_CaptureAttack, Action_Foo_Fighter_Float,
           Action_Foo_Fighter_Hit, Action_Enemy_Sharkbullet_Explode, Action_Enemy_Sharkbullet_Launch,
           Action_ScytheDude_Attack, Action_ScytheDude_Jump, Action_ScytheDude_StartUp,
           Action_SleepyHead_BiteAttack, Action_SleepyHead_SpitAttack, Action_SleepyHead_SpitCharge,
           Action_SleepyHead_Squish, Action_Cursor_Move, Action_Cursor_Select, Action_MainMenu_ItemsFall,
           Action_MainMenu_LogoBounce, Action_MainMenu_LogoGrow, Action_MainMenu_StageHitsGround,
           Action_MainMenu_Samson_Jump, Action_MainMenu_StageFall, Action_MainMenu_Hum, Action_MainMenu_Invalid,
           Action_Stage_Clear, Action_Orchestral_Hit, Last)

ENUM_MACRO(dialog, None, Cutscene_1, Last)

ENUM_MACRO(ParticleType, None, Smoke1, Snowflake, GroundPound, GroundPoundStar, Jump, ChromeoTransform, Stars1,
           NeonTreesPetals, SamsonPunchingLeft, SamsonPunchingRight, BalloonExplosion, Confetti1, Bubbles,
           SmallNote, Faberge, Token, Money, Last)

ENUM_MACRO(KeyframeMovementType, None, Linear, Sine, SineX, SineY, Quad, QuadX, QuadY, Expo, ExpoX, ExpoY, Circ,
           CircX, CircY, Cube, CubeX, CubeY, Qrt, QrtX, QrtY, Qnt, QntX, QntY, Last)

ENUM_MACRO(KeyframeCollisionType, None, Push_Objects, Last)

ENUM_MACRO(KeyframeConditionType, None, DialogAttached, Last)

ENUM_MACRO(OffscreenHandlingType, None, InstantKill, TeleportToLeadPlayer, Last)

ENUM_MACRO(CharacterID, None, Samson, Styx, Chromeo, Reznor, WorldmapPlayer, Last)

ENUM_MACRO(AI_ID, None, SleepyHead, Stoopid, IHeartShark, Desperado, FooFighter, PsychoKiller, CheckPoint,
           PumpBalloon, PumpButton, Projectile, Sign, Last)

// Character, enemy, level-object and screen states

ENUM_MACRO(CheckPointState, NonActive, Active, Unavailable, Last)

ENUM_MACRO(WorldSelectState, NeonTrees, OctopusGarden, SlicinSands, PlasticBeach, NeutralMilkHotel, IcicleTusk,
           ChocolateDisco, InterGalacticPlanetary, Last)

ENUM_MACRO(CollectableTypes, NoteSmall, NoteMedium, NoteBig, Bill, Coin, FabergeEgg, HeartStamp, CharacterCoin,
           Flan, Bacon, AmountOfCollectables, Last)

ENUM_MACRO(ChromeoState, Default, Punch1, GroundPoundBegin, GroundPoundMiddle, GroundPoundEnd, Dodge, Pushed,
           CarMode, Spawning, Reviving, KnockedOutAnimation, DeadOnGround, InstantDeathAnimation, AmountOfStates,
           Last)

ENUM_MACRO(SamsonState, Default, Punch1, Punch2, Punch3, RapidPunch, RapidPunchFinisher, Uppercut, GroundPoundBegin,
           GroundPoundMiddle, GroundPoundEnd, Dodge, Pushed, WallClimb, Spawning, Reviving, KnockedOutAnimation,
           DeadOnGround, InstantDeathAnimation, DiveKick, AmountOfStates, Last)

ENUM_MACRO(ReznorState, Default, Punch1, GroundPoundBegin, GroundPoundMiddle, GroundPoundEnd, Dodge, Pushed,
           Spawning, Reviving, KnockedOutAnimation, DeadOnGround, InstantDeathAnimation, Crouching, Balloon,
           SpiderWeb, Barrier, Whip, GroundBeam, RockPaperScissors, AmountOfStates, Last)

ENUM_MACRO(SpawnerConditionType, None, Last)

ENUM_MACRO(StyxState, Default, Punch1, Punch2, GroundPoundBegin, GroundPoundMiddle, GroundPoundEnd, Dodge, Pushed,
           Spawning, Reviving, KnockedOutAnimation, DeadOnGround, InstantDeathAnimation, AmountOfStates, Last)

ENUM_MACRO(SleepyHeadState, Still, Walk, Shooting1, Shooting2, DiveAttack1, DiveAttack2, BiteAttack1, BiteAttack2,
           BiteAttack3, Damage, Squashed, Death, Spawned, Last)

ENUM_MACRO(StoopidState, Still, Walk, JumpAttack1, JumpAttack2, JumpAttack3, SpinAttack1, SpinAttack2, SpinAttack3,
           Damage, Squashed, Death, Spawned, Last)

ENUM_MACRO(FriendlyBulletState, Spawning, Moving, Hit, Miss, Last)

ENUM_MACRO(ProjectileType, None, Friendly_Bullet, SleepyHead_Bullet, Last)

ENUM_MACRO(EnvironmentEffectType, None, Wind, WinZone, WaterPhysics, AirPhysics, JetStream, Bubble, AirPocket, Haze, Last)

ENUM_MACRO(ItemDropType, None, Money_Small, Money_Medium, Money_Large, Last)

ENUM_MACRO(PumpBalloonState, Default, Exploding, Last)

ENUM_MACRO(MaterialType, None, Wood, Metal, Last)

ENUM_MACRO(IHeartSharkState, Still, Spawned, MovingForward, Death, Last)

ENUM_MACRO(DesperadoState, Still, Spawned, Default, TryToGetToTargetY_Value, TryToGetToTargetX_Value,
           JumpTowardsTarget, Damaged, Death, Last)

ENUM_MACRO(FooFighterState, Still, Spawned, Default, GrabAttack, Carrying, Damaged, Death, Last)

ENUM_MACRO(PsychoKillerState, Still, Spawned, MovingForward, Death, Last)

ENUM_MACRO(SleepyHeadBulletState, Spawning, Moving, Hit, Miss, Last)

ENUM_MACRO(LevelEndState, Waiting, RaisePlayers, CelebrateWinner, PressAnyKeyToContinue, Last)

ENUM_MACRO(PlayerGeneralSprite, Still, Walk, Jump, Crouch, GroundPound, LookingUp, Punch, Dodge, Damage, Ride,
           NameText, Last)

ENUM_MACRO(LevelSelectState, Waiting, EnteringSaveSelect, SaveSelect, EnteringLevelSelect, LevelSelect,
           EnteringCharacterSelect, CharacterSelect, Last)

ENUM_MACRO(MainMenuState, Waiting, EnteringBase, Base, LeavingBase, EnteringNote1, Note1, LeavingNote1,
           EnteringNote2, Note2, LeavingNote2, EnteringNote3, Note3, LeavingNote3, EnteringQuitConfirmation,
           QuitConfirmation, LeavingQuitConfirmation, FadingToNewGame, EnteringOptions, Options, LeavingOptions,
           EnteringCutscenes, Cutscenes, LeavingCutscenes, EnteringMusicPlayer, MusicPlayer, LeavingMusicPlayer,
           EnteringJoin, Join, LeavingJoin, EnteringControls, Controls, LeavingControls, Last)

// Messages of network play, by their type byte on the wire.
ENUM_MACRO(NetMessage, Hello, Welcome, Refused, Input, Snapshot, StateChange, Goodbye, Last)

// Why a host turned a receiver away or a side said goodbye.
ENUM_MACRO(NetFarewell, GameFull, WrongVersion, HostLeft, ReceiverLeft, Last)
