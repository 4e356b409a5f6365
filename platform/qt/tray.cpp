#include "tray.hpp"

#include <QCursor>

#include "shell/app/app_config.hpp"

namespace wrenhold::qt {

Tray::Tray(const QIcon& icon, Actions actions, QObject* parent)
    : QObject(parent), icon_(icon), actions_(std::move(actions)) {
    for (const auto& item : shell::kTrayMenu) {
        QAction* action =
            menu_.addAction(QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
        std::string id(item.id);
        action->setObjectName(QString::fromStdString(id));
        connect(action, &QAction::triggered, this, [this, id] { trigger(id); });
    }
    icon_.setToolTip(
        QString::fromUtf8(shell::kTrayTooltip.data(), static_cast<qsizetype>(shell::kTrayTooltip.size())));
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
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
