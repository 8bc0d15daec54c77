#pragma once
// The state-machine convention shared by the characters, the enemies, the
// state-driven level objects and bullets, and the screens' controllers: a current, next and previous state
// with the enter/update/exit handlers of the current state. Requesting a
// state is writing nextState; the step carries the transition out.
// Uses: base.

#include <istream>
#include <ostream>

struct GameObject;

// Every handler takes the component's data and its object.
using StateHandler = void (*)(void* component, GameObject* object);

struct StateHandlerRow {
    StateHandler onEnter = nullptr;
    StateHandler onUpdate = nullptr;
    StateHandler onExit = nullptr;
};

// The handlers of one kind, indexed by state. A row whose three handlers are
// all null is a state the kind has no behaviour for.
struct StateHandlerTable {
    const StateHandlerRow* rows;
    int count;
    const char* module;  // where "Didn't account for this state!" is reported
    int line;
};

struct StateMachine {
    StateHandlerRow handlers;
    int state = 0;
    int nextState = 0;
    int previousState = 0;
};

// The header every enemy and state-driven level object begins with.
struct EnemyStateHeader {
    StateMachine machine;
    float timer = 0.0f;        // seconds in the current state
    bool facingRight = false;  // or the kind's own direction flag
};

void DoNothingHandler(void* component, GameObject* object);
// A handler that needs neither the data nor an object (a screen keeps its
// one controller itself): HandlerOf<F> is F as a StateHandler.
template <void (*F)()>
void HandlerOf(void*, GameObject*) {
    F();
}

// Installs the handlers of state; an unknown state reports and keeps the old ones.
bool InstallStateHandlers(StateMachine& machine, int state, const StateHandlerTable& table);
// Same state: update. Otherwise exit, then move to nextState as it stands
// after the exit handler (an exit may redirect), install and enter.
void StepStateMachine(StateMachine& machine, void* component, GameObject* object, const StateHandlerTable& table);

// The three state spellings of a level file, then the handlers of the state.
void ReadStateSpellings(std::istream& in, const char* enumName, StateMachine& machine, const StateHandlerTable& table);
void WriteStateSpellings(std::ostream& out, const char* enumName, const StateMachine& machine);

