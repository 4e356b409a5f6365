#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <functional>

namespace wrenhold::qt {

// Listens on a per-user local socket and hands every complete line a client
// sends to on_line. A stale socket file left by a crashed run is replaced.
inline bool serve_lines(QLocalServer& server, const QString& path, QObject* context,
                        std::function<void(QLocalSocket* client, const QByteArray& line)> on_line) {
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(path)) {
        QLocalServer::removeServer(path);
        if (!server.listen(path)) {
            return false;
        }
    }
    QObject::connect(&server, &QLocalServer::newConnection, context, [&server, context, on_line] {
        while (QLocalSocket* client = server.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, context, [client, on_line] {
                while (client->canReadLine()) {
                    on_line(client, client->readLine().trimmed());
                }
            });
        }
    });
    return true;
}

}  // namespace wrenhold::qt
