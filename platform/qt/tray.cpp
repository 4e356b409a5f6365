/*
 * Builds the tray menu from the spec and sends each chosen item, by its id, through trigger() to
 * its action, the same way a direct caller goes.
 */
#include "tray.hpp"

#include <QCursor>

namespace wrenhold::qt {

Tray::Tray(const QIcon& icon, const platform::TraySpec& spec, Actions actions, QObject* parent)
    : QObject(parent), icon_(icon), actions_(std::move(actions)) {
    for (const auto& item : spec.menu) {
        QAction* action = menu_.addAction(QString::fromStdString(item.text));
        std::string id = item.id;
        action->setObjectName(QString::fromStdString(id));
        connect(action, &QAction::triggered, this, [this, id] { trigger(id); });
    }
    icon_.setToolTip(QString::fromStdString(spec.tooltip));
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The context menu above answers the right button; a plain click arrives as Trigger and
        // has to open the same menu by hand, at the pointer.
        if (reason == QSystemTrayIcon::Trigger) {
            menu_.popup(QCursor::pos());
        }
    });
    icon_.show();
}

bool Tray::trigger(const std::string& item_id) {
    auto it = actions_.find(item_id);
    if (it == actions_.end()) {
        return false;
    }
    it->second();
    return true;
}

}  // namespace wrenhold::qt
