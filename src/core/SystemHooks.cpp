/*
 * Holds the table through which the main loop calls the other subsystems, with harmless defaults
 * so that entries can be called without a null test.
 */
#include "core/SystemHooks.h"

#include "objects/Object.h"

static void Nothing() {}
static void NothingResized(int, int, float) {}

// The subsystems the main loop drives, in the order of the table's fields.
static SystemCallTable DefaultCalls() {
    // Filled by position: NothingResized must stay sixth, where viewResized takes its three
    // arguments.
    SystemCallTable calls{Nothing, Nothing, Nothing, Nothing, Nothing, NothingResized, Nothing, Nothing,
                          Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing};
    calls.deferredObjectWork = ProcessDeferredObjects;
    calls.releaseObjects = ReleaseAllObjects;
    return calls;
}

SystemCallTable& SystemCalls() {
    static SystemCallTable calls = DefaultCalls();
    return calls;
}

void ResetSystemHooks() { SystemCalls() = DefaultCalls(); }
