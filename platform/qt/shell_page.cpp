#include "shell_page.hpp"

namespace wrenhold::qt {

bool ShellPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
    if (guard_) {
        // The host as the URL parser reads it, in its ASCII form: user-info,
        // port and escapes are gone, and a look-alike stays in punycode.
        platform::NavigationTarget target{url.toString(QUrl::FullyEncoded).toStdString(),
                                          url.host(QUrl::EncodeUnicode).toLower().toStdString(),
                                          is_main_frame};
        if (!guard_(target)) {
            return false;
        }
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, is_main_frame);
}

bool ShellPage::javaScriptConfirm(const QUrl& security_origin, const QString& message) {
    if (close_pending_) {
        // The page held the close back: it shows its own question (and quits
        // through the shell when the user says so). The window stays.
        close_pending_ = false;
        return false;
    }
    return QWebEnginePage::javaScriptConfirm(security_origin, message);
}

}  // namespace wrenhold::qt
