/*
 * Runs the process query through PowerShell and turns its answer into process entries. list()
 * starts the command from process_query_spec() under a time and an output bound and hands the
 * finished run to parse_process_query(). That checks the exit code, size, UTF-8 and JSON in this
 * order, and builds the JSON tree only after the last check. A failed check is an error for the
 * whole query, while an odd element is left out or loses a field.
 */
#include "wrenhold/win32/powershell_process_list.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "shell/text/trim_space.hpp"
#include "shell/text/utf8_lossy.hpp"
#include "wrenhold/win32/creation_date.hpp"

namespace wrenhold::shell {
std::string_view game_processes_script();
}

namespace wrenhold::win32 {

namespace {

using shell::trim_space;
using shell::utf8_lossy;
using shell::utf8_problem;

using Json = nlohmann::json;

// A first pass over the output that builds nothing: it finds a parse error
// with the parser's own message, and stops at the first element past the
// limit, so a runaway list never becomes a tree in memory.
class ListShapeCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Returning false ends the parse, here as in value(); problem tells afterwards which of
        // the two it was.
        problem = error.what();
        return false;
    }

    std::optional<std::string> problem;

private:
    // Counts the elements of the outer array; an outer object is one entry.
    bool value() {
        // Depth 1 is directly inside the outermost container. In [1,{"a":2}] the 1 and the object
        // count, but not the 2, which belongs to an element counted already.
        if (depth_ != 1) return true;
        if (++elements_ <= platform::kMaxListedProcesses) return true;
        problem = "the process list has more than " + std::to_string(platform::kMaxListedProcesses) +
                  " entries; it is refused";
        return false;
    }
    bool open() {
        // Counted before the depth grows, so that a container counts at the level it stands in.
        bool counted = value();
        ++depth_;
        return counted;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
    std::size_t elements_ = 0;
};

std::uint32_t process_id(const Json& value) {
    // The range is checked in 64 bits before the value is narrowed: 4294967295 is kept, while
    // 4294967297 would be cut to 1 and gives 0 instead, as do -1, 12.5 and text.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;
    if (value.is_number_unsigned() && value.get<std::uint64_t>() < kLimit) {
        return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
        static_cast<std::uint64_t>(value.get<std::int64_t>()) < kLimit) {
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    }
    return 0;
}

std::optional<platform::ListedProcess> listed_process(const Json& element) {
    if (!element.is_object()) return std::nullopt;
    auto name = element.find("Name");
    if (name == element.end() || !name->is_string()) return std::nullopt;
    platform::ListedProcess process{.name = name->get<std::string>()};
    if (auto id = element.find("ProcessId"); id != element.end()) {
        process.pid = process_id(*id);
    }
    // A start time that is null or unreadable stays unknown; the process is listed all the same.
    if (auto date = element.find("CreationDate"); date != element.end() && date->is_string()) {
        process.started_at = creation_date_seconds(date->get_ref<const std::string&>());
    }
    return process;
}

}  // namespace

platform::ProcessSpec process_query_spec() {
    platform::ProcessSpec spec;
    spec.program = "powershell";
    spec.args = {"-NoProfile", "-NonInteractive", "-Command", std::string(shell::game_processes_script())};
    // With no input attached, PowerShell can't sit waiting for some.
    spec.stdin_mode = platform::StreamMode::Null;
    return spec;
}

Result<std::vector<platform::ListedProcess>> parse_process_query(const platform::CompletedProcess& done) {
    // A run ended by a signal has no code, and an empty optional also differs from 0, so both
    // kinds of failure come in here.
    if (done.status.code != 0) {
        auto message = std::string(trim_space(utf8_lossy(done.stderr_text)));
        if (!message.empty()) return fail(message);
        // A query that failed in silence still says how it ended.
        return fail(done.status.code
                        ? "the process query ended with exit code " + std::to_string(*done.status.code)
                        : "the process query was ended by signal " +
                              std::to_string(done.status.signal.value_or(0)));
    }
    // list() gives the same bound to the run; here it also holds for a run handed in directly,
    // before the passes below read the text.
    if (done.stdout_text.size() > kMaxProcessQueryOutput) {
        return fail("the process list is " + std::to_string(done.stdout_text.size()) + " bytes, more than " +
                    std::to_string(kMaxProcessQueryOutput) + "; it is refused");
    }
    if (auto problem = utf8_problem(done.stdout_text)) {
        return fail(*problem);
    }
    auto text = trim_space(done.stdout_text);
    std::vector<platform::ListedProcess> processes;
    // Blank output is an empty list; the JSON parser would refuse it.
    if (text.empty()) {
        return processes;
    }
    ListShapeCheck check;
    if (!Json::sax_parse(text, &check) || check.problem) {
        return fail(check.problem.value_or("the process list is not JSON"));
    }
    // The pass above has shown that the text parses and keeps to the entry limit, so this second
    // parse is not expected to give a discarded value.
    const Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Any other JSON value, such as a bare string, passes both branches and gives an empty list.
    if (parsed.is_object()) {
        if (auto process = listed_process(parsed)) processes.push_back(std::move(*process));
    } else if (parsed.is_array()) {
        for (const auto& element : parsed) {
            if (auto process = listed_process(element)) processes.push_back(std::move(*process));
        }
    }
    return processes;
}

Result<std::vector<platform::ListedProcess>> PowerShellProcessList::list(std::stop_token stop) {
    auto done = platform::run_to_completion(
        launcher_, process_query_spec(),
        {.time = kProcessQueryBound, .output_bytes = kMaxProcessQueryOutput, .stop = std::move(stop)});
    // An error of the run itself is passed on as it is; how the script ended is judged by the
    // parser.
    if (!done) {
        return done.error();
    }
    return parse_process_query(*done);
}

}  // namespace wrenhold::win32
