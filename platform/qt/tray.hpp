#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <string>

#include "wrenhold/platform/desktop_app.hpp"

namespace wrenhold::qt {

// The tray icon and its menu. Either mouse button opens the menu.
class Tray : public QObject {
    Q_OBJECT
public:
    using Actions = std::map<std::string, std::function<void()>>;  // by item id

    // Each menu item of spec runs the action under its id.
    Tray(const QIcon& icon, const platform::TraySpec& spec, Actions actions, QObject* parent = nullptr);

    // Runs a menu item as if it had been chosen; false for an unknown id.
    bool trigger(const std::string& item_id);

private:
    QSystemTrayIcon icon_;
    QMenu menu_;
    Actions actions_;
};

}  // namespace wrenhold::qt
