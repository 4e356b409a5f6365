/*
 * Converts between plain program names and the escaped text of desktop entry files. Writing puts
 * two layers around an argument, Exec quoting inside and string escapes outside, and exec_program
 * takes them off from the outside in before it turns "%%" back into "%". desktop_entry_keys leaves
 * values escaped, so an Exec value it returns still has to pass through exec_program to give the
 * program.
 */
#include "wrenhold/posix/desktop_entry.hpp"

namespace wrenhold::posix {
namespace {

constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInsideQuotes = "\"`$\\";

std::string_view trim_spaces(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // The set for the end also holds the carriage return, which files with CRLF line ends leave
    // before the newline.
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string unescape_desktop_string(std::string_view value) {
    std::string plain;
    for (std::size_t index = 0; index < value.size(); ++index) {
        char current = value[index];
        // A backslash at the very end has nothing to escape and is kept.
        if (current != '\\' || index + 1 == value.size()) {
            plain += current;
            continue;
        }
        char next = value[index + 1];
        switch (next) {
            case 's':
                plain += ' ';
                break;
            case 'n':
                plain += '\n';
                break;
            case 't':
                plain += '\t';
                break;
            case 'r':
                plain += '\r';
                break;
            case '\\':
                plain += '\\';
                break;
            default:
                // Not a string escape: left for the Exec quoting rules.
                plain += current;
                plain += next;
                break;
        }
        // Steps over the second character of the pair, so that two backslashes followed by "n"
        // give a backslash and an "n", not a newline.
        ++index;
    }
    return plain;
}

// Pairs are taken from the left: "100%%" becomes "100%", and "%%%" becomes "%%". A single "%", as
// in the field code "%u", stays.
std::string undouble_percent(std::string_view text) {
    std::string plain;
    for (std::size_t index = 0; index < text.size(); ++index) {
        plain += text[index];
        if (text[index] == '%' && index + 1 < text.size() && text[index + 1] == '%') {
            ++index;
        }
    }
    return plain;
}

}  // namespace

std::string escape_desktop_string(std::string_view value) {
    std::string escaped;
    for (char current : value) {
        switch (current) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += current;
                break;
        }
    }
    return escaped;
}

std::string quote_exec_argument(std::string_view argument) {
    std::string with_field_codes_escaped;
    for (char current : argument) {
        with_field_codes_escaped += current;
        if (current == '%') {
            with_field_codes_escaped += '%';
        }
    }
    // An empty argument is written as a pair of quotes, since without them it would vanish from
    // the command line.
    bool needs_quotes = argument.empty() || argument.find_first_of(kReservedInExec) != std::string_view::npos;
    if (!needs_quotes) {
        return escape_desktop_string(with_field_codes_escaped);
    }
    std::string quoted = "\"";
    // The argument "$a b" becomes "\$a b" within its quotes, and the string escaping below then
    // doubles that backslash.
    for (char current : with_field_codes_escaped) {
        if (kEscapedInsideQuotes.find(current) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += current;
    }
    quoted += '"';
    return escape_desktop_string(quoted);
}

std::optional<std::string> exec_program(std::string_view exec_value) {
    std::string command = unescape_desktop_string(exec_value);
    std::string_view rest = command;
    auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    rest.remove_prefix(start);
    std::string program;
    // An unquoted program ends at the first blank: "my%%app --x" gives "my%app".
    if (rest.front() != '"') {
        program = rest.substr(0, rest.find_first_of(" \t"));
        return undouble_percent(program);
    }
    for (std::size_t index = 1; index < rest.size(); ++index) {
        char current = rest[index];
        if (current == '"') {
            return undouble_percent(program);
        }
        // Inside quotes a backslash is dropped only before a quote, backtick, dollar sign or
        // backslash; before other characters it is part of the name.
        if (current == '\\' && index + 1 < rest.size() &&
            kEscapedInsideQuotes.find(rest[index + 1]) != std::string_view::npos) {
            current = rest[++index];
        }
        program += current;
    }
    return std::nullopt;
}

std::map<std::string, std::string> desktop_entry_keys(std::string_view file_text) {
    std::map<std::string, std::string> keys;
    bool in_entry_group = false;
    while (!file_text.empty()) {
        auto line_end = file_text.find('\n');
        std::string_view line = trim_spaces(file_text.substr(0, line_end));
        // The last line may lack a newline; the whole rest is then consumed, which ends the loop.
        file_text.remove_prefix(line_end == std::string_view::npos ? file_text.size() : line_end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Each group header decides anew, so keys under a later group such as "[Desktop Action
            // new]" are not collected.
            in_entry_group = line == "[Desktop Entry]";
            continue;
        }
        auto equals = line.find('=');
        if (!in_entry_group || equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = trim_spaces(line.substr(0, equals));
        if (key.find('[') != std::string_view::npos) {
            continue;
        }
        // emplace keeps the first value when a key is repeated. Only the first "=" splits the
        // line: "Exec=env A=1 app" gives key "Exec" and value "env A=1 app".
        keys.emplace(std::string(key), std::string(trim_spaces(line.substr(equals + 1))));
    }
    return keys;
}

}  // namespace wrenhold::posix
