#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <string>

namespace wrenhold::qt {

// The tray icon and its menu. Either mouse button opens the menu.
class Tray : public QObject {
    Q_OBJECT
public:
    using Actions = std::map<std::string, std::function<void()>>;  // by item id

    Tray(const QIcon& icon, Actions actions, QObject* parent = nullptr);

    // Runs a menu item as if it had been chosen; false for an unknown id.
    bool trigger(const std::string& item_id);

private:
    QSystemTrayIcon icon_;
    QMenu menu_;
    Actions actions_;
};

}  // namespace wrenhold::qt
