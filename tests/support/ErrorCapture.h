#pragma once
// Collects every ReportError call made while the capture is alive, so tests
// can assert which error line was produced and how often.

#include <string>
#include <vector>

struct CapturedError {
    std::string message;
    std::string module;
    int line;
};

class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const std::vector<CapturedError>& errors() const { return errors_; }
    int Count(const std::string& message) const;
    bool Has(const std::string& message, const std::string& module, int line) const;
    void Clear() { errors_.clear(); }

private:
    std::vector<CapturedError> errors_;
};
