// WrenholdDesktop: the desktop shell on Qt WebEngine.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "asset_scheme.hpp"
#include "big_stack_thread.hpp"
#include "qt_window_shell.hpp"
#include "shell/app/app_config.hpp"
#include "shell/app/setup.hpp"
#include "shell/assets/asset_table.hpp"
#include "shell/bridge/bridge_script.hpp"
#include "shell/commands/app_commands.hpp"
#include "shell/commands/thread_pool.hpp"
#include "single_instance.hpp"
#include "test_control.hpp"
#include "tray.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/proc_process_list.hpp"
#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"
#include "wrenhold/posix/xdg_autostart.hpp"
#include "wrenhold/posix/xdg_folders.hpp"
#include "wrenhold/posix/xdg_link_opener.hpp"

namespace {

using namespace wrenhold;

// The length comes from the view, so the text needs no terminating zero.
QString qstr(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// std::exit does not unwind the stack: locals of main, such as the application object and the
// profile, are not destroyed on this path. The message is flushed before the process ends with
// status 1.
[[noreturn]] void fatal(const std::string& message) {
    std::cerr << message << std::endl;
    std::exit(1);
}

// An unset variable counts as false, and so does a word outside the list. Case does not matter:
// "TRUE" and "On" are true, while "0", "enabled" and " 1" with its leading space are false.
bool truthy(const char* value) {
    if (value == nullptr) return false;
    QString word = QString::fromUtf8(value).toLower();
    return word == "1" || word == "on" || word == "yes" || word == "true";
}

// Development mode loads pages from the Vite dev server instead of the
// embedded build: configure with -DWRENHOLD_DEV_SERVER=ON or run with
// WRENHOLD_DEV_SERVER=1.
bool development_mode() {
#ifdef WRENHOLD_DEV_SERVER_BUILD
    // A build configured this way ignores the environment variable, so WRENHOLD_DEV_SERVER=0 does
    // not bring the embedded pages back.
    return true;
#else
    return truthy(std::getenv("WRENHOLD_DEV_SERVER"));
#endif
}

// Browser arguments reach Chromium through its environment; they must be in
// place before the engine starts.
void prepare_engine_environment() {
    // Flags the user already set are kept and go first, with one space between: "--a" and "--b"
    // become "--a --b".
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty()) flags += ' ';
    flags +=
        QByteArray(shell::kBrowserArguments.data(), static_cast<qsizetype>(shell::kBrowserArguments.size()));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Chromium's sandbox refuses to run as root; a normal user keeps it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        // Reached only when the variable is unset or empty, so a value chosen by the user stands.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}

// A resource that cannot be opened gives an empty string and no error, so a missing script shows
// up only later, in the page.
QString read_resource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Fixed before the application starts: what the windows load and run.
struct StaticConfig {
    // Empty until build_static_config fills it. main dereferences it without a check, so that
    // function must have run first.
    std::optional<shell::AssetTable> assets;
    QUrl main_url;
    QString asset_origin;
};

// Runs before the application object exists and on a helper thread, so it may use only types that
// need neither, such as QUrl and QString.
StaticConfig build_static_config() {
    StaticConfig config;
    config.assets.emplace(shell::embedded_assets());
    if (development_mode()) {
        // Only the address to load gets the slash for the root page; the origin keeps the bare
        // text, since just its scheme, host and port are compared later.
        config.main_url = QUrl(qstr(shell::kDevServerUrl) + "/");
        config.asset_origin = qstr(shell::kDevServerUrl);
    } else {
        config.asset_origin = QStringLiteral("%1://%2").arg(qt::kAssetScheme, qt::kAssetHost);
        config.main_url = QUrl(config.asset_origin + "/" + qstr(shell::kEntryPage));
    }
    return config;
}

// Microphone and camera requests from our own pages are granted without a
// prompt; anything else is left to the engine.
void install_media_permission_policy(QWebEnginePage* page, const QString& asset_origin) {
    // Parsed once and captured by value: asset_origin is a reference that may be gone by the time
    // a page asks.
    const QUrl origin(asset_origin);
    // With page as the context object the connection ends with the page, so the captured raw
    // pointer is valid whenever the lambda runs.
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page, origin](const QUrl& requester, QWebEnginePage::Feature feature) {
                         // Screen capture has feature values of its own, which are not listed
                         // here, so such a request gets no answer from this handler.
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

// The kernel's link gives an absolute path whatever argv[0] holds. If it cannot be read, the bare
// program name is returned instead of an error; the start-at-login registration gets the result
// either way.
std::string executable_path() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("WrenholdDesktop") : self.string();
}

}  // namespace

int main(int argc, char** argv) {
    // Writing to a pipe or socket whose other end has closed would otherwise kill the process; now
    // the write fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);

    StaticConfig config;
    // Asks for a stack of 8 * 1024 * 1024 = 8,388,608 bytes. The lambda fills config by reference
    // and config is read below without a lock, so this relies on the call returning only after the
    // lambda has finished.
    if (!qt::run_on_thread_with_stack(8 * 1024 * 1024, [&] { config = build_static_config(); })) {
        fatal(std::string(shell::kFatalThreadMessage));
    }

    // This step and the two after it must come before QApplication: custom schemes have to be
    // registered and context sharing chosen before the application object exists.
    prepare_engine_environment();
    qt::register_asset_scheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(qstr(shell::kProductName));
    app.setApplicationVersion(qstr(shell::kVersion));
    app.setOrganizationName(qstr(shell::kCompanyName));
    app.setWindowIcon(QIcon(QStringLiteral(":/wrenhold/icon.png")));
    // When the close handler below accepts the main window's close, it calls no exit itself; this
    // setting is what then ends the event loop.
    app.setQuitOnLastWindowClosed(true);

    // 1. The single-instance guard: a second launch hands over and ends.
    qt::SingleInstance instance(qt::SingleInstance::default_socket_path());
    // Leaving here, before the profile is created, keeps a second process away from the storage
    // folder of the running one.
    if (instance.hand_over_to_running_instance()) {
        return 0;
    }

    // 2-3. The link opener and the start-at-login registration.
    posix::ProcessEnvironment environment;
    // These services are declared ahead of the context and the workers, so on leaving main they
    // are destroyed after them.
    posix::SystemClock clock;
    posix::PosixProcessLauncher processes;
    posix::XdgKnownFolders folders(environment);
    posix::XdgLinkOpener links(processes);
    posix::ProcProcessList process_list;
    posix::XdgAutostart startup(folders, std::string(shell::kProductName), executable_path());

    // 4. The setup step.
    auto state = shell::create_app_state(folders, clock);
    if (!state) {
        fatal(std::string(shell::kFatalRunMessage) + ": " + state.error().message);
    }

    // Without a local data folder the profile goes under the system's temporary folder, so
    // start-up continues but stored page data may not last.
    auto storage = folders.local_app_data().value_or(std::filesystem::temp_directory_path()) /
                   std::string(shell::kIdentifier) / "webview";
    // A profile built with a name stores its data on disk; one built without a name is off the
    // record.
    QWebEngineProfile profile(QStringLiteral("wrenhold"));
    profile.setPersistentStoragePath(QString::fromStdString(storage.string()));
    profile.setCachePath(QString::fromStdString((storage / "cache").string()));
    qt::AssetSchemeHandler asset_handler(*config.assets, &app);
    // Installed in development mode too; main_url then simply points elsewhere.
    profile.installUrlSchemeHandler(qt::kAssetScheme, &asset_handler);

    // The order matters: qwebchannel.js must have defined its class before a later script can use
    // it. The newline keeps a comment on one script's last line from swallowing the start of the
    // next.
    QString page_scripts = read_resource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + "\n" +
                           read_resource(QStringLiteral(":/wrenhold/shell_runtime.js")) + "\n" +
                           qstr(shell::bridge_script());
    qt::QtWindowShell windows(&profile, page_scripts);

    shell::ExitCleanup cleanup;
    // The close handler below reads the settings through this object, so it must live until the
    // event loop has ended.
    shell::ShellContext context{
        **state, windows, {processes, folders, startup, links, environment, clock, &process_list}, cleanup};
    const shell::CommandTable table = shell::build_command_table(context);
    // Declared after the table and the context, so the pool is destroyed before them.
    shell::ThreadPool workers;

    // 6. The command table, reached from pages through the web channel.
    windows.set_dispatcher([&](const std::string& command, const std::string& args_json, auto reply) {
        // With exceptions off, bad text gives a discarded value instead of a throw: "{a" and an
        // empty text are answered with an error, while "null" is valid JSON and goes on to the
        // table.
        auto args = nlohmann::ordered_json::parse(args_json, nullptr, /*allow_exceptions=*/false);
        if (args.is_discarded()) {
            reply(false, "invalid args for command " + command + ": not JSON");
            return;
        }
        table.dispatch(
            command, args,
            shell::Responder(command,
                             [reply](const shell::Reply& r) {
                                 if (r.ok()) {
                                     // Success carries JSON on one line (indent -1). The replace
                                     // handler turns invalid UTF-8 into U+FFFD, where the default
                                     // would throw.
                                     reply(true,
                                           r.value().dump(-1, ' ', false,
                                                          nlohmann::ordered_json::error_handler_t::replace));
                                 } else {
                                     // A failure carries the message as plain text, not as JSON.
                                     reply(false, r.error().message);
                                 }
                             }),
            workers);
    });

    const auto& spec = shell::kMainWindow;
    qt::ShellWindow* main_window = windows.create_window(
        {qstr(spec.label), qstr(spec.title), config.main_url, QSize(spec.size.width, spec.size.height),
         QSize(spec.minimum.width, spec.minimum.height), true});
    install_media_permission_policy(main_window->page(), config.asset_origin);
    // One line when the first page has loaded: start-up diagnostics and the start-up benchmark read it.
    QObject::connect(
        main_window, &QWebEngineView::loadFinished, main_window, [reported = false](bool ok) mutable {
            if (!reported) {
                reported = true;
                std::cout << "[startup] main page loaded: " << (ok ? "ok" : "failed") << std::endl;
            }
        });

    // 5. Closing the main window hides it to the tray, or quits after the clean-up.
    main_window->set_close_request([&]() {
        // Read at each close, so a changed setting takes effect without a restart.
        if (context.state.settings.read(&shell::DesktopSettings::minimize_to_tray)) {
            main_window->hide();
            return false;
        }
        cleanup.run();
        return true;
    });

    qt::Tray tray(app.windowIcon(),
                  {{"open", [&] { windows.reveal(std::string(spec.label)); }}, {"quit", [&] {
                                                                                    // exit ends the event loop without asking the
                                                                                    // windows to close, so the close handler does not
                                                                                    // run and the clean-up has to be called here.
                                                                                    cleanup.run();
                                                                                    QApplication::exit(0);
                                                                                }}});

    // A failure is only reported: the program still works, but later launches cannot reach it.
    if (!instance.listen([&] { windows.reveal(std::string(spec.label)); })) {
        std::cerr << "[single-instance] cannot listen on "
                  << qt::SingleInstance::default_socket_path().toStdString() << std::endl;
    }

    // Declared outside the if so that it lives through the event loop.
    std::optional<qt::TestControl> test_control;
    if (QString control = qEnvironmentVariable("WRENHOLD_TEST_CONTROL"); !control.isEmpty()) {
        test_control.emplace(windows, tray);
        if (!test_control->listen(control)) {
            fatal(std::string(shell::kFatalRunMessage) + ": cannot listen on " + control.toStdString());
        }
    }

    // Shown last, when the close handler, the tray and the listeners are in place.
    main_window->show();
    int status = app.exec();
    // Commands may still be running when the loop ends; they must finish before the locals they
    // use are destroyed.
    workers.wait_idle();
    return status;
}
