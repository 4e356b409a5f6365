#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace wrenhold::qt {

// The object a page reaches over the web channel as "wrenholdShell".
// Arguments and results travel as JSON texts so that the core's JSON library
// decides their meaning, not Qt's variant conversions.
class PageBridge : public QObject {
    Q_OBJECT
public:
    using Invoker = std::function<void(PageBridge* self, const QString& id, const QString& command,
                                       const QString& args_json)>;

    using LinkOpener = std::function<void(const QString& url)>;

    PageBridge(Invoker invoker, LinkOpener open_link, QObject* parent)
        : QObject(parent), invoker_(std::move(invoker)), open_link_(std::move(open_link)) {}

    Q_INVOKABLE void invoke(const QString& id, const QString& command, const QString& args_json) {
        invoker_(this, id, command, args_json);
    }
    // The page's link-click handler: a link the user wants in a new window.
    Q_INVOKABLE void openLink(const QString& url) { open_link_(url); }

signals:
    void replied(const QString& id, bool ok, const QString& json);
    void eventEmitted(const QString& name, const QString& payload_json);

private:
    Invoker invoker_;
    LinkOpener open_link_;
};

}  // namespace wrenhold::qt
