/*
 * Creates and tracks the program's web windows and carries messages between their pages and the
 * rest of the program. create_window builds a page for each window and, unless its access is None,
 * attach_page_api gives it a web channel with a PageBridge listed in pages_. Commands go from the
 * bridge to dispatcher_ and their replies return under the call's id; events go out through
 * deliver_event. Windows and pages are touched on the main thread only, so calls that may come
 * from workers hop there first. The dispatcher, link handler and asset origin must be set before
 * pages start calling.
 */
#include "qt_window_shell.hpp"

#include <QApplication>
#include <QThread>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <iostream>

namespace wrenhold::qt {

namespace {

// Ports are compared as written: QUrl gives -1 for a missing port, so an address without one does
// not match the same address with its scheme's default port spelled out.
bool same_origin(const QUrl& page, const QUrl& origin) {
    return page.scheme() == origin.scheme() && page.host() == origin.host() && page.port() == origin.port();
}

// Outside pages (sign-in and passkey windows) may hand the system a web link
// the user asked for, nothing else: no mail or phone handler, and nothing a
// script opens on its own.
bool outside_page_may_open(const QWebEngineNewWindowRequest& request) {
    // QUrl stores the scheme in lower case, so a link written with "HTTPS" passes too.
    const QString scheme = request.requestedUrl().scheme();
    return request.isUserInitiated() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Runs fn on the main thread: now if we are on it, else queued.
template <class Fn>
void on_main_thread(Fn fn) {
    if (QThread::currentThread() == qApp->thread()) {
        fn();
    } else {
        // The caller goes on at once, so fn must own what it uses; references to the caller's
        // locals would dangle by the time it runs.
        QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
    }
}

// Runs fn on the main thread and waits for it; window operations are only
// legal there.
template <class Fn>
auto on_main_thread_wait(Fn fn) -> decltype(fn()) {
    // A blocking call queued from the main thread to itself would wait for ever, so fn is called
    // directly there.
    if (QThread::currentThread() == qApp->thread()) {
        return fn();
    }
    // fn must return a value that can be default-constructed, not void. That is why callers with
    // nothing to report return true.
    decltype(fn()) result{};
    // The caller is blocked until the lambda has run, so locals can be captured by reference. It
    // must not hold a lock that the main thread may want, or both would wait for each other.
    QMetaObject::invokeMethod(
        qApp, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace

// The profile is borrowed: it must outlive the shell, because pages built on it are deleted in the
// destructor.
QtWindowShell::QtWindowShell(QWebEngineProfile* profile, QString page_api_scripts, QString bridge_script,
                             QObject* parent)
    : QObject(parent),
      profile_(profile),
      page_api_scripts_(std::move(page_api_scripts)),
      bridge_script_(std::move(bridge_script)) {}

QtWindowShell::~QtWindowShell() {
    // The windows have no parent, so they are deleted here. An entry whose window is already gone
    // is null, and deleting null does nothing.
    for (const auto& window : windows_) {
        delete window.data();
    }
}

// Main thread only. The label must not belong to an open window, since storing it again would
// replace the first window's entry; open_window checks this beforehand. The window is returned
// hidden.
ShellWindow* QtWindowShell::create_window(const WindowSpec& spec) {
    auto* window = new ShellWindow(spec.label);
    // A closed window deletes itself, and its guarded entry in windows_ then reads as null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window is the page's parent, so the page and what hangs on it go with the window.
    auto* page = new ShellPage(profile_, window);
    // Lets pages start sound and video without a click.
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    if (spec.background) {
        page->setBackgroundColor(*spec.background);
    }
    // The guard, the load hook and the page scripts are all in place before setUrl below starts
    // the first load.
    page->set_navigation_guard(spec.allow_navigation);
    if (spec.on_page_load) {
        connect(page, &QWebEnginePage::loadingChanged, page,
                [page, hook = spec.on_page_load](const QWebEngineLoadingInfo& info) {
                    // A stopped load is not passed to the hook at all, neither as started nor as
                    // finished.
                    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
                        return;
                    }
                    // Whatever is not a start counts as finished here, so a failed load is
                    // reported as Finished, just like a successful one.
                    auto stage = info.status() == QWebEngineLoadingInfo::LoadStartedStatus
                                     ? platform::PageLoadStage::Started
                                     : platform::PageLoadStage::Finished;
                    // The hook may answer with a script, which runs in the page without its result
                    // being awaited; an empty text runs nothing.
                    std::string script = hook(info.url().toString().toStdString(), stage);
                    if (!script.empty()) {
                        page->runJavaScript(QString::fromStdString(script));
                    }
                });
    }
    // A link or script that asks for a new window never gets one: the
    // system's handler opens it, or nothing does.
    const bool outside_pages = spec.access == platform::PageAccess::None;
    connect(page, &QWebEnginePage::newWindowRequested, page,
            [this, outside_pages](QWebEngineNewWindowRequest& request) {
                const std::string url = request.requestedUrl().toString(QUrl::FullyEncoded).toStdString();
                // Returning without opening the request is what refuses the window. A mail link
                // from an outside page stops here, while the same link from a page with the page
                // API goes on to the link handler.
                if (outside_pages && !outside_page_may_open(request)) {
                    std::cerr << "[links] an outside page's new window was not opened: " << url << std::endl;
                    return;
                }
                if (link_handler_) {
                    link_handler_(url);
                }
            });

    // A page with access None gets no channel, so it can neither call commands nor receive events.
    if (spec.access != platform::PageAccess::None) {
        attach_page_api(page, spec);
    }

    // The view loads into the page it holds, so the prepared page must be set before setUrl.
    window->set_shell_page(page);
    window->setWindowTitle(spec.title);
    window->resize(spec.size);
    // QSize counts as empty when either side is zero or less, so 0 x 0 and 800 x 0 both mean no
    // minimum.
    if (!spec.minimum.isEmpty()) {
        window->setMinimumSize(spec.minimum);
    }
    window->setUrl(spec.url);
    windows_[spec.label] = window;
    return window;
}

void QtWindowShell::attach_page_api(QWebEnginePage* page, const WindowSpec& spec) {
    const bool bridge_window = spec.access == platform::PageAccess::Bridge;
    QWebEngineScript script;
    script.setName(QStringLiteral("wrenhold-page-api"));
    // One script, so that the bridge and the window's own scripts run in this order.
    script.setSourceCode(bridge_window
                             ? page_api_scripts_ + "\n;" + bridge_script_ + "\n;" + spec.page_scripts
                             : page_api_scripts_);
    // At document creation the script runs before the page's own scripts, and in the main world
    // they can see what it defines.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Frames inside the page do not get the API script, only the top document does.
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    // The channel belongs to the page and the bridge below to the channel, so both are destroyed
    // with the page.
    auto* channel = new QWebChannel(page);
    // A bridge window that went to an outside page (a stray link, an
    // injected script) still has the channel: that page's calls get no answer.
    auto own_page = [this, page = QPointer<QWebEnginePage>(page)](const QString& what) {
        if (!page.isNull() && same_origin(page->url(), QUrl(asset_origin_))) {
            return true;
        }
        // User info, query and fragment are left out of the log, as they can carry secrets.
        std::cerr << "[bridge] refused " << what.toStdString() << " from a page of another origin: "
                  << (page.isNull()
                          ? std::string("(gone)")
                          : page->url()
                                .toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                .toStdString())
                  << std::endl;
        return false;
    };
    // link_handler_ is looked up at the moment of the click, so it may be set after the window was
    // created.
    auto open_link = [this, own_page](const QString& url) {
        if (link_handler_ && own_page(QStringLiteral("a link"))) {
            link_handler_(url.toStdString());
        }
    };
    auto* bridge = new PageBridge(
        [this, bridge_window, own_page](PageBridge* self, const QString& id, const QString& command,
                                        const QString& args_json) {
            // The page may be gone by the time a worker answers.
            QPointer<PageBridge> target(self);
            // May be called from a worker. The target is tested only after the hop to the main
            // thread, where the bridge is also destroyed, so it cannot vanish between the test and
            // the emit.
            auto reply = [target, id](bool ok, const std::string& text) {
                QString json = QString::fromStdString(text);
                on_main_thread([target, id, ok, json] {
                    if (target) {
                        emit target->replied(id, ok, json);
                    }
                });
            };
            // This refusal is answered under the call's id, whereas a page of another origin,
            // below, gets only silence.
            if (!bridge_window) {
                // Console pages only listen; commands stay with the bridge windows.
                reply(false, "commands are not available in this window");
                return;
            }
            if (!own_page(command)) {
                return;
            }
            // Without a dispatcher the call is dropped with no reply, so one must be set before
            // pages make calls.
            if (dispatcher_) {
                dispatcher_(command.toStdString(), args_json.toStdString(), std::move(reply));
            }
        },
        open_link, channel);
    // The name is what page scripts look up on the channel, so it must change on both sides
    // together.
    channel->registerObject(QStringLiteral("wrenholdShell"), bridge);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);
    // The list does not keep the bridge alive; deliver_event drops entries whose bridge is gone.
    pages_.append({spec.label, spec.access, bridge, page});
}

Status QtWindowShell::open_window(const platform::WindowRequest& request) {
    // Strict mode rejects a malformed address instead of repairing it.
    QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (url.isValid() && url.isRelative() && !asset_origin_.isEmpty()) {
        url = QUrl(asset_origin_ + "/").resolved(url);
    }
    // A relative address is still relative here when no asset origin is set, and is refused as
    // well.
    if (!url.isValid() || url.isRelative()) {
        return fail("invalid window address: " + url.errorString().toStdString());
    }
    // The label check and the creation happen in one step on the main thread, so two workers
    // asking for the same label cannot both succeed.
    bool created = on_main_thread_wait([&] {
        QString label = QString::fromStdString(request.window.label);
        // A label whose window was closed and deleted reads as null, so it can be used again.
        if (window(label) != nullptr) {
            return false;
        }
        const auto& spec = request.window;
        // The values are given by position and must follow the field order of WindowSpec. The
        // background and the page scripts start empty and are filled in below.
        WindowSpec window_spec{label,
                               QString::fromStdString(spec.title),
                               url,
                               QSize(spec.width, spec.height),
                               QSize(spec.minimum_width, spec.minimum_height),
                               request.access,
                               std::nullopt,
                               {},
                               request.allow_navigation,
                               request.on_page_load};
        if (request.background) {
            // The colour comes without alpha, which sits in the top byte: 0x1A2B3C becomes
            // 0xFF1A2B3C, fully opaque.
            window_spec.background = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | *request.background));
        }
        for (const auto& script : request.page_scripts) {
            // Each script is closed off, so one that ends in a comment or without a semicolon does
            // not break the next.
            window_spec.page_scripts += QString::fromStdString(script) + "\n;";
        }
        auto* created_window = create_window(window_spec);
        created_window->show();
        return true;
    });
    if (!created) {
        return fail("a window labelled " + request.window.label + " already exists");
    }
    return Ok{};
}

void QtWindowShell::close_window(const std::string& label) {
    on_main_thread_wait([&] {
        QString name = QString::fromStdString(label);
        // close returns false when the window refuses, for example to hide itself instead; it then
        // stays listed and its label stays taken.
        if (auto* w = window(name); w != nullptr && w->close()) {
            // Gone for every later question now, not when the deferred delete runs.
            windows_.remove(name);
        }
        return true;
    });
}

// Null both for an unknown label and for a window that has since been deleted. Main thread only,
// since windows_ has no lock.
ShellWindow* QtWindowShell::window(const QString& label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->data();
}

QList<ShellWindow*> QtWindowShell::open_windows() const {
    QList<ShellWindow*> open;
    for (const auto& window : windows_) {
        if (!window.isNull()) {
            open.append(window.data());
        }
    }
    return open;
}

void QtWindowShell::send_event(const std::string& event, const nlohmann::ordered_json& payload) {
    QString name = QString::fromStdString(event);
    // Turned into text on the caller's thread, so the caller may change or drop the payload right
    // away. Invalid UTF-8 is replaced rather than throwing.
    QString json = QString::fromStdString(
        payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Always queued, so events keep the order in which they were sent even
    // when some come from the main thread and some from workers.
    QMetaObject::invokeMethod(
        this, [this, name, json] { deliver_event(QString(), name, json); }, Qt::QueuedConnection);
}

void QtWindowShell::send_event_to(const std::string& label, const std::string& event,
                                  const nlohmann::ordered_json& payload) {
    QString target = QString::fromStdString(label);
    QString name = QString::fromStdString(event);
    QString json = QString::fromStdString(
        payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Queued on the same object as send_event, so broadcast and addressed events also keep their
    // order among themselves.
    QMetaObject::invokeMethod(
        this, [this, target, name, json] { deliver_event(target, name, json); }, Qt::QueuedConnection);
}

void QtWindowShell::deliver_event(const QString& label, const QString& name, const QString& payload_json) {
    // Must come first, because the loop below uses the bridge without checking it.
    pages_.removeIf([](const ConnectedPage& page) { return page.bridge.isNull(); });
    for (const auto& page : pages_) {
        // Pages without bridge access get only events addressed to their label. An empty label
        // passed to send_event_to works like send_event.
        bool wanted = label.isEmpty() ? page.access == platform::PageAccess::Bridge : page.label == label;
        // What the shell tells its pages is not for an outside page that a
        // bridge window went to.
        if (page.access == platform::PageAccess::Bridge &&
            (page.page.isNull() || !same_origin(page.page->url(), QUrl(asset_origin_)))) {
            wanted = false;
        }
        if (wanted) {
            emit page.bridge->eventEmitted(name, payload_json);
        }
    }
}

// A hidden or minimised window exists too. From a worker the answer can be out of date once it
// arrives.
bool QtWindowShell::window_exists(const std::string& label) {
    return on_main_thread_wait([&] { return window(QString::fromStdString(label)) != nullptr; });
}

void QtWindowShell::reveal(const std::string& label) {
    on_main_thread_wait([&] {
        if (auto* w = window(QString::fromStdString(label))) {
            w->show();
            // Clears only the minimised bit, so a maximised or fullscreen window comes back as it
            // was.
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->raise();
            w->activateWindow();
        }
        return true;
    });
}

// The window stays in windows_ and its page lives on, so reveal can bring it back. An unknown
// label is ignored.
void QtWindowShell::hide(const std::string& label) {
    on_main_thread_wait([&] {
        if (auto* w = window(QString::fromStdString(label))) {
            w->hide();
        }
        return true;
    });
}

Status QtWindowShell::set_fullscreen(const std::string& label, bool fullscreen) {
    bool found = on_main_thread_wait([&] {
        auto* w = window(QString::fromStdString(label));
        if (w == nullptr) {
            return false;
        }
        // Only the fullscreen bit changes, so a window that was maximised before is maximised
        // again on leaving fullscreen.
        w->setWindowState(fullscreen ? (w->windowState() | Qt::WindowFullScreen)
                                     : (w->windowState() & ~Qt::WindowFullScreen));
        return true;
    });
    if (!found) {
        return fail("no " + label + " window");
    }
    return Ok{};
}

// Also false when there is no such window, so the two cases look alike to the caller.
bool QtWindowShell::is_fullscreen(const std::string& label) {
    return on_main_thread_wait([&] {
        auto* w = window(QString::fromStdString(label));
        return w != nullptr && w->isFullScreen();
    });
}

void QtWindowShell::request_restart() {
    // Set before the exit is queued, so the flag is in place when the event loop has ended and the
    // owner asks for it.
    restart_requested_ = true;
    request_exit(0);
}

void QtWindowShell::request_exit(int status) {
    // Queued even on the main thread: the running handler finishes and calls queued earlier, such
    // as events, run before the loop ends.
    QMetaObject::invokeMethod(
        qApp, [status] { QApplication::exit(status); }, Qt::QueuedConnection);
}

}  // namespace wrenhold::qt
