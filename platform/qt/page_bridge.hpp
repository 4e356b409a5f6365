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

    PageBridge(Invoker invoker, QObject* parent) : QObject(parent), invoker_(std::move(invoker)) {}

    Q_INVOKABLE void invoke(const QString& id, const QString& command, const QString& args_json) {
        invoker_(this, id, command, args_json);
    }

signals:
    void replied(const QString& id, bool ok, const QString& json);
    void eventEmitted(const QString& name, const QString& payload_json);

private:
    Invoker invoker_;
};

}  // namespace wrenhold::qt
