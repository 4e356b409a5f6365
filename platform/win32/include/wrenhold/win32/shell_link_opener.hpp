#pragma once

#include <string>
#include <string_view>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::win32 {

// Whether a text is a link the opener hands on: it begins with one of the
// schemes the pages' links may use (http, https, mailto, tel; any letter case).
bool is_openable_link(std::string_view url);

// Opens links with ShellExecuteW, which hands them to the user's default
// handler. Only links are passed on: ShellExecuteW would also start any
// program or open any file whose path it is given.
class ShellLinkOpener final : public platform::LinkOpener {
public:
    Status open(const std::string& url) override;
};

}  // namespace wrenhold::win32
