#pragma once

#include <QWebEngineUrlSchemeHandler>

#include "wrenhold/platform/desktop_app.hpp"

namespace wrenhold::qt {

inline constexpr const char* kAssetScheme = "wrenhold";
inline constexpr const char* kAssetHost = "app";

// Registers the scheme with the engine; must run before the application object exists.
void register_asset_scheme();

// Serves the program's embedded pages under wrenhold://app/.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AssetSchemeHandler(platform::AssetLookup assets, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), assets_(std::move(assets)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    platform::AssetLookup assets_;
};

}  // namespace wrenhold::qt
