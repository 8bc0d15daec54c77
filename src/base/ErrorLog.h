#pragma once
// The game's one way of reporting a recoverable error: a line on standard
// error naming the message, the module's source path (for example
// "src\\Object") and a line number. Execution then carries on.
// Uses: base.

#include <functional>
#include <string>

void ReportError(const char* message, const char* module, int line);

// For a fault that would repeat every frame for the same subject (an object
// identifier, a camera): the line is written the first time only, until the
// subjects are forgotten (every level load releases the objects).
void ReportErrorOnceFor(int subject, const char* message, const char* module, int line);
void ForgetErrorsReportedOnce();

// Tests observe reported errors through this hook; when set, every report is
// passed to it as well as written to standard error.
using ErrorObserver = std::function<void(const std::string& message, const std::string& module, int line)>;
void SetErrorObserver(ErrorObserver observer);
