// The enemy components in level files: each kind reads its state header,
// installs the handlers of the state it read (so a level can start an enemy
// in any state), writes back what it read, and names its own module when a
// state spelling is unknown.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ErrorCapture.h"
#include "WorldFixture.h"
#include "objects/StateMachine.h"
#include "objects/Component.h"
#include "objects/ObjectRecord.h"

namespace {

struct RecordCase {
    ComponentType kind;
    const char* text;  // the component list as a level file stores it
    int state;
    int next;
    int previous;
    float timer;
    bool facingRight;
    const char* module;
    int line;
};

const RecordCase kRecords[] = {
    {ComponentType::Stoopid, "1 , Stoopid , Walk , JumpAttack1 , Still , 0.25 , 1 , ", EnumValue(StoopidState::Walk),
     EnumValue(StoopidState::JumpAttack1), EnumValue(StoopidState::Still), 0.25f, true, "src\\Stoopid", 135},
    {ComponentType::IHeartShark, "1 , IHeartShark , Still , Spawned , Death , 0 , 0 , ",
     EnumValue(IHeartSharkState::Still), EnumValue(IHeartSharkState::Spawned), EnumValue(IHeartSharkState::Death),
     0.0f, false, "src\\IHeartShark", 115},
    {ComponentType::Desperado, "1 , Desperado , TryToGetToTargetY_Value , Default , JumpTowardsTarget , 1.5 , 0 , ",
     EnumValue(DesperadoState::TryToGetToTargetY_Value), EnumValue(DesperadoState::Default),
     EnumValue(DesperadoState::JumpTowardsTarget), 1.5f, false, "src\\Desperado", 150},
    {ComponentType::FooFighter, "1 , FooFighter , Carrying , Damaged , GrabAttack , 0.125 , 1 , ",
     EnumValue(FooFighterState::Carrying), EnumValue(FooFighterState::Damaged),
     EnumValue(FooFighterState::GrabAttack), 0.125f, true, "src\\FooFighter", 131},
    {ComponentType::PsychoKiller, "1 , PsychoKiller , MovingForward , MovingForward , Spawned , 3 , 0 , ",
     EnumValue(PsychoKillerState::MovingForward), EnumValue(PsychoKillerState::MovingForward),
     EnumValue(PsychoKillerState::Spawned), 3.0f, false, "src\\PsychoKiller", 117},
};

std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string out, word;
    while (in >> word) out += word + " ";
    return out;
}

class EnemyRecordTest : public WorldFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(EnemyRecordTest, ReadsInstallsAndWritesBack) {
    const RecordCase& c = GetParam();
    GameObject* o = MakeObject(0, 0);
    std::istringstream in(c.text);
    ErrorCapture errors;
    ASSERT_TRUE(ReadComponents(o, in));
    EXPECT_TRUE(errors.errors().empty());
    const auto* header = GetComponentData<EnemyStateHeader>(o, c.kind);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->machine.state, c.state);
    EXPECT_EQ(header->machine.nextState, c.next);
    EXPECT_EQ(header->machine.previousState, c.previous);
    EXPECT_FLOAT_EQ(header->timer, c.timer);
    EXPECT_EQ(header->facingRight, c.facingRight);
    EXPECT_NE(header->machine.handlers.onUpdate, nullptr);  // ready to run the state it read
    std::ostringstream out;
    WriteComponents(out, *o);
    EXPECT_EQ(Words(out.str()), Words(c.text));
}

TEST_P(EnemyRecordTest, UnknownStateIsReportedByTheKindsModule) {
    const RecordCase& c = GetParam();
    // The current state's spelling (the third word) becomes one the kind does not have.
    std::istringstream words(c.text);
    std::string count, comma, kind, state;
    words >> count >> comma >> kind >> comma >> state;
    std::string text = c.text;
    text.replace(text.find(state, text.find(kind) + kind.size()), state.size(), "Sleepwalking");
    GameObject* o = MakeObject(0, 0);
    std::istringstream in(text);
    ErrorCapture errors;
    ReadComponents(o, in);
    EXPECT_TRUE(errors.Has("Didn't account for this state!", c.module, c.line)) << text;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EnemyRecordTest, ::testing::ValuesIn(kRecords),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             return std::string(EnumSpellingOf("ComponentType", EnumValue(info.param.kind)));
                         });

}  // namespace
