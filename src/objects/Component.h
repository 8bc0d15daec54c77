#pragma once
// Component lists of game objects and the per-kind operations table. Uses: base.
//
// Typed components of a game object. Each object keeps its components in an
// array sorted by ComponentType; records of one kind are contiguous and
// numbered 1, 2, ... n in array order. The per-kind operations (construct,
// destroy, copy, update, read) are each one switch on the kind that calls
// the kind's own functions (ConstructPhysics, UpdatePhysics, ...).
//
// Per-kind function shapes used by the switches:
//   bool Construct<Kind>(ComponentRecord& record);   allocates data, sets type
//   void Destroy<Kind>(ComponentRecord& record);     releases owned resources, frees data
//   void Copy<Kind>(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
//   bool Update<Kind>(ComponentRecord& record, ComponentPassContext& context);
//   void Read<Kind>(ComponentRecord& record, std::istream& in);

#include <cstdint>
#include <istream>
#include <ostream>

#include "Enums.h"

struct GameObject;

struct ComponentRecord {
    ComponentType type = ComponentType::None;
    std::int32_t instance = 1;  // 1-based among the object's records of this kind
    void* data = nullptr;       // the kind's data record, owned by this record
};

// Built by RunComponentPass for one object and handed to every update.
struct ComponentPassContext {
    GameObject* object = nullptr;
    ComponentRecord* component = nullptr;
    std::uint8_t mode = 0;           // 0 = update only (players' pre-pass), 1 = update and draw
    bool useDefaultProgram = true;   // a shader effect that binds its own program clears it
    std::int32_t emitterCount = 0;   // particle emitters the object reported
    bool emittersInFront = false;    // emitterCount is meaningful
    std::int32_t overlayCount = 0;   // OverlayTexture components seen
    bool overlaysInFront = false;    // an overlay asked to be drawn after the object's quad
    // Set by the Player update: a travelling or riding player skips its
    // forces and physics this pass.
    bool skipThroughPhysics = false;  // kinds up to Physics do not run this pass
};

// List operations on one object.
ComponentRecord* AddComponent(GameObject* object, ComponentType kind);
void* GetComponent(GameObject* object, ComponentType kind, int instance = 1);
// ComponentType::Shader_Effect_Start finds the shader effect (kinds 17 to 26) with that instance.
ComponentRecord* FindComponent(GameObject* object, ComponentType kind, int instance = 1);
// Data of the first Force whose force type equals forceType, or null.
void* FindForce(GameObject* object, ForceType forceType);
bool RemoveComponent(GameObject* object, ComponentType kind, int instance);
void CopyComponents(GameObject* target, GameObject* source, int contextA, int contextB);
// The object receiving copies while CopyComponents runs (for copy operations
// that store their own object's identifier); null otherwise.
extern GameObject* ComponentCopyTarget;
// False when the list could not be read to its end (bad count, unknown kind).
bool ReadComponents(GameObject* object, std::istream& in);
// Destroys every component; the array keeps its storage.
void DestroyAllComponents(GameObject* object);

template <class T>
T* GetComponentData(GameObject* object, ComponentType kind, int instance = 1) {
    return static_cast<T*>(GetComponent(object, kind, instance));
}

// Per-kind dispatch, through the operations the kind switch installs.
struct ComponentOperations {
    bool (*construct)(ComponentRecord& record, ComponentType kind);
    void (*destroy)(ComponentRecord& record);
    void (*copy)(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
    bool (*update)(ComponentRecord& record, ComponentPassContext& context);
    void (*read)(ComponentRecord& record, std::istream& in);
    bool (*write)(std::ostream& out, const ComponentRecord& record);
    ForceType (*forceTypeOf)(const ComponentRecord& record);  // of a Force record
};
extern ComponentOperations ComponentOps;
// Back to the operations that know no kind (every kind an empty record).
void ResetComponentOperations();

bool ConstructComponent(ComponentRecord& record, ComponentType kind);
void DestroyComponent(ComponentRecord& record);
void CopyComponent(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
// True when this record was removed and the pass must not advance.
bool UpdateComponent(ComponentRecord& record, ComponentPassContext& context);
void ReadComponent(ComponentRecord& record, std::istream& in);
// The fields of one component; false (with an error line for a kind that
// should have a writer) when the kind cannot be written.
bool WriteComponent(std::ostream& out, const ComponentRecord& record);

// Runs the object's components in kind order and selects its program.
// Returns the number of emitters to draw in front of the object.
int RunComponentPass(GameObject* object, std::uint8_t mode, int* overlayCount);
void UseDefaultProgram(ComponentPassContext& context);

inline bool IsShaderEffectKind(ComponentType kind) {
    return kind > ComponentType::Shader_Effect_Start && kind < ComponentType::Shader_Effect_End;
}

// Test seam: when set, it is offered every owner update the pass makes; if it
// returns true it has handled the update and *result stands for the owner's
// result (for Sound: the sound finished).
using ComponentUpdateProbe = bool (*)(ComponentRecord& record, ComponentPassContext& context, bool* result);
extern ComponentUpdateProbe ComponentUpdateProbeHook;
