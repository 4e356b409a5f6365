#pragma once

#include <QCloseEvent>
#include <QWebEngineView>
#include <functional>

namespace wrenhold::qt {

// A top-level webview window known by its label.
class ShellWindow : public QWebEngineView {
    Q_OBJECT
public:
    // Returns true to let the window close; false keeps it (it may hide itself).
    using CloseRequest = std::function<bool()>;

    ShellWindow(QString label, QWidget* parent = nullptr)
        : QWebEngineView(parent), label_(std::move(label)) {}

    const QString& label() const { return label_; }
    void set_close_request(CloseRequest handler) { on_close_ = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (on_close_ && !on_close_()) {
            event->ignore();
            return;
        }
        QWebEngineView::closeEvent(event);
    }

private:
    QString label_;
    CloseRequest on_close_;
};

}  // namespace wrenhold::qt
