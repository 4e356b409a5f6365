/*
 * Lists the windows a user can choose to share, each with its id and title. The entry point opens
 * one connection, takes the first screen's root window, gets candidates from client_list, drops
 * those that pickable rejects or that have no title, and returns the rest. The managed flag set by
 * client_list decides whether pickable accepts unmapped windows. Every helper waits for the
 * server's reply and treats a missing one as nothing found, so a window may vanish between steps.
 */
#include "screenshare/linux/x11_windows.hpp"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "screenshare/text_utils.hpp"

namespace wrenhold::screenshare {

namespace {

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 1 asks only for an atom that already exists, so an unknown name gives XCB_ATOM_NONE, which
// callers test for.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type) {
    // The length counts 4-byte units, so at most 65536 × 4 = 262144 bytes are read and a longer
    // value is cut there.
    auto cookie = xcb_get_property(c, 0, window, name, type, 0, 1 << 16);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error), &std::free);
    // xcb hands ownership of the error to the caller that passed a pointer for it.
    std::free(error);
    return reply;
}

// The top-level windows, and whether a window manager listed them (its
// client list holds minimized windows too, which are unmapped).
std::vector<xcb_window_t> client_list(xcb_connection_t* c, xcb_window_t root, bool& managed) {
    std::vector<xcb_window_t> out;
    managed = true;
    xcb_atom_t list = atom(c, "_NET_CLIENT_LIST");
    if (list != XCB_ATOM_NONE) {
        auto reply = property(c, root, list, XCB_ATOM_WINDOW);
        if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
            auto* windows = static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
            // The length is in bytes and each id takes 4, so 12 bytes make three windows. An empty
            // list still counts as managed and does not fall back to the root's children.
            out.assign(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
            return out;
        }
    }
    // No window manager: the mapped children of the root are the top-level windows.
    managed = false;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree) return out;
    auto* children = xcb_query_tree_children(tree.get());
    out.assign(children, children + xcb_query_tree_children_length(tree.get()));
    return out;
}

bool pickable(xcb_connection_t* c, xcb_window_t window, bool managed) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (!attributes || attributes->override_redirect) return false;
    // A managed client that is minimized is unmapped, yet still a window the
    // user may pick; unmapped children of a bare root are hidden helpers.
    if (!managed && attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    auto transient = property(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return !(transient && transient->type == XCB_ATOM_WINDOW &&
             xcb_get_property_value_length(transient.get()) >= 4);
}

std::string title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t net_name, xcb_atom_t utf8) {
    auto text = [](const Reply<xcb_get_property_reply_t>& reply) -> std::string {
        if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return {};
        return utf8_lossy(
            std::string_view(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))));
    };
    std::string name;
    if (net_name != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) name = text(property(c, window, net_name, utf8));
    // WM_NAME is read only when _NET_WM_NAME is missing or blank. Its type varies, hence ANY;
    // text() insists on 8-bit data.
    if (is_blank(name)) name = text(property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY));
    return std::string(trim(name));
}

}  // namespace

std::vector<WindowSource> x11_top_level_windows() {
    // xcb reports errors with each reply, so a window that closes meanwhile
    // is simply skipped instead of ending the process.
    Connection connection(xcb_connect(nullptr, nullptr));
    std::vector<WindowSource> out;
    // xcb_connect returns an object even on failure, so the error check is what detects an
    // unreachable server. That object must still be disconnected, which Connection does.
    if (!connection || xcb_connection_has_error(connection.get())) return out;
    xcb_connection_t* c = connection.get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto screen = xcb_setup_roots_iterator(setup);
    if (screen.rem == 0) return out;
    // Looked up once, because each atom costs a round trip that the loop would otherwise repeat
    // per window.
    const xcb_atom_t net_name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    bool managed = false;
    for (xcb_window_t window : client_list(c, screen.data->root, managed)) {
        if (!pickable(c, window, managed)) continue;
        auto name = title(c, window, net_name, utf8);
        if (!name.empty()) out.push_back({window, name});
    }
    return out;
}

}  // namespace wrenhold::screenshare
