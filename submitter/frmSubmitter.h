#pragma once

#include <QWidget>

class QWebEngineView;

// The submitter work window. Its load navigates the browser to the home page and waits,
// handling events, until that page has loaded (or a bounded time has passed).
class frmSubmitter final : public QWidget {
    Q_OBJECT

public:
    explicit frmSubmitter(QWidget* parent = nullptr);

    // The longest the load waits for the home page.
    static constexpr int startPageWaitMs = 30000;

    // Set by the main window's submit button before it shows the window: on activation the
    // window then offers the current article as a new one.
    bool blnLaunchWin = false;

    QWebEngineView* WebBrowser1;

private:
    void Form_Load();
};
