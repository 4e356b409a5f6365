#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>
#include <optional>

#include "wrenhold/platform/desktop_app.hpp"

namespace wrenhold::qt {

inline constexpr const char* kAssetScheme = "wrenhold";
inline constexpr const char* kAssetHost = "app";

// Registers the scheme with the engine; must run before the application object exists.
void register_asset_scheme();

// What the asset origin answers for one request.
struct AssetAnswer {
    QByteArray mime_type;
    QByteArray body;  // for plain files a view of the embedded bytes, for documents a copy
    QList<QPair<QByteArray, QByteArray>> headers;
};

// Serves the program's embedded pages under wrenhold://app/. Every document goes out
// under the content security policy: as a header, and written into the document,
// since engines before Qt 6.6 take no headers from a scheme handler.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AssetSchemeHandler(platform::AssetLookup assets, QObject* parent)
        : QWebEngineUrlSchemeHandler(parent), assets_(std::move(assets)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // Nothing for another host or a path with no file.
    [[nodiscard]] std::optional<AssetAnswer> answer(const QUrl& url) const;

private:
    platform::AssetLookup assets_;
};

// Refuses to load the asset origin into a frame of any page, the client's own
// included: what the policy's frame-ancestors 'none' asks, which a meta tag cannot
// carry and which this engine takes from no scheme handler's header. Installed on
// the profile; runs on the engine's IO thread and keeps no state.
class AssetFrameGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// The document with the policy's meta tag first in its head (after the charset
// declaration, which must stay near the top); unchanged when it already has it.
QByteArray with_policy_meta(const QByteArray& document);

}  // namespace wrenhold::qt
