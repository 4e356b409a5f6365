#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "wrenhold/core/result.hpp"

namespace wrenhold::shell {

using Json = nlohmann::ordered_json;

enum class ArgType { Any, Boolean, String };

struct ArgSpec {
    std::string key;
    ArgType type = ArgType::Any;
    bool nullable = false;
};

// Where a command's body runs. Commands that run scripts or probes go to a
// worker so the window stays responsive; the rest run on the dispatching thread.
enum class Execution { Inline, Worker };

// A command answers with a JSON result or rejects with a text.
using Reply = Result<Json>;

// The arguments of one call, already checked against the command's ArgSpecs.
class Args {
public:
    explicit Args(Json object) : object_(std::move(object)) {}
    const Json& operator[](const std::string& key) const;
    bool boolean(const std::string& key) const { return (*this)[key].get<bool>(); }
    std::string string(const std::string& key) const { return (*this)[key].get<std::string>(); }

private:
    Json object_;
};

struct CommandSpec {
    std::string name;
    std::vector<ArgSpec> args;
    std::function<Reply(const Args&)> run;
    Execution execution = Execution::Inline;
};

// Delivers the answer of one call. It answers exactly once: later answers are
// dropped, and a Responder dropped without answering rejects the call.
class Responder {
public:
    using Sink = std::function<void(const Reply&)>;
    Responder(std::string command, Sink sink);
    // A moved-from std::function is only "valid but unspecified" (some standard
    // libraries keep a small target), so the moves empty the source themselves:
    // otherwise both responders could answer the same call.
    Responder(Responder&& other) noexcept;
    // Taking over another call first rejects the one this responder still holds.
    Responder& operator=(Responder&& other) noexcept;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    void answer(const Reply& reply);

private:
    void reject_unanswered();

    std::string command_;
    Sink sink_;
};

// Runs worker commands off the dispatching thread.
class WorkerPool {
public:
    virtual ~WorkerPool() = default;
    virtual void post(std::function<void()> job) = 0;
};

class CommandTable {
public:
    void add(CommandSpec spec);
    bool contains(const std::string& name) const { return commands_.contains(name); }
    std::vector<std::string> names() const;
    // The registered spec of a command, or null when there is none.
    const CommandSpec* find(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }

    // Looks the command up, checks its arguments and runs it. The responder is
    // called exactly once, possibly later from a worker thread.
    void dispatch(const std::string& name, const Json& args, Responder responder, WorkerPool& workers) const;

    // Checks arguments only; an empty optional means the call may run.
    std::optional<std::string> check_arguments(const CommandSpec& spec, const Json& args) const;

private:
    std::map<std::string, CommandSpec> commands_;
};

}  // namespace wrenhold::shell
