/*
 * Checks that the game's enumerations and their spellings agree in both directions. A handwritten
 * table of names and counts is compared with EnumRegistry, then each registered record is walked
 * from 0 up to its Last. Further tests pin single values, so inserting or moving an enumerator
 * shows up as a changed number. The last two tests build extra records named "Layer" on the stack.
 * The registry holds pointers, so it must leave these out or it would keep an address that dies
 * with the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "ErrorCapture.h"
#include "Enums.h"

namespace {

struct EnumCount {
    const char* name;
    int count;  // enumerators before Last
};

// Adding an enumeration or an enumerator means updating this table. The order of the rows does not
// matter, because they are looked up by name.
const EnumCount kEnumCounts[] = {
    {"Layer", 44},
    {"soundFX", 80},
    {"ComponentType", 53},
    {"music", 16},
    {"ParticleType", 18},
    {"dialog", 2},
    {"ForceType", 3},
    {"CheckPointState", 3},
    {"Texture", 513},
    {"WorldSelectState", 8},
    {"CollisionType", 4},
    {"CollectableTypes", 11},
    {"CollisionLayer", 8},
    {"GameState", 10},
    {"InputActions", 26},
    {"ChromeoState", 14},
    {"XBoxButtons", 25},
    {"SamsonState", 20},
    {"CharacterID", 6},
    {"ReznorState", 20},
    {"SpawnerConditionType", 1},
    {"StyxState", 14},
    {"AI_ID", 12},
    {"SignLesson", 5},
    {"SleepyHeadState", 13},
    {"GLSL_ShaderType", 22},
    {"StoopidState", 12},
    {"OffscreenHandlingType", 3},
    {"FriendlyBulletState", 4},
    {"CameraLayer", 8},
    {"ProjectileType", 3},
    {"CameraType", 5},
    {"EnvironmentEffectType", 9},
    {"ItemDropType", 4},
    {"PumpBalloonState", 2},
    {"MaterialType", 3},
    {"IHeartSharkState", 4},
    {"KeyframeMovementType", 23},
    {"DesperadoState", 8},
    {"KeyframeCollisionType", 2},
    {"FooFighterState", 7},
    {"KeyframeConditionType", 2},
    {"PsychoKillerState", 4},
    {"soundType", 4},
    {"SleepyHeadBulletState", 4},
    {"LevelEndState", 4},
    {"PlayerGeneralSprite", 11},
    {"LevelSelectState", 7},
    {"MainMenuState", 32},
    {"NetMessage", 7},
    {"NetFarewell", 4},
};

// Building a std::string from a null pointer is undefined. With the substitute text, a failed
// lookup becomes an ordinary mismatch in the test output.
std::string Spelling(const char* enumName, int value) {
    const char* s = EnumSpellingOf(enumName, value);
    return s ? s : "<null>";
}

// A record that reuses an existing enumeration name; it must never replace
// the real record in the registry.
struct ImpostorLayerRecord final : DefaultEnumStruct {
    // The answers 999 and "Impostor" match no real layer, so a lookup that reached this record
    // would be noticed at once.
    ImpostorLayerRecord() : DefaultEnumStruct("Layer") {}
    int IndexOf(const char*) override { return 999; }
    const char* SpellingOf(int) override { return "Impostor"; }
};

}  // namespace

// The size check finds a registered enumeration that the table lacks, and the loop finds a table
// row that the registry lacks. Values start at 0, so the index of Last equals the count:
// NetFarewell has values 0 to 3 and Last is 4.
TEST(Enums, EveryEnumerationIsRegisteredWithItsCount) {
    EXPECT_EQ(EnumRegistry().size(), std::size(kEnumCounts));
    for (const EnumCount& e : kEnumCounts) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(EnumIndexOf(e.name, "Last"), e.count);
        EXPECT_EQ(Spelling(e.name, e.count), "Last");
    }
}

TEST(Enums, EverySpellingRoundTripsToItsOwnValue) {
    // Catches duplicate spellings (IndexOf would return the first one).
    for (DefaultEnumStruct* record : EnumRegistry()) {
        SCOPED_TRACE(record->name);
        const int last = EnumIndexOf(record->name, "Last");
        // A missing Last would give -1, and the loop below would then pass without checking
        // anything.
        ASSERT_GT(last, 0);
        // Last itself is included, so its spelling must be unique too.
        for (int v = 0; v <= last; ++v) EXPECT_EQ(record->IndexOf(record->SpellingOf(v)), v);
    }
}

TEST(Enums, LookupsByName) {
    EXPECT_EQ(EnumIndexOf("Layer", "Players"), 28);
    EXPECT_EQ(EnumIndexOf("Layer", "Last"), 44);
    EXPECT_EQ(EnumIndexOf("Layer", "players"), -1);
    EXPECT_EQ(EnumIndexOf("Layer", "Player"), -1);     // prefix of a spelling
    EXPECT_EQ(EnumIndexOf("Layer", "PlayersX"), -1);   // spelling plus a suffix
    EXPECT_EQ(EnumIndexOf("layer", "Players"), -1);    // enumeration names are case-sensitive too
    for (const char* s : {"None", "Players", "Last", ""}) EXPECT_EQ(EnumIndexOf("NoSuchEnumeration", s), -1);
    EXPECT_EQ(EnumSpellingOf("NoSuchEnumeration", 0), nullptr);

    EXPECT_EQ(Spelling("ComponentType", 15), "Sound");
    EXPECT_EQ(Spelling("CollisionType", 1), "ObjectCollisionEnd");
    EXPECT_EQ(Spelling("soundFX", 79), "Action_Orchestral_Hit");
    EXPECT_EQ(LayerEnumMacroRecord.SpellingOf(Layer::Players), std::string("Players"));
    EXPECT_EQ(EnumValue(ComponentType::Sound), 15);
}

TEST(Enums, TextureSlots) {
    const struct {
        int slot;
        const char* spelling;
    } cases[] = {
        {0, "ProfilePic"},
        {9, "DebugFont"},
        {240, "Graffiti1"},
        {259, "Graffiti20"},
        {260, "LevelElement_PrimeTime_Empty"},
        {503, "EndOfEditorEnabledTextures"},
        {504, "DebugButtonsInMapEditor"},
        {505, "HUD_mainmenu_host"},
        {506, "HUD_mainmenu_join"},
        {507, "ReznorArrow"},
        {508, "LevelElement_Sign"},
        {509, "HUD_Heart"},
        {510, "HUD_KeyCap_End"},
        {512, "HUD_PadButton_End"},
        {513, "Last"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Spelling("Texture", c.slot), c.spelling);
        EXPECT_EQ(EnumIndexOf("Texture", c.spelling), c.slot);
    }
}

TEST(Enums, SecondRecordWithTheSameNameIsIgnored) {
    const std::size_t before = EnumRegistry().size();
    ImpostorLayerRecord impostor;
    // An unchanged size shows that nothing was added. The two lookups below show that the real
    // record was not replaced either, since they still give 28 and "Players".
    EXPECT_EQ(EnumRegistry().size(), before);
    EXPECT_EQ(EnumIndexOf("Layer", "Players"), 28);
    EXPECT_EQ(Spelling("Layer", 28), "Players");
}

// Calls the base versions that real records override. Each one must print its argument, report an
// error and return a "not found" value: -1 for an index, null for a spelling.
TEST(Enums, BaseRecordOperationsReportMisuse) {
    // Named after a registered enumeration so the temporary never enters the registry.
    DefaultEnumStruct base("Layer");
    EXPECT_STREQ(base.name, "Layer");
    const char* message = "This function should never be called! The virtual function should.";
    ErrorCapture cap;
    testing::internal::CaptureStdout();
    EXPECT_EQ(base.IndexOf("Players"), -1);
    EXPECT_EQ(base.SpellingOf(7), nullptr);
    // Text may still sit in the C library's buffer, so it is pushed out before the captured output
    // is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Players\n7\n");
    EXPECT_TRUE(cap.Has(message, "include\\ENUM_MACRO", 35));
    EXPECT_TRUE(cap.Has(message, "include\\ENUM_MACRO", 43));
    // One report for each of the two calls, so neither reports twice.
    EXPECT_EQ(cap.Count(message), 2);
}
