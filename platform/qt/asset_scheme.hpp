#pragma once

#include <QWebEngineUrlSchemeHandler>

#include "shell/assets/asset_table.hpp"

namespace wrenhold::qt {

inline constexpr const char* kAssetScheme = "wrenhold";
inline constexpr const char* kAssetHost = "app";

// Registers the scheme with the engine; must run before the application object exists.
void register_asset_scheme();

// Serves the embedded web client under wrenhold://app/.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AssetSchemeHandler(const shell::AssetTable& assets, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), assets_(assets) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const shell::AssetTable& assets_;
};

}  // namespace wrenhold::qt
