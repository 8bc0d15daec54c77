/*
 * Holds one shared table of callbacks, filled on first use with functions that do nothing, so a
 * hook can be called before a module installs its own.
 */
#include "SystemHooks.h"

static void Nothing() {}
static void NothingResized(int, int, float) {}
static void NothingPlayTime(float) {}

static SystemCallTable DefaultCalls() {
    return SystemCallTable{Nothing, Nothing, Nothing, Nothing, Nothing, NothingResized, Nothing, Nothing,
                           Nothing, Nothing, Nothing, Nothing, Nothing, NothingPlayTime, Nothing};
}

SystemCallTable& SystemHooks() {
    static SystemCallTable calls = DefaultCalls();
    return calls;
}

void ResetSystemHooks() { SystemHooks() = DefaultCalls(); }
