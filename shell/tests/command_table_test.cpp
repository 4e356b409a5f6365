/*
 * Checks that a dispatched command is answered exactly one time, with either a value or an error
 * text that names the command. The parametrised cases send calls through a small table with inline
 * workers, so the answer is there when dispatch returns. The Responder tests then cover dropping,
 * answering twice and moving without a table. The last test uses a real thread pool, where
 * callbacks share a vector under a mutex and the test reads it after the pool is idle.
 */
#include "shell/commands/command_table.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "shell/commands/thread_pool.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::shell {
namespace {

using testing::InlineWorkers;

CommandTable sample_table() {
    CommandTable table;
    // Returns the argument untouched, so a resolved case shows what got through the argument
    // check.
    auto echo = [](const Args& args) -> Reply { return args["value"]; };
    table.add({"takes_bool", {{"value", ArgType::Boolean}}, echo});
    table.add({"takes_string", {{"value", ArgType::String}}, echo});
    // The third field admits null but does not make the key optional: {"value": null} resolves to
    // null, while an empty object is rejected.
    table.add({"takes_nullable", {{"value", ArgType::Any, true}}, echo});
    table.add({"takes_nothing", {}, [](const Args&) -> Reply { return Json{{"ok", true}}; }});
    // The exception has to come back as a rejection holding both the command name and "boom", not
    // escape from dispatch.
    table.add({"throws", {}, [](const Args&) -> Reply { throw std::runtime_error("boom"); }});
    return table;
}

// An empty result means a rejection is expected. That differs from Json(nullptr), which expects
// the call to resolve with null.
struct DispatchCase {
    std::string command;
    Json args;
    std::optional<Json> result;         // set when the call resolves
    std::vector<std::string> mentions;  // texts the rejection must hold
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.command << " " << c.args.dump(); }

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, AnswersOnceWithResultOrNamedError) {
    const auto& c = GetParam();
    auto table = sample_table();
    // Runs a posted job before post returns, so the locals captured by reference below are filled
    // without any waiting.
    InlineWorkers workers;
    int answers = 0;
    std::optional<Reply> reply;
    table.dispatch(c.command, c.args,
                   Responder(c.command,
                             [&](const Reply& r) {
                                 ++answers;
                                 reply = r;
                             }),
                   workers);
    // Fatal on purpose: with no answer, reply would be empty and the lines below would dereference
    // it.
    ASSERT_EQ(answers, 1);
    if (c.result) {
        ASSERT_TRUE(reply->ok()) << reply->error().message;
        EXPECT_EQ(reply->value(), *c.result);
    } else {
        ASSERT_FALSE(reply->ok()) << reply->value();
        for (const auto& text : c.mentions) {
            EXPECT_NE(reply->error().message.find(text), std::string::npos)
                << "'" << reply->error().message << "' should mention " << text;
        }
    }
}

// The rows pin down the matching rules: command names are case-sensitive, the number 1 is no
// Boolean, false and "" count as present values, null arguments will do for a command that
// declares none, and an undeclared key is ignored.
INSTANTIATE_TEST_SUITE_P(
    Rules, DispatchTest,
    ::testing::Values(DispatchCase{"no_such_command", Json::object(), std::nullopt, {"no_such_command"}},
                      DispatchCase{"Takes_Bool", {{"value", true}}, std::nullopt, {"Takes_Bool"}},
                      DispatchCase{"takes_bool", Json::object(), std::nullopt, {"value", "takes_bool"}},
                      DispatchCase{"takes_bool", {{"value", "yes"}}, std::nullopt, {"value", "takes_bool"}},
                      DispatchCase{"takes_bool", {{"value", 1}}, std::nullopt, {"value", "takes_bool"}},
                      DispatchCase{"takes_bool", {{"value", nullptr}}, std::nullopt, {"value", "takes_bool"}},
                      DispatchCase{"takes_bool", {{"value", false}}, Json(false), {}},
                      DispatchCase{"takes_string", {{"value", 5}}, std::nullopt, {"value", "takes_string"}},
                      DispatchCase{"takes_string", {{"value", ""}}, Json(""), {}},
                      DispatchCase{"takes_nullable", {{"value", nullptr}}, Json(nullptr), {}},
                      DispatchCase{"takes_nullable", {{"value", {{"a", 1}}}}, Json({{"a", 1}}), {}},
                      DispatchCase{
                          "takes_nullable", Json::object(), std::nullopt, {"value", "takes_nullable"}},
                      DispatchCase{"takes_nothing", nullptr, Json({{"ok", true}}), {}},
                      DispatchCase{"takes_nothing", {{"extra", 1}}, Json({{"ok", true}}), {}},
                      DispatchCase{"throws", Json::object(), std::nullopt, {"throws", "boom"}}));

TEST(ResponderTest, DroppedResponderRejectsOnceAndLaterAnswersAreIgnored) {
    std::vector<Reply> replies;
    {
        // Leaving the block destroys the responder unanswered, and its destructor delivers the
        // rejection. The vector is declared outside because the callback still writes to it at
        // that moment.
        Responder responder("lost_command", [&](const Reply& r) { replies.push_back(r); });
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NE(replies[0].error().message.find("lost_command"), std::string::npos);

    // Emptied so that the second half counts its answers from zero.
    replies.clear();
    Responder responder("twice", [&](const Reply& r) { replies.push_back(r); });
    responder.answer(Json(1));
    // Has no effect, since the first answer wins: replies holds 1 and never 2.
    responder.answer(Json(2));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].value(), Json(1));
}

TEST(ResponderTest, AnswersExactlyOnceAcrossMoves) {
    std::vector<Reply> replies;
    auto sink = [&](const Reply& r) { replies.push_back(r); };
    {
        Responder first("moved", sink);
        Responder second(std::move(first));
        // The calls that third holds before the real one get callbacks that do nothing, so the
        // rejections caused by replacing them do not reach replies.
        Responder third("placeholder", [](const Reply&) {});
        third = Responder("discarded", [](const Reply&) {});
        third = std::move(second);
        std::vector<Responder> held;
        held.push_back(std::move(third));
        held.reserve(16);  // moves the element again
        held.front().answer(Json("done"));
        // first, second and third are moved-from here; their destructors must stay silent.
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].value(), Json("done"));
}

TEST(ResponderTest, MoveAssignmentRejectsTheCallItReplaces) {
    std::vector<std::string> rejected;
    Responder target("replaced", [&](const Reply& r) { rejected.push_back(r.error().message); });
    // The assignment must settle the old call before taking the new one, or its caller would wait
    // forever. The incoming call has a silent callback, so just "replaced" is recorded.
    target = Responder("incoming", [](const Reply&) {});
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_NE(rejected[0].find("replaced"), std::string::npos);
}

TEST(ThreadPoolTest, WorkerCommandsAnswerFromAnotherThread) {
    CommandTable table;
    // Execution::Worker is what sends the handler to the pool passed to dispatch.
    table.add({"slow", {}, [](const Args&) -> Reply { return Json("done"); }, Execution::Worker});
    ThreadPool pool(2);
    std::mutex mutex;
    std::vector<std::thread::id> answered_on;
    for (int i = 0; i < 8; ++i) {
        table.dispatch("slow", Json::object(),
                       Responder("slow",
                                 [&](const Reply& r) {
                                     // A failed assertion here leaves just this callback, so that
                                     // answer goes unrecorded and the count of 8 fails as well.
                                     ASSERT_TRUE(r.ok());
                                     // Two pool threads can append at the same moment.
                                     std::lock_guard lock(mutex);
                                     answered_on.push_back(std::this_thread::get_id());
                                 }),
                       pool);
    }
    // Makes the unlocked reads below sound. It also lets the callbacks finish while the mutex and
    // vector exist, as both are destroyed before the pool, which was declared earlier.
    pool.wait_idle();
    ASSERT_EQ(answered_on.size(), 8u);
    for (auto id : answered_on) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

}  // namespace
}  // namespace wrenhold::shell
