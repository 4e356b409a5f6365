#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>

#include "asset_scheme.hpp"
#include "qt_window_shell.hpp"
#include "tray.hpp"

namespace wrenhold::qt {

// A local socket that lets end-to-end tests drive the running program the way
// a person would: read the page, choose tray items, close or grab the main
// window, and read what the asset origin answers for a path (its headers too,
// which the page itself cannot see). Only listens when WRENHOLD_TEST_CONTROL
// names a socket path, which is created readable by this user only.
class TestControl : public QObject {
    Q_OBJECT
public:
    TestControl(QtWindowShell& windows, Tray& tray, const AssetSchemeHandler* assets,
                QObject* parent = nullptr)
        : QObject(parent), windows_(windows), tray_(tray), assets_(assets) {}

    bool listen(const QString& socket_path);

private:
    void handle(class QLocalSocket* client, const QByteArray& line);

    QtWindowShell& windows_;
    Tray& tray_;
    const AssetSchemeHandler* assets_;  // none while pages come from the dev server
    QLocalServer server_;
};

}  // namespace wrenhold::qt
