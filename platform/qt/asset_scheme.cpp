/*
 * Serves the application's built-in assets to Qt WebEngine under their own URL scheme. The scheme
 * is registered once at startup; after that each request goes through requestStarted, which lets
 * answer look up the asset and then replies or fails the job. HTML documents get the content
 * security policy twice, as a response header and as a meta tag inside the page. A separate
 * request interceptor blocks asset pages from being loaded inside frames.
 */
#include "asset_scheme.hpp"

#include <QBuffer>
#include <QRegularExpression>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QtGlobal>

#include "wrenhold_content_security_policy.hpp"

namespace wrenhold::qt {

namespace {

// Wraps the characters without copying them, so the memory behind the view must outlive the result
// and its shallow copies; the callers here pass only constants.
QByteArray from_view(std::string_view text) {
    return QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray policy_meta_tag() {
    return QByteArrayLiteral(R"(<meta http-equiv="Content-Security-Policy" content=")") +
           from_view(kContentSecurityPolicyMeta) + QByteArrayLiteral(R"(" />)");
}

bool is_document(const QByteArray& mime_type) { return mime_type.startsWith("text/html"); }

}  // namespace

// Qt requires custom schemes to be registered before the application object is created; a later
// call has no proper effect.
void register_asset_scheme() {
    QWebEngineUrlScheme scheme(kAssetScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure so that media, crypto and storage APIs work; CORS-enabled and not
    // local so that pages may call realm servers over the network.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray with_policy_meta(const QByteArray& document) {
    const QByteArray tag = policy_meta_tag();
    // A document that already carries the exact tag is returned unchanged, so a second pass adds
    // nothing.
    if (document.contains(tag)) return document;
    static const QRegularExpression charset(QStringLiteral(R"(<meta\s+charset[^>]*>)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral(R"(<head(\s[^>]*)?>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Matches in this text count UTF-16 units while the insertion needs a byte offset, so the part
    // before the match is converted back to UTF-8 and measured: an é there is one unit but two
    // bytes.
    const QString text = QString::fromUtf8(document);
    // The charset tag is preferred over the head tag because browsers look for it only near the
    // start of the page, and a long policy placed before it could push it too far down.
    QRegularExpressionMatch match = charset.match(text);
    if (!match.hasMatch()) match = head.match(text);
    // No head at all: a meta element before everything still lands in the head.
    const qsizetype at = match.hasMatch() ? text.left(match.capturedEnd()).toUtf8().size() : 0;
    QByteArray result = document;
    result.insert(at, tag);
    return result;
}

std::optional<AssetAnswer> AssetSchemeHandler::answer(const QUrl& url) const {
    if (url.host() != QLatin1String(kAssetHost)) return std::nullopt;
    // The path is decoded before the lookup, so a request for /a%20b asks for /a b. The array must
    // stay alive during the call, as the lookup gets only a view of it.
    const QByteArray path = url.path(QUrl::FullyDecoded).toUtf8();
    const auto asset = assets_(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    if (!asset) return std::nullopt;
    AssetAnswer answer;
    answer.mime_type = QByteArray(asset->mime_type.data(), static_cast<qsizetype>(asset->mime_type.size()));
    // The bytes live in the executable for the whole run: no copy needed.
    answer.body = QByteArray::fromRawData(reinterpret_cast<const char*>(asset->bytes.data()),
                                          static_cast<qsizetype>(asset->bytes.size()));
    // Only the start of the type is compared, so text/html; charset=utf-8 counts as well. The
    // insertion builds a new array and leaves the embedded bytes as they are.
    if (is_document(answer.mime_type)) {
        answer.headers.append(
            {QByteArrayLiteral("Content-Security-Policy"), from_view(kContentSecurityPolicy)});
        answer.body = with_policy_meta(answer.body);
    }
    return answer;
}

// Only subframes and embedded objects are blocked; opening an asset page as the main document
// still works.
void AssetFrameGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool framed = type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame ||
                        type == QWebEngineUrlRequestInfo::ResourceTypeObject;
    if (framed && info.requestUrl().scheme() == QLatin1String(kAssetScheme)) info.block(true);
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    std::optional<AssetAnswer> found = answer(job->requestUrl());
    if (!found) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Before Qt 6.6 the headers cannot be attached to the reply, and the policy then reaches the
    // page only through the meta tag.
    QMultiMap<QByteArray, QByteArray> headers;
    for (const auto& [name, value] : found->headers) headers.insert(name, value);
    job->setAdditionalResponseHeaders(headers);
#endif
    // The reply is read after this function returns, so the buffer lives on the heap and belongs
    // to the job, which deletes it along with itself.
    auto* buffer = new QBuffer(job);
    buffer->setData(found->body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(found->mime_type, buffer);
}

}  // namespace wrenhold::qt
