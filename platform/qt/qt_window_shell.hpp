#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "page_bridge.hpp"
#include "shell_window.hpp"
#include "wrenhold/platform/window_shell.hpp"

class QWebEngineProfile;

namespace wrenhold::qt {

struct WindowSpec {
    QString label;
    QString title;
    QUrl url;
    QSize size;
    QSize minimum;
    bool with_bridge = false;  // pages of our own origin get the page API and the bridge
};

// Windows, page scripts and the command channel on Qt WebEngine.
class QtWindowShell final : public QObject, public platform::WindowShell {
    Q_OBJECT
public:
    // Answers one call: ok and a JSON text, or not ok and the error text.
    using Reply = std::function<void(bool ok, const std::string& json_or_error)>;
    using Dispatcher =
        std::function<void(const std::string& command, const std::string& args_json, Reply reply)>;

    QtWindowShell(QWebEngineProfile* profile, QString page_scripts, QObject* parent = nullptr);
    // Deletes the windows still open: their pages must go before the profile does.
    ~QtWindowShell() override;

    void set_dispatcher(Dispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }
    ShellWindow* create_window(const WindowSpec& spec);
    ShellWindow* window(const QString& label) const;

    // platform::WindowShell
    void send_event(const std::string& event, const nlohmann::ordered_json& payload) override;
    bool window_exists(const std::string& label) override;
    void reveal(const std::string& label) override;
    void hide(const std::string& label) override;
    Status set_fullscreen(const std::string& label, bool fullscreen) override;
    bool is_fullscreen(const std::string& label) override;
    void request_exit(int status) override;

private:
    void deliver_event(const QString& name, const QString& payload_json);

    QWebEngineProfile* profile_;
    QString page_scripts_;
    Dispatcher dispatcher_;
    QMap<QString, QPointer<ShellWindow>> windows_;
    QList<QPointer<PageBridge>> bridges_;
};

}  // namespace wrenhold::qt
