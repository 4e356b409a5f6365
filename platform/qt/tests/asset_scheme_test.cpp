/*
 * Checks how pages are served with their content security policy. The first test feeds documents
 * to with_policy_meta and compares the bytes, the second asks a handler backed by a small
 * in-memory table for addresses, and the third compares the header and meta forms of the policy.
 */
#include "asset_scheme.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "wrenhold_content_security_policy.hpp"

namespace wrenhold::qt {
namespace {

// Built from the policy constant, so the expected documents follow a change of policy. The markup
// around it has to match the inserted tag byte for byte.
const QByteArray kTag =
    QByteArrayLiteral(R"(<meta http-equiv="Content-Security-Policy" content=")") +
    QByteArray(kContentSecurityPolicyMeta.data(), static_cast<qsizetype>(kContentSecurityPolicyMeta.size())) +
    QByteArrayLiteral(R"(" />)");

struct MetaCase {
    const char* name;
    QByteArray document;
    QByteArray expected;
};

TEST(PolicyMeta, GoesFirstInTheHeadAfterTheCharset) {
    const MetaCase cases[] = {
        {"after the charset", "<html><head><meta charset=\"UTF-8\" /><title>x</title><script src=\"/a.js\">",
         "<html><head><meta charset=\"UTF-8\" />" + kTag + "<title>x</title><script src=\"/a.js\">"},
        {"after a head with attributes", "<HTML><HEAD lang=en><script src=\"/a.js\">",
         "<HTML><HEAD lang=en>" + kTag + "<script src=\"/a.js\">"},
        {"before everything without a head", "<p>hi</p>", kTag + "<p>hi</p>"},
        {"not twice", "<head><meta charset=utf-8>" + kTag + "</head>",
         "<head><meta charset=utf-8>" + kTag + "</head>"},
        {"counting bytes, not characters", "<head><title>Grüße</title><meta charset=utf-8><b>",
         "<head><title>Grüße</title><meta charset=utf-8>" + kTag + "<b>"},
    };
    // In the last case "Grüße" is 5 characters but 7 bytes in UTF-8, so an offset counted in
    // characters would put the tag two bytes too early, inside the charset tag.
    for (const MetaCase& c : cases) {
        EXPECT_EQ(with_policy_meta(c.document), c.expected) << c.name;
    }
}

// A stand-in asset table: path -> (MIME type, bytes).
platform::AssetLookup table(const std::map<std::string, std::pair<std::string, std::string>>& files) {
    // Captures the map by copy, because the tests pass a temporary that is gone before the first
    // lookup.
    return [files](std::string_view path) -> std::optional<platform::PageAsset> {
        const auto found = files.find(std::string(path));
        if (found == files.end()) return std::nullopt;
        const auto& [mime, bytes] = found->second;
        return platform::PageAsset{mime,
                                   {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}};
    };
}

TEST(AssetAnswer, DocumentsCarryThePolicyAndOtherFilesGoAsTheyAre) {
    AssetSchemeHandler handler(
        table({{"/index.html", {"text/html; charset=utf-8", "<head><meta charset=utf-8>"}},
               {"/app.js", {"text/javascript", "let x = 1;"}}}),
        nullptr);

    const auto document = handler.answer(QUrl(QStringLiteral("wrenhold://app/index.html")));
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->headers.size(), 1);
    EXPECT_EQ(document->headers[0].first, "Content-Security-Policy");
    EXPECT_EQ(document->headers[0].second.toStdString(), std::string(kContentSecurityPolicy));
    EXPECT_EQ(document->body, "<head><meta charset=utf-8>" + kTag);

    const auto script = handler.answer(QUrl(QStringLiteral("wrenhold://app/app.js")));
    ASSERT_TRUE(script.has_value());
    EXPECT_TRUE(script->headers.isEmpty());
    EXPECT_EQ(script->body, "let x = 1;");
    EXPECT_EQ(script->mime_type, "text/javascript");

    EXPECT_FALSE(handler.answer(QUrl(QStringLiteral("wrenhold://app/missing.js"))).has_value());
    // The table does hold /index.html, so here it is the host that makes the lookup fail.
    EXPECT_FALSE(handler.answer(QUrl(QStringLiteral("wrenhold://elsewhere/index.html"))).has_value());
}

TEST(AssetAnswer, TheMetaPolicyIsTheHeaderLessWhatOnlyAHeaderCarries) {
    const std::string header(kContentSecurityPolicy);
    const std::string meta(kContentSecurityPolicyMeta);
    // Browsers ignore frame-ancestors in a meta tag, so only the header form carries it.
    EXPECT_NE(header.find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(meta.find("frame-ancestors"), std::string::npos);
    EXPECT_NE(meta.find("script-src 'self'"), std::string::npos);
    // A double quote inside the policy would end the attribute early and cut off the rest.
    EXPECT_EQ(meta.find('"'), std::string::npos) << "the meta tag's attribute is double-quoted";
}

}  // namespace
}  // namespace wrenhold::qt
