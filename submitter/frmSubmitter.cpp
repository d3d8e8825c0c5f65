#include "submitter/frmSubmitter.h"

#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WindowTitles.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

frmSubmitter::frmSubmitter(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(WindowTitles::popup());
    resize(Twips::toPixels(15360), Twips::toPixels(9060));

    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(Twips::rect(0, 3750, 15360, 5310));

    Form_Load();
}

void frmSubmitter::Form_Load()
{
    QEventLoop loaded;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loaded, &QEventLoop::quit);
    connect(WebBrowser1, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
    WebBrowser1->load(QUrl(Settings::homePageUrl()));
    limit.start(startPageWaitMs);
    loaded.exec();
}
