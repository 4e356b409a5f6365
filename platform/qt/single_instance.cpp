#include "single_instance.hpp"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>

namespace wrenhold::qt {

namespace {
constexpr char kHandOver[] = "show\n";
}

QString SingleInstance::default_socket_path() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir(runtime).exists()) {
        return QDir::temp().filePath(QStringLiteral("app.wrenhold.desktop-%1.instance").arg(::getuid()));
    }
    return QDir(runtime).filePath(QStringLiteral("app.wrenhold.desktop.instance"));
}

bool SingleInstance::hand_over_to_running_instance() {
    QLocalSocket socket;
    socket.connectToServer(socket_path_);
    if (!socket.waitForConnected(1000)) {
        return false;
    }
    socket.write(kHandOver);
    if (!socket.waitForBytesWritten(1000)) {
        return false;
    }
    // Wait for the running instance to read it before going away.
    socket.waitForReadyRead(2000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(std::function<void()> on_second_launch) {
    on_second_launch_ = std::move(on_second_launch);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socket_path_)) {
        // Nobody answered the hand-over, so the socket file is stale.
        QLocalServer::removeServer(socket_path_);
        if (!server_.listen(socket_path_)) {
            return false;
        }
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().contains('\n')) {
                    client->write("ok\n");
                    client->flush();
                    on_second_launch_();
                }
            });
        }
    });
    return true;
}

}  // namespace wrenhold::qt
