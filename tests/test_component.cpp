// Component list, dispatch, the per-object pass and archetype links.

#include <sstream>
#include <vector>

#include "objects/ArchTypeComponent.h"
#include "ErrorCapture.h"
#include "base/GameFlags.h"
#include "objects/ObjectHooks.h"
#include "WorldFixture.h"

namespace {

using CT = ComponentType;

// Stands in for the kinds' own updates: records what the pass updated and
// lets a test finish sounds, request front overlays or bind an effect program.
struct PassProbe {
    // The members are static because the hooks are plain static functions with no object behind
    // them. They keep their values between tests, so SetUp resets them.
    static inline std::vector<CT> visited;
    static inline bool soundsFinish = false;
    static inline bool overlaysInFront = false;
    static inline bool effectsBindOwnProgram = false;
    static inline int programSelections = 0;

    // Returning true tells the caller that the probe has dealt with the update. The separate
    // result says whether the component is finished, which makes the pass remove it.
    static bool Update(ComponentRecord& record, ComponentPassContext& context, bool* result) {
        visited.push_back(record.type);
        *result = record.type == CT::Sound && soundsFinish;
        if (record.type == CT::OverlayTexture && overlaysInFront) context.overlaysInFront = true;
        // The flag is only cleared here, so one effect that binds its own program is enough to
        // keep the default one from being selected.
        if (IsShaderEffectKind(record.type) && effectsBindOwnProgram) context.useDefaultProgram = false;
        return true;
    }
    static void SelectProgram(const ComponentPassContext&) { ++programSelections; }
};

class ComponentTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        PassProbe::visited.clear();
        PassProbe::soundsFinish = PassProbe::overlaysInFront = PassProbe::effectsBindOwnProgram = false;
        PassProbe::programSelections = 0;
        // The probe goes in after the base SetUp has built the world. A test that needs the real
        // update has to set this hook to null.
        ComponentUpdateProbeHook = PassProbe::Update;
        ObjectCalls().useDefaultProgram = PassProbe::SelectProgram;
    }
    void TearDown() override {
        // The reverse of SetUp: the hooks go before the world they were attached to.
        ResetObjectHooks();
        WorldFixture::TearDown();
    }
};

// Reduces the list to kind and instance pairs in list order, so one comparison checks both the
// sorting and the numbering.
std::vector<std::pair<CT, int>> Layout(const GameObject* o) {
    std::vector<std::pair<CT, int>> out;
    for (const ComponentRecord& r : o->Components) out.emplace_back(r.type, r.instance);
    return out;
}

TEST_F(ComponentTest, RecordsStaySortedWithInstancesPerKind) {
    GameObject* o = MakeObject(0, 0);
    for (CT kind : {CT::Force, CT::Force, CT::Physics, CT::Force}) ASSERT_NE(AddComponent(o, kind), nullptr);
    using L = std::vector<std::pair<CT, int>>;
    // The third Force was added after Physics but sits before it, because the list is ordered by
    // kind and not by time of adding.
    EXPECT_EQ(Layout(o), (L{{CT::Force, 1}, {CT::Force, 2}, {CT::Force, 3}, {CT::Physics, 1}}));

    EXPECT_TRUE(RemoveComponent(o, CT::Force, 1));
    // Removing instance 1 renumbers the rest of its kind: 2 becomes 1 and 3 becomes 2. That is why
    // instance 3 is no longer found below.
    EXPECT_EQ(Layout(o), (L{{CT::Force, 1}, {CT::Force, 2}, {CT::Physics, 1}}));
    EXPECT_FALSE(RemoveComponent(o, CT::Force, 3));
    EXPECT_FALSE(RemoveComponent(o, CT::Sound, 1));
    EXPECT_EQ(AddComponent(o, CT::None)->type, CT::None);  // reported, kept first
    EXPECT_EQ(o->Components.front().type, CT::None);
}

TEST_F(ComponentTest, LookupFindsKindAndInstance) {
    GameObject* o = MakeObject(0, 0);
    AddComponent(o, CT::Force);
    ComponentRecord* link = AddComponent(o, CT::ArchType);
    // The data address must stay the same while another component joins the list. The test holds
    // on to this and does not reuse the record pointer.
    void* data = link->data;
    AddComponent(o, CT::Sound);
    EXPECT_EQ(GetComponent(o, CT::ArchType, 1), data);
    EXPECT_EQ(GetComponent(o, CT::ArchType, 2), nullptr);
    EXPECT_EQ(GetComponent(o, CT::Health, 1), nullptr);
    EXPECT_EQ(FindComponent(o, CT::Sound, 1)->type, CT::Sound);
    // Instances are numbered from 1, so 0 matches nothing.
    EXPECT_EQ(FindComponent(o, CT::Force, 0), nullptr);
}

TEST_F(ComponentTest, ShaderEffectWildcardMatchesAnyEffectKind) {
    GameObject* o = MakeObject(0, 0);
    AddComponent(o, CT::Sound);
    AddComponent(o, CT::GaussianBlurEffect);
    AddComponent(o, CT::StaticEffect);
    AddComponent(o, CT::GaussianBlurEffect);
    AddComponent(o, CT::OverlayTexture);
    // StaticEffect was added after a blur but comes first in the sorted list, so it is the match
    // for instance 1.
    EXPECT_EQ(FindComponent(o, CT::Shader_Effect_Start, 1)->type, CT::StaticEffect);
    ComponentRecord* second = FindComponent(o, CT::Shader_Effect_Start, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, CT::GaussianBlurEffect);
    // Three effects were added, yet 3 finds nothing. The number is compared with a record's
    // instance within its own kind and is not a count across effects: the list holds static 1,
    // blur 1 and blur 2.
    EXPECT_EQ(FindComponent(o, CT::Shader_Effect_Start, 3), nullptr);
    EXPECT_EQ(FindComponent(MakeObject(0, 0), CT::Shader_Effect_Start, 1), nullptr);
}

TEST_F(ComponentTest, MarkersAndUnknownKindsAreReportedAndNotKept) {
    GameObject* o = MakeObject(0, 0);
    ErrorCapture errors;
    // The two range markers, the end-of-updates marker and a value just outside each end of the
    // enum: five kinds, so five reports below.
    for (CT kind : {CT::Shader_Effect_Start, CT::Shader_Effect_End, CT::ComponentsWithUpdatesEnd,
                    static_cast<CT>(-1), CT::Last}) {
        EXPECT_EQ(AddComponent(o, kind), nullptr);
    }
    EXPECT_EQ(errors.Count("Had not made a construction for this type of component."), 5);
    EXPECT_TRUE(errors.Has("Had not made a construction for this type of component.", "src\\Component", 132));
    EXPECT_TRUE(o->Components.empty());

    // Built by hand, since AddComponent refuses to make a record of this kind.
    ComponentRecord marker{CT::Shader_Effect_End, 1, nullptr};
    ComponentPassContext context;
    context.object = o;
    // With the probe in place the update would be answered there and the error would not be
    // reported.
    ComponentUpdateProbeHook = nullptr;
    EXPECT_FALSE(UpdateComponent(marker, context));
    CopyComponent(marker, marker, -1, -1);
    std::istringstream in;
    ReadComponent(marker, in);
    EXPECT_EQ(errors.Count("No information on how to update this component."), 1);
    EXPECT_EQ(errors.Count("No information on how to clone this component."), 1);
    EXPECT_EQ(errors.Count("No information on how to import this component."), 1);
}

TEST_F(ComponentTest, ReadingComponentsFromALevelFile) {
    GameObject* o = MakeObject(0, 0);
    ErrorCapture errors;
    // The text gives the number of components and then the kind names. Neither kind here reads
    // values of its own, so one name follows directly on the other.
    std::istringstream good("2 , ArchType , StaticEffect , ");
    EXPECT_TRUE(ReadComponents(o, good));
    EXPECT_TRUE(errors.Has("ArchTypes should never be exported!", "src\\ArchTypeComponent", 23));
    // The ArchType is reported but still added, with -1 as the spawner id, and reading goes on to
    // the StaticEffect after it.
    EXPECT_EQ(GetComponentData<ArchTypeData>(o, CT::ArchType)->spawnerId, -1);
    EXPECT_NE(FindComponent(o, CT::StaticEffect, 1), nullptr);

    GameObject* p = MakeObject(0, 0);
    // An unknown name ends the whole read with false, even though a valid kind follows it.
    std::istringstream unknown("2 , Wobble , 1.0 , StaticEffect , ");
    EXPECT_FALSE(ReadComponents(p, unknown));
    EXPECT_EQ(errors.Count("Had not made a construction for this type of component."), 1);
    // Three components are promised and one is given, so the read fails when the text runs out.
    std::istringstream truncated("3 , StaticEffect , ");
    EXPECT_FALSE(ReadComponents(p, truncated));
}

TEST_F(ComponentTest, FinishedSoundLeavesMidPassAndTheNextStillUpdates) {
    GameObject* o = MakeObject(0, 0);
    for (CT kind : {CT::Force, CT::Sound, CT::Sound, CT::StaticEffect}) AddComponent(o, kind);
    // Both sounds finish in the same pass. Removing the first turns the second into instance 1 and
    // moves it forward in the list, and the pass must still reach it and the effect behind it.
    PassProbe::soundsFinish = true;
    RunComponentPass(o, 1, nullptr);
    EXPECT_EQ(PassProbe::visited, (std::vector<CT>{CT::Force, CT::Sound, CT::Sound, CT::StaticEffect}));
    using L = std::vector<std::pair<CT, int>>;
    EXPECT_EQ(Layout(o), (L{{CT::Force, 1}, {CT::StaticEffect, 1}}));
}

TEST_F(ComponentTest, PauseFreezesWorldLayersButNotScreenLayersOrEffects) {
    GameObject* enemy = MakeObject(0, 0, 1, 1, Layer::Enemy);
    for (CT kind : {CT::AI, CT::Physics, CT::TextureWrapEffect, CT::OverlayTexture}) AddComponent(enemy, kind);
    GameObject* hud = MakeObject(0, 0, 1, 1, Layer::Hud1);
    for (CT kind : {CT::FramesChanger, CT::ColorTripEffect}) AddComponent(hud, kind);
    GamePaused = true;

    RunComponentPass(enemy, 1, nullptr);
    // On a world layer a paused pass skips AI, physics and the overlay and still updates the
    // effect.
    EXPECT_EQ(PassProbe::visited, (std::vector<CT>{CT::TextureWrapEffect}));
    PassProbe::visited.clear();
    RunComponentPass(hud, 1, nullptr);
    EXPECT_EQ(PassProbe::visited, (std::vector<CT>{CT::FramesChanger, CT::ColorTripEffect}));

    GamePaused = false;
    PassProbe::visited.clear();
    RunComponentPass(enemy, 1, nullptr);
    EXPECT_EQ(PassProbe::visited.size(), 4u);
}

TEST_F(ComponentTest, DefaultProgramIsSelectedUnlessAnEffectBindsItsOwn) {
    // An object without components still needs a program to be drawn with, so the pass selects
    // one.
    RunComponentPass(MakeObject(0, 0), 1, nullptr);
    EXPECT_EQ(PassProbe::programSelections, 1);

    GameObject* effect = MakeObject(0, 0);
    AddComponent(effect, CT::RadarDishEffect);
    AddComponent(effect, CT::ArchType);
    PassProbe::effectsBindOwnProgram = true;
    PassProbe::programSelections = 0;
    RunComponentPass(effect, 1, nullptr);
    EXPECT_EQ(PassProbe::programSelections, 0);

    GameObject* late = MakeObject(0, 0);
    AddComponent(late, CT::ArchType);
    AddComponent(late, CT::Health);
    RunComponentPass(late, 1, nullptr);
    EXPECT_EQ(PassProbe::programSelections, 1);  // bound once, at the first kind past the updates
    // The visited list is not cleared between these passes. Its single entry comes from the radar
    // object, which shows that ArchType and Health are not updated at all.
    EXPECT_TRUE(PassProbe::visited.size() == 1 && PassProbe::visited[0] == CT::RadarDishEffect);
}

TEST_F(ComponentTest, OverlayAndEmitterCountsReachTheRenderer) {
    GameObject* o = MakeObject(0, 0);
    AddComponent(o, CT::OverlayTexture);
    AddComponent(o, CT::OverlayTexture);
    // Starting at -1 shows that the pass writes the count even when it is 0.
    int overlays = -1;
    EXPECT_EQ(RunComponentPass(o, 1, &overlays), 0);
    EXPECT_EQ(overlays, 0);  // none asked to be drawn in front
    PassProbe::overlaysInFront = true;
    RunComponentPass(o, 1, &overlays);
    EXPECT_EQ(overlays, 2);
}

TEST_F(ComponentTest, PassRulesOfSpawnersAndKeyframedMovement) {
    // The view reaches one unit from the origin on each side, so the object at x = 100 is outside
    // it and the one at 0 is inside.
    ObjectCalls().extendedViewCorners = [](Layer, Vec2d corners[4]) {
        corners[0] = {-1, 1};
        corners[1] = {1, 1};
        corners[2] = {1, -1};
        corners[3] = {-1, -1};
        return true;
    };
    GameObject* far = MakeObject(100, 0);
    AddComponent(far, CT::Spawner);
    AddComponent(far, CT::KeyframedMovement);
    RunComponentPass(far, 1, nullptr);
    EXPECT_EQ(PassProbe::visited, (std::vector<CT>{CT::KeyframedMovement}));
    // The probe does not touch Moved, so the pass itself sets it for keyframed movement.
    EXPECT_TRUE(far->Moved);
    GameObject* near = MakeObject(0, 0);
    AddComponent(near, CT::Spawner);
    PassProbe::visited.clear();
    RunComponentPass(near, 1, nullptr);
    EXPECT_EQ(PassProbe::visited, (std::vector<CT>{CT::Spawner}));
}

TEST_F(ComponentTest, CloneCopiesComponentsInOrder) {
    GameObject* o = MakeObject(0, 0);
    AddComponent(o, CT::Force);
    auto* link = static_cast<ArchTypeData*>(AddComponent(o, CT::ArchType)->data);
    link->spawnerId = 7;
    link->selfId = 8;
    GameObject* clone = CloneObject(o, false, 0, -1, -1);
    using L = std::vector<std::pair<CT, int>>;
    EXPECT_EQ(Layout(clone), (L{{CT::Force, 1}, {CT::ArchType, 1}}));
    auto* copied = GetComponentData<ArchTypeData>(clone, CT::ArchType);
    // The clone has its own data block, so changing one link leaves the other alone.
    ASSERT_NE(copied, link);
    EXPECT_EQ(copied->spawnerId, 7);
    EXPECT_EQ(copied->selfId, 8);
}

// Archetype links: the spawner's list of live copies lives in the test.
class ArchTypeTest : public ComponentTest {
protected:
    static inline std::vector<std::int32_t> alive;
    void SetUp() override {
        ComponentTest::SetUp();
        alive.clear();
        // The same list is returned whichever object is asked about. A test therefore sees a
        // change exactly when the unlinking code decides to use the list.
        ObjectCalls().spawnedIdsOf = [](GameObject*) { return &alive; };
    }
    GameObject* Spawner() {
        GameObject* s = MakeObject(0, 0);
        AddComponent(s, CT::Spawner);
        return s;
    }
    // What the spawner does for each template it fires.
    int Spawn(GameObject* spawner, GameObject* templ) {
        // The snapshot has its id at once, and the live object takes over that id when the frame
        // ends. Tests therefore run EndFrames(1) before looking it up.
        GameObject* snapshot = QueueCloneWithId(templ);
        auto* link = static_cast<ArchTypeData*>(AddComponent(snapshot, CT::ArchType)->data);
        link->spawnerId = spawner->Id;
        link->selfId = snapshot->Id;
        alive.push_back(snapshot->Id);
        return snapshot->Id;
    }
};

TEST_F(ArchTypeTest, DestroyingASpawnedObjectShortensTheSpawnersList) {
    GameObject* spawner = Spawner();
    GameObject* templ = MakeObject(0, 0);
    const int a = Spawn(spawner, templ);
    const int b = Spawn(spawner, templ);
    EndFrames(1);  // dropping the snapshots must not unlink
    EXPECT_EQ(alive, (std::vector<std::int32_t>{a, b}));
    ASSERT_NE(GetObject(a), nullptr);
    EXPECT_GE(GetObject(a)->PoolIndex, 0);
    DestroyObject(GetObject(a));
    EXPECT_EQ(alive, (std::vector<std::int32_t>{b}));
}

TEST_F(ArchTypeTest, AfterTheSpawnerIsGoneNothingChanges) {
    GameObject* spawner = Spawner();
    const int a = Spawn(spawner, MakeObject(0, 0));
    EndFrames(1);
    // The order matters: with the spawner gone first, the link leads nowhere and the id of the
    // destroyed copy stays in the list.
    DestroyObject(spawner);
    DestroyObject(GetObject(a));
    EXPECT_EQ(alive, (std::vector<std::int32_t>{a}));

    GameObject* plain = MakeObject(0, 0);  // a live object without a Spawner
    GameObject* orphan = MakeObject(0, 0);
    auto* link = static_cast<ArchTypeData*>(AddComponent(orphan, CT::ArchType)->data);
    link->spawnerId = plain->Id;
    // The id is one that is still in the list, so a wrong unlink through the plain object would
    // show as an empty list.
    link->selfId = a;
    DestroyObject(orphan);
    EXPECT_EQ(alive.size(), 1u);
}

TEST_F(ArchTypeTest, CloneOfASpawnedObjectCarriesTheSameLink) {
    GameObject* spawner = Spawner();
    GameObject* templ = MakeObject(0, 0);
    const int a = Spawn(spawner, templ);
    const int b = Spawn(spawner, templ);
    EndFrames(1);
    alive.push_back(a);  // the list now holds a, b, a
    GameObject* clone = CloneObject(GetObject(a), false, 0, -1, -1);
    // The link is copied as it stands, so selfId names the original and not the clone.
    EXPECT_EQ(GetComponentData<ArchTypeData>(clone, CT::ArchType)->selfId, a);
    DestroyObject(clone);
    // Destroying the clone removes the first match alone: a, b, a becomes b, a.
    EXPECT_EQ(alive, (std::vector<std::int32_t>{b, a}));
}

TEST_F(ArchTypeTest, RecreatingASpawnedObjectKeepsItsLink) {
    GameObject* spawner = Spawner();
    const int a = Spawn(spawner, MakeObject(0, 0));
    EndFrames(1);
    GameObject* before = GetObject(a);
    QueueRecreate(before);
    EndFrames(1);
    ASSERT_NE(GetObject(a), nullptr);
    EXPECT_NE(GetObject(a), before);
    // The old object was replaced by a new one under the same id, and dropping the old one must
    // not count as the death of the copy.
    EXPECT_EQ(alive, (std::vector<std::int32_t>{a}));
    DestroyObject(GetObject(a));
    EXPECT_TRUE(alive.empty());
}

TEST_F(ArchTypeTest, QueuedSpawnWhoseSpawnerDiesStillMaterialises) {
    GameObject* spawner = Spawner();
    // Saved now because the spawner is destroyed before the checks that need its id.
    const int spawnerId = spawner->Id;
    const int a = Spawn(spawner, MakeObject(0, 0));
    QueueDestroy(spawner);
    EndFrames(1);
    ASSERT_NE(GetObject(a), nullptr);
    EXPECT_EQ(GetObject(spawnerId), nullptr);
    // The link still names the dead spawner. Nothing clears it when the spawner goes, so code that
    // follows it must cope with an id that finds no object.
    EXPECT_EQ(GetComponentData<ArchTypeData>(GetObject(a), CT::ArchType)->spawnerId, spawnerId);
}

}  // namespace
