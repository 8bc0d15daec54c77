/*
 * Drives state machines through a copied row of handlers. InstallStateHandlers puts one table row
 * into the machine and StepStateMachine calls through that copy, so the table is consulted only on
 * a transition or after reading text. One step either updates or makes a single transition, not
 * both.
 */
#include "objects/StateMachine.h"

#include "ENUM_MACRO.h"
#include "base/ErrorLog.h"
#include "base/LevelText.h"

void DoNothingHandler(void*, GameObject*) {}

bool InstallStateHandlers(StateMachine& machine, int state, const StateHandlerTable& table) {
    if (state >= 0 && state < table.count) {
        const StateHandlerRow& row = table.rows[state];
        if (row.onEnter != nullptr || row.onUpdate != nullptr || row.onExit != nullptr) {
            machine.handlers = row;
            return true;
        }
    }
    ReportError("Didn't account for this state!", table.module, table.line);
    return false;
}

namespace {
void Run(StateHandler handler, void* component, GameObject* object) {
    if (handler != nullptr) handler(component, object);
}
}  // namespace

void StepStateMachine(StateMachine& machine, void* component, GameObject* object, const StateHandlerTable& table) {
    if (machine.state == machine.nextState) {
        Run(machine.handlers.onUpdate, component, object);
        return;
    }
    Run(machine.handlers.onExit, component, object);
    // With state 1 and nextState 2, this step exits 1, records 1 as previous and enters 2; the
    // first update of 2 comes with the next call.
    machine.previousState = machine.state;
    machine.state = machine.nextState;
    InstallStateHandlers(machine, machine.state, table);
    Run(machine.handlers.onEnter, component, object);
}

void ReadStateSpellings(std::istream& in, const char* enumName, StateMachine& machine, const StateHandlerTable& table) {
    machine.state = ReadSpelling(in, enumName);
    machine.nextState = ReadSpelling(in, enumName);
    machine.previousState = ReadSpelling(in, enumName);
    // No enter handler runs here, so loading does not replay the entry into the state.
    InstallStateHandlers(machine, machine.state, table);
}

void WriteStateSpellings(std::ostream& out, const char* enumName, const StateMachine& machine) {
    const int states[3] = {machine.state, machine.nextState, machine.previousState};
    for (int s : states) {
        const char* spelling = EnumSpellingOf(enumName, s);
        // A word is written even for a value without a spelling, because the reader expects three.
        WriteWord(out, spelling != nullptr ? spelling : "Last");
    }
}
