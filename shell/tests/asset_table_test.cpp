/*
 * Checks which asset a request path resolves to in a small table, and which MIME type a file name
 * gets from its extension.
 */
#include "shell/assets/asset_table.hpp"

#include <gtest/gtest.h>

namespace wrenhold::shell {
namespace {

// The tests compare paths only, so one byte of content is enough; the length of 1 leaves out the
// terminating zero.
const unsigned char kBytes[] = "x";

const Asset kAssets[] = {
    {"index.html", "text/html", {kBytes, 1}},
    {"about.html", "text/html", {kBytes, 1}},
    {"docs/index.html", "text/html", {kBytes, 1}},
    {"assets/app-1a2b.js", "text/javascript", {kBytes, 1}},
};

struct ResolveCase {
    const char* request;
    const char* served;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.request; }

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {};

// For "/docs" the table has neither "docs" nor "docs.html", so "docs/index.html" is served; a path
// that matches nothing gets "index.html".
TEST_P(ResolveTest, FallsBackFromPathToHtmlToIndexToEntryPage) {
    AssetTable table(kAssets);
    const Asset* asset = table.resolve(GetParam().request);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->path, GetParam().served);
}

// The rows also cover a trailing slash, a query with a fragment, and a leading "..", none of which
// may keep a page from being found.
INSTANTIATE_TEST_SUITE_P(Paths, ResolveTest,
                         ::testing::Values(ResolveCase{"/", "index.html"}, ResolveCase{"", "index.html"},
                                           ResolveCase{"/index.html", "index.html"},
                                           ResolveCase{"/assets/app-1a2b.js", "assets/app-1a2b.js"},
                                           ResolveCase{"/about", "about.html"},
                                           ResolveCase{"/docs", "docs/index.html"},
                                           ResolveCase{"/docs/", "docs/index.html"},
                                           ResolveCase{"/invite/abc123", "index.html"},
                                           ResolveCase{"/assets/missing.js", "index.html"},
                                           ResolveCase{"/about?standalone=x#top", "about.html"},
                                           ResolveCase{"/../index.html", "index.html"}));

// A name without an extension, such as LICENSE, gets the generic binary type, and a space in the
// name does not disturb the look-up.
TEST(MimeTypeTest, KnownAndUnknownExtensions) {
    EXPECT_EQ(mime_type_for("a/b/app.js"), "text/javascript");
    EXPECT_EQ(mime_type_for("index.html"), "text/html");
    EXPECT_EQ(mime_type_for("sounds/New Message.ogg"), "audio/ogg");
    EXPECT_EQ(mime_type_for("site.webmanifest"), "application/manifest+json");
    EXPECT_EQ(mime_type_for("LICENSE"), "application/octet-stream");
}

}  // namespace
}  // namespace wrenhold::shell
