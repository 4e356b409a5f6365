/*
 * Uses a local socket to let a later launch reach the one already running: it sends a line and
 * waits briefly for the reply, while the first launch serves such lines and runs its callback.
 */
#include "single_instance.hpp"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>

#include "local_line_server.hpp"

namespace wrenhold::qt {

namespace {
constexpr char kHandOver[] = "show\n";
}

QString SingleInstance::default_socket_path(const QString& identifier) {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The temporary folder is shared between users, so the user id keeps their sockets apart:
    // "app" for user 1000 gives "app-1000.instance".
    if (runtime.isEmpty() || !QDir(runtime).exists()) {
        return QDir::temp().filePath(QStringLiteral("%1-%2.instance").arg(identifier).arg(::getuid()));
    }
    return QDir(runtime).filePath(identifier + QStringLiteral(".instance"));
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
    // A socket file nobody answered on during the hand-over is stale.
    return serve_lines(server_, socket_path_, this, [this](QLocalSocket* client, const QByteArray&) {
        // Replying first releases the second launch from its wait, however long the callback
        // takes.
        client->write("ok\n");
        client->flush();
        on_second_launch_();
    });
}

}  // namespace wrenhold::qt
