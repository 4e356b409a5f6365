// The floor of the start-up benchmark: the least a Qt WebEngine program needs
// to show the same embedded page. No bridge, channel, tray or settings.
#include <unistd.h>

#include <QApplication>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <iostream>

#include "asset_scheme.hpp"
#include "shell/assets/asset_table.hpp"

int main(int argc, char** argv) {
    // Chromium's sandbox refuses to start as root, so it is turned off for that user; the variable
    // must be in the environment before WebEngine starts.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt wants custom schemes registered, and the shared OpenGL contexts below requested, before
    // the application object exists.
    wrenhold::qt::register_asset_scheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    wrenhold::shell::AssetTable assets(wrenhold::shell::embedded_assets());
    QWebEngineProfile profile(QStringLiteral("bare"));
    wrenhold::qt::AssetSchemeHandler handler(
        [&assets](std::string_view path) -> std::optional<wrenhold::platform::PageAsset> {
            const auto* asset = assets.resolve(path);
            if (asset == nullptr) return std::nullopt;
            return wrenhold::platform::PageAsset{asset->mime_type, asset->bytes};
        },
        &app);
    profile.installUrlSchemeHandler(wrenhold::qt::kAssetScheme, &handler);
    QWebEngineView view;
    // The view owns the page and, being declared after the profile, is destroyed first, so the
    // page never outlives its profile.
    view.setPage(new QWebEnginePage(&profile, &view));
    // loadFinished can fire again for later loads; the flag kept in the closure lets only the
    // first one print.
    QObject::connect(&view, &QWebEngineView::loadFinished, [reported = false](bool ok) mutable {
        if (!reported) {
            reported = true;
            std::cout << "[startup] main page loaded: " << (ok ? "ok" : "failed") << std::endl;
        }
    });
    view.resize(1280, 800);
    view.setUrl(QUrl(QStringLiteral("wrenhold://app/index.html")));
    view.show();
    return app.exec();
}
