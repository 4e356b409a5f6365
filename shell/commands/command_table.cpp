#include "shell/commands/command_table.hpp"

#include <stdexcept>
#include <utility>

namespace wrenhold::shell {

namespace {

const char* type_word(ArgType type) {
    switch (type) {
        case ArgType::Boolean:
            return "a boolean";
        case ArgType::String:
            return "a string";
        case ArgType::Any:
            break;
    }
    return "a value";
}

bool has_type(const Json& value, ArgType type) {
    switch (type) {
        case ArgType::Boolean:
            return value.is_boolean();
        case ArgType::String:
            return value.is_string();
        case ArgType::Any:
            break;
    }
    return true;
}

}  // namespace

const Json& Args::operator[](const std::string& key) const {
    static const Json null_value;
    auto it = object_.find(key);
    return it == object_.end() ? null_value : *it;
}

Responder::Responder(std::string command, Sink sink) : command_(std::move(command)), sink_(std::move(sink)) {}

Responder::Responder(Responder&& other) noexcept
    : command_(std::move(other.command_)), sink_(std::exchange(other.sink_, nullptr)) {}

Responder& Responder::operator=(Responder&& other) noexcept {
    if (this != &other) {
        reject_unanswered();
        command_ = std::move(other.command_);
        sink_ = std::exchange(other.sink_, nullptr);
    }
    return *this;
}

void Responder::reject_unanswered() {
    if (sink_) {
        answer(fail("command " + command_ + " ended without an answer"));
    }
}

Responder::~Responder() { reject_unanswered(); }

void Responder::answer(const Reply& reply) {
    if (!sink_) {
        return;
    }
    auto sink = std::exchange(sink_, nullptr);
    sink(reply);
}

void CommandTable::add(CommandSpec spec) {
    auto name = spec.name;
    if (!commands_.emplace(name, std::move(spec)).second) {
        throw std::logic_error("command registered twice: " + name);
    }
}

std::vector<std::string> CommandTable::names() const {
    std::vector<std::string> out;
    for (const auto& [name, spec] : commands_) {
        out.push_back(name);
    }
    return out;
}

std::optional<std::string> CommandTable::check_arguments(const CommandSpec& spec, const Json& args) const {
    if (!spec.args.empty() && !args.is_object()) {
        return "invalid args for command " + spec.name + ": expected an argument object";
    }
    for (const auto& arg : spec.args) {
        auto it = args.find(arg.key);
        if (it == args.end()) {
            return "invalid args `" + arg.key + "` for command `" + spec.name + "`: command " + spec.name +
                   " missing required key " + arg.key;
        }
        if (it->is_null() && arg.nullable) {
            continue;
        }
        if (it->is_null() || !has_type(*it, arg.type)) {
            return "invalid args `" + arg.key + "` for command `" + spec.name + "`: expected " +
                   type_word(arg.type) + ", got " + it->dump();
        }
    }
    return std::nullopt;
}

void CommandTable::dispatch(const std::string& name, const Json& args, Responder responder,
                            WorkerPool& workers) const {
    auto found = commands_.find(name);
    if (found == commands_.end()) {
        responder.answer(fail("command " + name + " not found"));
        return;
    }
    const CommandSpec& spec = found->second;
    if (auto problem = check_arguments(spec, args)) {
        responder.answer(fail(*problem));
        return;
    }
    auto run = [&spec, args, responder = std::move(responder)]() mutable {
        try {
            responder.answer(spec.run(Args(args)));
        } catch (const std::exception& e) {
            // A command body must not take the shell down; the page sees the text.
            responder.answer(fail("command " + spec.name + " failed: " + e.what()));
        }
    };
    if (spec.execution == Execution::Worker) {
        workers.post([job = std::make_shared<decltype(run)>(std::move(run))] { (*job)(); });
    } else {
        run();
    }
}

}  // namespace wrenhold::shell
