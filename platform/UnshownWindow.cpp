#include "platform/UnshownWindow.h"

#include <QWebEngineView>

UnshownWindow::UnshownWindow(QWebEnginePage* page)
    : m_view(std::make_unique<QWebEngineView>())
{
    // Shown as far as the page can tell, mapped on no screen.
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    m_view->setPage(page);
    m_view->resize(size);
    m_view->show();
}

UnshownWindow::~UnshownWindow()
{
    m_view->setPage(nullptr);
}
