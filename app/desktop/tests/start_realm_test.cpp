/*
 * Runs entry_page_with_start_realm over a table of variable values and compares the resulting
 * page, with a map standing in for the process environment.
 */
#include "app/desktop/start_realm.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace wrenhold::desktop {
namespace {

// A name missing from the map reads as unset, which differs from a name set to an empty text.
class FakeEnvironment : public platform::Environment {
public:
    std::map<std::string, std::string> values;
    std::optional<std::string> get(const std::string& name) const override {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
};

TEST(StartRealm, EntryPageCarriesOnlyAPlainWebAddress) {
    struct Case {
        std::optional<std::string> variable;
        std::string page;
    };
    // The literal with the right-to-left override is split because a hex escape takes as many hex
    // digits as follow, and the "e" of "evil" is one. The 3000 letters exceed the 2048 limit.
    const Case cases[] = {
        {std::nullopt, "index.html"},
        {"http://127.0.0.1:3000", "index.html?realm=http%3A%2F%2F127.0.0.1%3A3000"},
        {"https://realm.example/a?b=c&d", "index.html?realm=https%3A%2F%2Frealm.example%2Fa%3Fb%3Dc%26d"},
        {"", "index.html"},
        {"javascript:alert(1)", "index.html"},
        {"file:///etc/passwd", "index.html"},
        {"http://a b", "index.html"},
        {"http://a\nb", "index.html"},
        {"http://r\xe2\x80\xae"
         "evil",
         "index.html"},
        {"http://" + std::string(3000, 'a'), "index.html"},
    };
    for (const auto& c : cases) {
        FakeEnvironment environment;
        if (c.variable) environment.values["WRENHOLD_START_REALM"] = *c.variable;
        EXPECT_EQ(entry_page_with_start_realm("index.html", environment), c.page)
            << (c.variable ? *c.variable : "(unset)");
    }
}

}  // namespace
}  // namespace wrenhold::desktop
