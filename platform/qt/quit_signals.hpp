#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace wrenhold::qt {

// The end of a desktop session (SIGTERM), a closed terminal (SIGHUP) and
// Ctrl+C (SIGINT) quit the program the orderly way, on the main thread,
// instead of killing it mid-flight. Later signals while quitting are ignored.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr) : QObject(parent) {}
    ~QuitSignals() override;

    // False when the signals cannot be caught; they then end the program as before.
    bool install(std::function<void()> on_quit);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> on_quit_;
    bool quitting_ = false;
};

}  // namespace wrenhold::qt
