/*
 * Writes errors to standard error, passes them to an optional observer, and remembers the
 * once-only reports so that repeats are dropped until forgotten.
 */
#include "base/ErrorLog.h"

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

static ErrorObserver& Observer() {
    static ErrorObserver observer;
    return observer;
}

void ReportError(const char* message, const char* module, int line) {
    std::fprintf(stderr, "%s - File: %s Line: %d \n", message, module, line);
    if (Observer()) Observer()(message, module, line);
}

void SetErrorObserver(ErrorObserver observer) { Observer() = std::move(observer); }

namespace {

// (subject, module, line, message) of every once-only line written.
std::set<std::tuple<int, std::string, int, std::string>>& ReportedOnce() {
    static std::set<std::tuple<int, std::string, int, std::string>> reported;
    return reported;
}

}  // namespace

void ReportErrorOnceFor(int subject, const char* message, const char* module, int line) {
    // The insertion succeeds only for a new combination, so the same subject with another message
    // or line is still reported.
    if (ReportedOnce().emplace(subject, module, line, message).second) ReportError(message, module, line);
}

void ForgetErrorsReportedOnce() { ReportedOnce().clear(); }
