#include "test_control.hpp"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalSocket>
#include <QWebEnginePage>

#include "local_line_server.hpp"

namespace wrenhold::qt {

namespace {

void answer(QLocalSocket* client, const QJsonObject& reply) {
    client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    client->flush();
}

}  // namespace

bool TestControl::listen(const QString& socket_path) {
    return serve_lines(server_, socket_path, this,
                       [this](QLocalSocket* client, const QByteArray& line) { handle(client, line); });
}

void TestControl::handle(QLocalSocket* client, const QByteArray& line) {
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString op = request.value(QStringLiteral("op")).toString();
    QPointer<QLocalSocket> target(client);
    ShellWindow* main = windows_.window(QStringLiteral("main"));

    if (op == QLatin1String("window")) {
        QJsonObject reply{{"exists", main != nullptr}};
        if (main != nullptr) {
            reply.insert("visible", main->isVisible());
            reply.insert("minimized", main->isMinimized());
            reply.insert("active", main->isActiveWindow());
            reply.insert("title", main->windowTitle());
            reply.insert("width", main->width());
            reply.insert("height", main->height());
            reply.insert("url", main->url().toString());
        }
        answer(client, reply);
    } else if (op == QLatin1String("eval") && main != nullptr) {
        main->page()->runJavaScript(request.value(QStringLiteral("js")).toString(),
                                    [target](const QVariant& v) {
                                        if (target) {
                                            answer(target, {{"result", QJsonValue::fromVariant(v)}});
                                        }
                                    });
    } else if (op == QLatin1String("tray")) {
        answer(client,
               {{"ok", tray_.trigger(request.value(QStringLiteral("item")).toString().toStdString())}});
    } else if (op == QLatin1String("close") && main != nullptr) {
        answer(client, {{"ok", true}});
        main->close();
    } else if (op == QLatin1String("minimize") && main != nullptr) {
        main->showMinimized();
        answer(client, {{"ok", true}});
    } else if (op == QLatin1String("screenshot") && main != nullptr) {
        bool saved = main->grab().save(request.value(QStringLiteral("path")).toString(), "PNG");
        answer(client, {{"ok", saved}});
    } else {
        answer(client, {{"error", QStringLiteral("unknown op or no main window: ") + op}});
    }
}

}  // namespace wrenhold::qt
