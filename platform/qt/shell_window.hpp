#pragma once

#include <QCloseEvent>
#include <QWebEngineView>
#include <functional>

#include "shell_page.hpp"

namespace wrenhold::qt {

// A top-level webview window known by its label.
class ShellWindow : public QWebEngineView {
    Q_OBJECT
public:
    // The user asks to close the window. Returns true when the window goes to
    // the tray instead (the handler hid it); false lets the page decide.
    using CloseRequest = std::function<bool()>;
    // The page agreed; runs before the window closes.
    using Closing = std::function<void()>;

    ShellWindow(QString label, QWidget* parent = nullptr)
        : QWebEngineView(parent), label_(std::move(label)) {}

    const QString& label() const { return label_; }

    // Only the main window asks: other windows close like any window.
    void set_close_request(CloseRequest request, Closing closing) {
        on_close_ = std::move(request);
        on_closing_ = std::move(closing);
    }

    void set_shell_page(ShellPage* page) {
        setPage(page);
        connect(page, &QWebEnginePage::windowCloseRequested, this, [this, page] {
            page->close_settled();
            if (on_closing_) {
                on_closing_();
            }
            page_agreed_ = true;
            close();
        });
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!on_close_ || page_agreed_) {
            QWebEngineView::closeEvent(event);
            return;
        }
        event->ignore();
        if (on_close_()) {
            return;
        }
        if (auto* shell_page = qobject_cast<ShellPage*>(page())) {
            shell_page->ask_to_close();
        }
    }

private:
    QString label_;
    CloseRequest on_close_;
    Closing on_closing_;
    bool page_agreed_ = false;
};

}  // namespace wrenhold::qt
