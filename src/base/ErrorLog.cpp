#include "base/ErrorLog.h"

#include <cstdio>

static ErrorObserver& Observer() {
    static ErrorObserver observer;
    return observer;
}

void ReportError(const char* message, const char* module, int line) {
    std::fprintf(stderr, "%s - File: %s Line: %d \n", message, module, line);
    if (Observer()) Observer()(message, module, line);
}

void SetErrorObserver(ErrorObserver observer) { Observer() = std::move(observer); }
