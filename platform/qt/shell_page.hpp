#pragma once

#include <QWebEnginePage>
#include <functional>

#include "wrenhold/platform/window_shell.hpp"

namespace wrenhold::qt {

// A window's page: asks the window's navigation guard before every
// navigation, and keeps the engine's own leave-page prompt away while the
// window asks the page whether it may close (the page asks in its own way).
class ShellPage : public QWebEnginePage {
    Q_OBJECT
public:
    using NavigationGuard = std::function<bool(const platform::NavigationTarget&)>;

    ShellPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

    void set_navigation_guard(NavigationGuard guard) { guard_ = std::move(guard); }

    // Runs the page's before-unload handlers; windowCloseRequested follows
    // when the page lets the window close.
    void ask_to_close() {
        close_pending_ = true;
        triggerAction(QWebEnginePage::RequestClose);
    }
    void close_settled() { close_pending_ = false; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
    bool javaScriptConfirm(const QUrl& security_origin, const QString& message) override;

private:
    NavigationGuard guard_;
    bool close_pending_ = false;
};

}  // namespace wrenhold::qt
