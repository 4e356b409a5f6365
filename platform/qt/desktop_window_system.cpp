/*
 * Builds the program's Qt side from a plain description and passes page calls, link clicks, tray
 * choices, second launches and quit signals on to a delegate. The constructor prepares the engine
 * and creates the application object; the hand-over question comes next, then open, then run. The
 * profile and the window shell are created by the first call of windows(), which open also makes,
 * so a process that hands over need not create them. The state sits in Parts, whose member order
 * fixes creation and destruction. Callbacks hold the delegate by reference, so it must outlive the
 * event loop.
 */
#include "wrenhold/qt/desktop_window_system.hpp"

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <iostream>
#include <optional>

#include "asset_scheme.hpp"
#include "qt_window_shell.hpp"
#include "quit_signals.hpp"
#include "single_instance.hpp"
#include "test_control.hpp"
#include "tray.hpp"

// Resources of a static library are registered by hand; this must sit outside any namespace.
static void register_window_system_resources() { Q_INIT_RESOURCE(window_system); }

namespace wrenhold::qt {

namespace {

QString qstr(const std::string& text) { return QString::fromStdString(text); }

// Browser arguments reach Chromium through its environment; they must be in
// place before the engine starts.
void prepare_engine_environment(const std::string& browser_arguments) {
    // Flags from the user's environment stay and go first, with a space between: "--a" and "--b"
    // become "--a --b".
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty()) flags += ' ';
    flags += QByteArray::fromStdString(browser_arguments);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Chromium's sandbox refuses to run as root; a normal user keeps it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        // A value that is already set is kept, whatever it says.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

// Gives an empty string, not an error, when the resource cannot be opened.
QString read_resource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Microphone and camera requests from our own pages are granted without a
// prompt; anything else is left to the engine.
void install_media_permission_policy(QWebEnginePage* page, const QString& asset_origin) {
    // Copied into the lambda below, because asset_origin is a local of open and is gone once open
    // returns.
    const QUrl origin(asset_origin);
    // The page is also the context object, so the connection ends with it and the captured pointer
    // does not dangle.
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page, origin](const QUrl& requester, QWebEnginePage::Feature feature) {
                         // Screen capture requests have other feature values and are not answered
                         // here.
                         bool media = feature == QWebEnginePage::MediaAudioCapture ||
                                      feature == QWebEnginePage::MediaVideoCapture ||
                                      feature == QWebEnginePage::MediaAudioVideoCapture;
                         if (media && requester.scheme() == origin.scheme() &&
                             requester.host() == origin.host() && requester.port() == origin.port()) {
                             page->setFeaturePermission(requester, feature,
                                                        QWebEnginePage::PermissionGrantedByUser);
                         }
                     });
}

}  // namespace

// Declared in the order they must be created; members go in reverse, so the
// windows' pages go before the profile they belong to.
struct DesktopWindowSystem::Parts {
    // argc is a reference because QApplication keeps it for its whole life. The instance's socket
    // path is built from app.identifier, not from description, which has been moved from by then;
    // app must therefore stay declared before instance.
    Parts(int& argc, char** argv, platform::DesktopApp description)
        : app(std::move(description)),
          application(argc, argv),
          instance(SingleInstance::default_socket_path(qstr(app.identifier))) {}

    platform::DesktopApp app;
    // Stands ahead of the other Qt members, which need an application object while they live.
    QApplication application;
    SingleInstance instance;
    AssetFrameGuard frame_guard;  // outlives the profile that calls it
    // This member and the next two are empty until windows() is called for the first time.
    std::optional<QWebEngineProfile> profile;
    std::optional<AssetSchemeHandler> asset_handler;
    std::optional<QtWindowShell> windows;
    // Null until open has created the window; run checks for that.
    ShellWindow* main_window = nullptr;  // owned by windows
    std::optional<Tray> tray;
    // Built from the windows and the tray, so it is declared after both and goes before them.
    std::optional<TestControl> test_control;
    QuitSignals quit_signals;
};

DesktopWindowSystem::DesktopWindowSystem(int& argc, char** argv, platform::DesktopApp app) {
    // Must come before windows() reads its scripts: a resource that is not registered cannot be
    // opened and would give an empty text.
    register_window_system_resources();
    // app is still whole here; it is moved into Parts below. The flags, the scheme and the
    // attribute must all be set before Parts creates the QApplication.
    prepare_engine_environment(app.browser_arguments);
    register_asset_scheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // From here on the description is read through parts_->app, since the parameter has been moved
    // from.
    parts_ = std::make_unique<Parts>(argc, argv, std::move(app));
    QApplication& application = parts_->application;
    application.setApplicationName(qstr(parts_->app.product_name));
    application.setApplicationVersion(qstr(parts_->app.version));
    application.setOrganizationName(qstr(parts_->app.company_name));
    application.setWindowIcon(QIcon(qstr(parts_->app.icon_path)));
    application.setQuitOnLastWindowClosed(true);
}

// Defined here, where Parts is a complete type; unique_ptr could not delete the type that the
// header only declares.
DesktopWindowSystem::~DesktopWindowSystem() = default;

// To be asked before windows() or open, which create the profile on the storage folder a running
// instance uses.
bool DesktopWindowSystem::hand_over_to_running_instance() {
    return parts_->instance.hand_over_to_running_instance();
}

platform::WindowShell& DesktopWindowSystem::windows() {
    Parts& parts = *parts_;
    // The shell is filled last, so it stands for the whole group: once it exists, the profile and
    // the handler do too, and later calls return the same shell.
    if (!parts.windows) {
        // The name makes this a profile that stores on disk; without one it would be off the
        // record.
        parts.profile.emplace(QStringLiteral("wrenhold"));
        parts.profile->setPersistentStoragePath(QString::fromStdString(parts.app.storage_folder.string()));
        parts.profile->setCachePath(QString::fromStdString((parts.app.storage_folder / "cache").string()));
        // The application is the handler's QObject parent, but the optional destroys the handler
        // first, which takes it off the parent's list, so it is not deleted twice.
        parts.asset_handler.emplace(parts.app.assets, &parts.application);
        parts.profile->installUrlSchemeHandler(kAssetScheme, &*parts.asset_handler);
        // Set before the shell exists, so the first page's requests already pass through the
        // guard.
        parts.profile->setUrlRequestInterceptor(&parts.frame_guard);
        // qwebchannel.js goes first because scripts after it may use the class it defines; the
        // newline ends a possible comment on its last line.
        QString page_api_scripts = read_resource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + "\n" +
                                   read_resource(QStringLiteral(":/wrenhold/shell_runtime.js"));
        parts.windows.emplace(&*parts.profile, page_api_scripts, qstr(parts.app.bridge_script));
    }
    return *parts.windows;
}

Status DesktopWindowSystem::open(platform::AppDelegate& program) {
    Parts& parts = *parts_;
    // Called for its effect: the caller may not have asked for the shell yet, and parts.windows is
    // dereferenced next.
    windows();
    parts.windows->set_dispatcher(
        [&program](const std::string& command, const std::string& args_json, QtWindowShell::Reply reply) {
            program.page_call(command, args_json, std::move(reply));
        });

    QString asset_origin;
    QUrl main_url;
    // A dev server address replaces the embedded pages for both the first load and the origin that
    // later checks compare against.
    if (parts.app.dev_server_url) {
        asset_origin = qstr(*parts.app.dev_server_url);
        main_url = QUrl(asset_origin + "/");
    } else {
        asset_origin = QStringLiteral("%1://%2").arg(kAssetScheme, kAssetHost);
        main_url = QUrl(asset_origin + "/" + qstr(parts.app.entry_page));
    }
    const platform::WindowSpec& spec = parts.app.main_window;
    WindowSpec main_spec;
    main_spec.label = qstr(spec.label);
    main_spec.title = qstr(spec.title);
    main_spec.url = main_url;
    main_spec.size = QSize(spec.width, spec.height);
    main_spec.minimum = QSize(spec.minimum_width, spec.minimum_height);
    main_spec.access = platform::PageAccess::Bridge;
    // This starts the first load, but page calls arrive through the event loop, which begins in
    // run, so the handlers set below are in time.
    parts.main_window = parts.windows->create_window(main_spec);
    install_media_permission_policy(parts.main_window->page(), asset_origin);
    // One line when the first page has loaded: start-up diagnostics and the start-up benchmark read it.
    QObject::connect(parts.main_window, &QWebEngineView::loadFinished, parts.main_window,
                     [reported = false](bool ok) mutable {
                         if (!reported) {
                             reported = true;
                             std::cout << "[startup] main page loaded: " << (ok ? "ok" : "failed")
                                       << std::endl;
                         }
                     });
    parts.main_window->set_close_request([&program] { return program.main_window_closes_to_tray(); },
                                         [&program] { program.main_window_closing(); });
    // The shell refuses bridge calls from pages that do not match this origin, so it must be set
    // before the first page call is delivered.
    parts.windows->set_asset_origin(asset_origin);
    parts.windows->set_link_handler([&program](const std::string& url) { program.new_window_link(url); });

    // Not fatal: the program goes on, and only an orderly end on these signals is lost.
    if (!parts.quit_signals.install([&program] { program.quit_requested(); })) {
        std::cerr << "[signals] cannot catch the quit signals; they end the program at once" << std::endl;
    }

    Tray::Actions actions;
    for (const auto& item : parts.app.tray.menu) {
        // The id is copied into the callback, which then does not depend on the menu item. Items
        // with the same id share one entry.
        actions[item.id] = [&program, id = item.id] { program.tray_item_chosen(id); };
    }
    parts.tray.emplace(parts.application.windowIcon(), parts.app.tray, std::move(actions));

    // A failure here is reported and start-up continues, without notice of second launches.
    if (!parts.instance.listen([&program] { program.second_launch(); })) {
        std::cerr << "[single-instance] cannot listen on "
                  << SingleInstance::default_socket_path(qstr(parts.app.identifier)).toStdString()
                  << std::endl;
    }

    if (QString control = qEnvironmentVariable("WRENHOLD_TEST_CONTROL"); !control.isEmpty()) {
        // Null with a dev server, since the pages then do not come from the handler. The pointer
        // leads into Parts and is valid as long as Parts is.
        const AssetSchemeHandler* assets = parts.app.dev_server_url ? nullptr : &*parts.asset_handler;
        parts.test_control.emplace(*parts.windows, *parts.tray, assets);
        // Unlike the listener above, this one was asked for explicitly, so its failure makes open
        // fail, although the window and the tray already exist.
        if (!parts.test_control->listen(control)) {
            return fail("cannot listen on " + control.toStdString());
        }
    }
    return Ok{};
}

// False when the shell was not created. The answer lives in Parts, so ask before destroying this
// object.
bool DesktopWindowSystem::restart_requested() const {
    return parts_->windows && parts_->windows->restart_requested();
}

// Without an earlier open there is no main window, and the loop runs with nothing shown.
int DesktopWindowSystem::run() {
    if (parts_->main_window != nullptr) {
        parts_->main_window->show();
    }
    return parts_->application.exec();
}

}  // namespace wrenhold::qt
