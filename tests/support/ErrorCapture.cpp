/*
 * Registers an observer with the error log for as long as the object lives and answers queries
 * over what it stored.
 */
#include "ErrorCapture.h"

#include "base/ErrorLog.h"

ErrorCapture::ErrorCapture() {
    // The lambda captures this, so the object must keep its address; the deleted copy operations
    // ensure that.
    SetErrorObserver([this](const std::string& m, const std::string& mod, int line) {
        errors_.push_back({m, mod, line});
    });
}

ErrorCapture::~ErrorCapture() { SetErrorObserver(nullptr); }

int ErrorCapture::Count(const std::string& message) const {
    int n = 0;
    for (const auto& e : errors_) n += e.message == message ? 1 : 0;
    return n;
}

bool ErrorCapture::Has(const std::string& message, const std::string& module, int line) const {
    for (const auto& e : errors_) {
        if (e.message == message && e.module == module && e.line == line) return true;
    }
    return false;
}
