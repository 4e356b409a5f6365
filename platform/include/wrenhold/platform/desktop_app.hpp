#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenhold::platform {

// What a window-system backend is told about the program it shows, and what
// it asks of that program. Plain data and one interface, so that a backend
// needs nothing from the program's own headers.

// One file served to the program's own pages. The bytes live as long as the program.
struct PageAsset {
    std::string_view mime_type;
    std::span<const unsigned char> bytes;
};

// Answers a request path of the asset origin ("/index.html", "/channels/7")
// with a file, or with nothing.
using AssetLookup = std::function<std::optional<PageAsset>(std::string_view request_path)>;

struct WindowSpec {
    std::string label;
    std::string title;
    int width = 0;  // inner size in logical pixels
    int height = 0;
    int minimum_width = 0;  // 0 x 0: no minimum
    int minimum_height = 0;
};

struct TrayItem {
    std::string id;
    std::string text;
};

struct TraySpec {
    std::string tooltip;
    std::vector<TrayItem> menu;  // in menu order
};

// Fixed before the window system starts.
struct DesktopApp {
    std::string product_name;
    std::string company_name;
    std::string version;
    std::string identifier;         // names per-user files, such as the single-instance socket
    std::string browser_arguments;  // for the browser engine, before it starts
    std::string icon_path;          // the window and tray icon: a file, or a path into embedded resources
    std::string bridge_script;      // runs in pages with the bridge, after the backend's own page API
    AssetLookup assets;             // the asset origin's files
    std::string entry_page;         // the main window's page at the asset origin
    std::optional<std::string> dev_server_url;  // when set, pages come from here instead of the assets
    std::filesystem::path storage_folder;       // web storage and cache of the pages
    WindowSpec main_window;                     // shows entry_page, with the bridge
    TraySpec tray;
};

// What the window system hands on to the program. Every call but reply's
// comes on the window thread.
class AppDelegate {
public:
    // Answers one call: ok and the result as JSON text, or not ok and the error text.
    using CallReply = std::function<void(bool ok, const std::string& json_or_error)>;

    virtual ~AppDelegate() = default;

    // A page with the bridge called a command with its argument object as
    // JSON text. reply is called exactly once, possibly later on another thread.
    virtual void page_call(const std::string& command, const std::string& args_json, CallReply reply) = 0;
    // The user asks to close the main window. True: it goes to the tray and
    // the program has hidden it. False: the page is asked next, and the window
    // closes only if it agrees (main_window_closing comes first).
    virtual bool main_window_closes_to_tray() = 0;
    // The page agreed to the close; returns once what must end before the
    // window goes has ended.
    virtual void main_window_closing() = 0;
    virtual void tray_item_chosen(const std::string& item_id) = 0;
    // The session ends or a terminal interrupts the program (SIGTERM, SIGHUP,
    // SIGINT): the same as quitting from the tray.
    virtual void quit_requested() = 0;
    // A page asked for a link in a new window, or clicked one with a modifier
    // that asks for one: the program opens it elsewhere.
    virtual void new_window_link(const std::string& url) = 0;
    // The program was started again while this instance runs.
    virtual void second_launch() = 0;
};

}  // namespace wrenhold::platform
