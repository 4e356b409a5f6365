#pragma once

#include <string>
#include <string_view>

namespace wrenhold::appaudio_helper {

// The helper's standard-error lines. Each line is handed over complete,
// starting with "info: ", "warn: " or "error: " and without its line end.
class DiagnosticLog {
public:
    virtual ~DiagnosticLog() = default;
    virtual void line(std::string_view text) = 0;
};

// Writes each line to standard error at once (stderr is unbuffered), so the
// reader sees progress as it happens.
class StandardErrorLog final : public DiagnosticLog {
public:
    void line(std::string_view text) override;
};

// printf-style formatting of one line.
[[gnu::format(printf, 1, 2)]] std::string format_line(const char* format, ...);

}  // namespace wrenhold::appaudio_helper
