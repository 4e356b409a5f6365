#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <atomic>
#include <functional>
#include <optional>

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
    platform::PageAccess access = platform::PageAccess::None;
    std::optional<QColor> background;
    QString page_scripts;  // after the bridge, bridge windows only
    std::function<bool(const platform::NavigationTarget&)> allow_navigation;
    std::function<std::string(const std::string& url, platform::PageLoadStage stage)> on_page_load;
};

// Windows, page scripts and the command channel on Qt WebEngine.
class QtWindowShell final : public QObject, public platform::WindowShell {
    Q_OBJECT
public:
    // Answers one call: ok and a JSON text, or not ok and the error text.
    using Reply = std::function<void(bool ok, const std::string& json_or_error)>;
    using Dispatcher =
        std::function<void(const std::string& command, const std::string& args_json, Reply reply)>;

    // page_api_scripts give a page invoke and listen; bridge_script builds
    // `window.electron` on them.
    QtWindowShell(QWebEngineProfile* profile, QString page_api_scripts, QString bridge_script,
                  QObject* parent = nullptr);
    // Deletes the windows still open: their pages must go before the profile does.
    ~QtWindowShell() override;

    void set_dispatcher(Dispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }
    // Links pages want in a new window go here instead of into a new window.
    void set_link_handler(std::function<void(const std::string& url)> handler) {
        link_handler_ = std::move(handler);
    }
    // Window addresses without a scheme are pages of this origin.
    void set_asset_origin(QString origin) { asset_origin_ = std::move(origin); }
    bool restart_requested() const { return restart_requested_.load(); }
    ShellWindow* create_window(const WindowSpec& spec);
    ShellWindow* window(const QString& label) const;
    QList<ShellWindow*> open_windows() const;

    // platform::WindowShell
    void send_event(const std::string& event, const nlohmann::ordered_json& payload) override;
    void send_event_to(const std::string& label, const std::string& event,
                       const nlohmann::ordered_json& payload) override;
    Status open_window(const platform::WindowRequest& request) override;
    void close_window(const std::string& label) override;
    bool window_exists(const std::string& label) override;
    void reveal(const std::string& label) override;
    void hide(const std::string& label) override;
    Status set_fullscreen(const std::string& label, bool fullscreen) override;
    bool is_fullscreen(const std::string& label) override;
    void request_exit(int status) override;
    void request_restart() override;

private:
    struct ConnectedPage {
        QString label;
        platform::PageAccess access;
        QPointer<PageBridge> bridge;
        QPointer<QWebEnginePage> page;
    };

    void attach_page_api(QWebEnginePage* page, const WindowSpec& spec);
    // Every bridge window when label is empty, else only the window with that label.
    void deliver_event(const QString& label, const QString& name, const QString& payload_json);

    QWebEngineProfile* profile_;
    QString page_api_scripts_;
    QString bridge_script_;
    Dispatcher dispatcher_;
    std::function<void(const std::string& url)> link_handler_;
    QString asset_origin_;
    std::atomic<bool> restart_requested_{false};
    QMap<QString, QPointer<ShellWindow>> windows_;
    QList<ConnectedPage> pages_;
};

}  // namespace wrenhold::qt
