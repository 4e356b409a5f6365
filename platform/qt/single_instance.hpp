#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>

namespace wrenhold::qt {

// One instance per user: the first launch listens on a socket in the user's
// runtime folder; a later launch connects, says so, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socket_path, QObject* parent = nullptr)
        : QObject(parent), socket_path_(std::move(socket_path)) {}

    // The socket of the program named identifier for this user:
    // $XDG_RUNTIME_DIR, else the temporary folder with the user id in the name.
    static QString default_socket_path(const QString& identifier);

    // True when a running instance accepted the hand-over.
    bool hand_over_to_running_instance();

    // Starts listening; on_second_launch runs on the main thread for each hand-over.
    bool listen(std::function<void()> on_second_launch);

private:
    QString socket_path_;
    QLocalServer server_;
    std::function<void()> on_second_launch_;
};

}  // namespace wrenhold::qt
