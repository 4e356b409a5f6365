/*
 * Serves JSON requests over a local socket, one per line, and replies with one JSON line. A
 * request names an operation in "op" and, where needed, a window by its label; handle finds the
 * window and picks the branch, while the helpers above it build replies or send mouse events. Most
 * replies go out before handle returns, but the result of a script comes later through a callback.
 */
#include "test_control.hpp"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QWebEnginePage>

#include "local_line_server.hpp"

namespace wrenhold::qt {

namespace {

// Compact JSON escapes line breaks inside strings, so the newline added here is the only one and
// marks the end of the reply.
void answer(QLocalSocket* client, const QJsonObject& reply) {
    client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    client->flush();
}

// A null window is a valid question: the reply is then just "exists": false.
QJsonObject describe(ShellWindow* window) {
    QJsonObject reply{{"exists", window != nullptr}};
    if (window != nullptr) {
        reply.insert("visible", window->isVisible());
        reply.insert("minimized", window->isMinimized());
        reply.insert("fullscreen", window->isFullScreen());
        reply.insert("active", window->isActiveWindow());
        reply.insert("title", window->windowTitle());
        reply.insert("width", window->width());
        reply.insert("height", window->height());
        reply.insert("url", window->url().toString());
    }
    return reply;
}

// A real mouse click on the page, which counts as the user's gesture.
// A click as a person makes it: the button and the keys held come from the
// request ("button": "middle", "ctrl": true, "shift": true), left and none by default.
void click(ShellWindow* window, QPoint at, const QJsonObject& request) {
    // Qt WebEngine takes page input in a child widget, which the view exposes as its focus proxy.
    // Events sent to the view itself would not reach the page.
    QWidget* target = window->focusProxy() != nullptr ? window->focusProxy() : window;
    QPointF local(at);
    QPointF global(target->mapToGlobal(at));
    const Qt::MouseButton button =
        request.value(QStringLiteral("button")).toString() == QLatin1String("middle") ? Qt::MiddleButton
                                                                                      : Qt::LeftButton;
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    if (request.value(QStringLiteral("ctrl")).toBool()) keys |= Qt::ControlModifier;
    if (request.value(QStringLiteral("shift")).toBool()) keys |= Qt::ShiftModifier;
    // The last button argument is the state after the event: the button is down after the press,
    // and none is after the release.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, keys);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, keys);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// What the asset origin answers for a path, as a command-line client would show it.
QJsonObject describe_asset(const AssetSchemeHandler* assets, const QString& path) {
    if (assets == nullptr) return {{"error", QStringLiteral("pages come from the dev server")}};
    // The path follows the host directly, so it has to start with a slash, as in "/index.html".
    // Without one it would run into the host name.
    const QUrl url(QStringLiteral("%1://%2%3").arg(kAssetScheme, kAssetHost, path));
    const std::optional<AssetAnswer> answer = assets->answer(url);
    if (!answer) return {{"found", false}};
    QJsonObject headers;
    for (const auto& [name, value] : answer->headers) {
        headers.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    }
    return {{"found", true},
            {"mimeType", QString::fromLatin1(answer->mime_type)},
            {"headers", headers},
            {"body", QString::fromUtf8(answer->body)}};
}

}  // namespace

bool TestControl::listen(const QString& socket_path) {
    return serve_lines(server_, socket_path, this,
                       [this](QLocalSocket* client, const QByteArray& line) { handle(client, line); });
}

void TestControl::handle(QLocalSocket* client, const QByteArray& line) {
    // A line that is not a JSON object gives an empty request, whose empty op ends in the error
    // reply at the bottom.
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString op = request.value(QStringLiteral("op")).toString();
    // A script may finish after the client has gone. The guarded pointer turns null when the
    // socket is deleted, and the eval callback checks it before replying.
    QPointer<QLocalSocket> target(client);
    // Requests act on the main window unless they name another.
    const QString label = request.value(QStringLiteral("label")).toString(QStringLiteral("main"));
    // This may be null. Branches that act on the window test for that in their condition, so a
    // missing window falls through to the error reply; "window" reports it instead.
    ShellWindow* main = windows_.window(label);

    if (op == QLatin1String("window")) {
        answer(client, describe(main));
    } else if (op == QLatin1String("pid")) {
        answer(client, {{"pid", QCoreApplication::applicationPid()}});
    } else if (op == QLatin1String("windows")) {
        QJsonObject all;
        for (ShellWindow* window : windows_.open_windows()) {
            all.insert(window->label(), describe(window));
        }
        answer(client, {{"windows", all}});
    } else if (op == QLatin1String("click") && main != nullptr) {
        click(main,
              QPoint(request.value(QStringLiteral("x")).toInt(), request.value(QStringLiteral("y")).toInt()),
              request);
        answer(client, {{"ok", true}});
    } else if (op == QLatin1String("navigate") && main != nullptr) {
        // The reply does not wait for the load, so a client has to find out for itself when the
        // page is there.
        main->setUrl(QUrl(request.value(QStringLiteral("url")).toString()));
        answer(client, {{"ok", true}});
    } else if (op == QLatin1String("eval") && main != nullptr) {
        main->page()->runJavaScript(request.value(QStringLiteral("js")).toString(),
                                    [target](const QVariant& v) {
                                        if (target) {
                                            answer(target, {{"result", QJsonValue::fromVariant(v)}});
                                        }
                                    });
    } else if (op == QLatin1String("asset")) {
        answer(client, describe_asset(assets_, request.value(QStringLiteral("path")).toString()));
    } else if (op == QLatin1String("tray")) {
        answer(client,
               {{"ok", tray_.trigger(request.value(QStringLiteral("item")).toString().toStdString())}});
    } else if (op == QLatin1String("close") && main != nullptr) {
        // Replies before closing, since the close may end the program. "ok" means only that the
        // close was asked for: the window may go to the tray or its page may hold it back.
        answer(client, {{"ok", true}});
        main->close();
    } else if (op == QLatin1String("minimize") && main != nullptr) {
        main->showMinimized();
        answer(client, {{"ok", true}});
    } else if (op == QLatin1String("screenshot") && main != nullptr) {
        // "ok" is false when the picture could not be written to the given path.
        bool saved = main->grab().save(request.value(QStringLiteral("path")).toString(), "PNG");
        answer(client, {{"ok", saved}});
    } else {
        answer(client, {{"error", QStringLiteral("unknown op or no main window: ") + op}});
    }
}

}  // namespace wrenhold::qt
