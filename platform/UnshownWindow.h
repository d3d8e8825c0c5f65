#pragma once

#include <QSize>

#include <memory>

class QWebEnginePage;
class QWebEngineView;

// A window of a common desktop size for a browser page that no screen shows, under any
// platform. A page needs a window to be laid out as a user sees it: in none, it has no size,
// so everything whose size comes from the window has none, and nothing on it could be told
// seen or hidden. The page must outlive the window.
class UnshownWindow final {
public:
    static constexpr QSize size { 1280, 1024 };

    explicit UnshownWindow(QWebEnginePage* page);
    ~UnshownWindow();
    UnshownWindow(const UnshownWindow&) = delete;
    UnshownWindow& operator=(const UnshownWindow&) = delete;

private:
    std::unique_ptr<QWebEngineView> m_view;
};
