#include "writer/frmSearchComplete.h"

#include "platform/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int WidthTwips = 4320;
constexpr int HeightTwips = 1470;
constexpr int StepTwips = 30;
// The slides step at the pace of a 15 ms system timer, so that they are seen as slides.
constexpr int SlideTickMs = 15;
constexpr double Opacity = 180.0 / 255.0;

QTimer* timer(QObject* parent, int intervalMs)
{
    auto* t = new QTimer(parent);
    t->setInterval(intervalMs);
    return t;
}

} // namespace

frmSearchComplete::frmSearchComplete(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The notice blocks nothing and takes no input but its click: it never takes the focus,
    // so a box opened right after it (a failed search's message) is never tied to it, and the
    // window manager leaves its place below the screen's edge and its slide alone.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(windowFlags() | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    setWindowTitle(QStringLiteral("Search Complete"));
    resize(Twips::toPixels(WidthTwips), Twips::toPixels(HeightTwips));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(246, 173, 94));
    setPalette(background);
    setWindowOpacity(Opacity);

    lblText = new QLabel(QStringLiteral("Search Completed!..."), this);
    lblText->setGeometry(Twips::rect(720, 360, 2895, 375));
    lblText->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblText->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    font.setBold(true);
    lblText->setFont(font);
    lblText->setAutoFillBackground(true);
    lblText->setBackgroundRole(QPalette::Base);
    lblText->installEventFilter(this);

    Timer1 = timer(this, SlideTickMs);
    Timer2 = timer(this, 5000);
    Timer3 = timer(this, SlideTickMs);
    connect(Timer1, &QTimer::timeout, this, &frmSearchComplete::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmSearchComplete::slideOut);
    connect(Timer3, &QTimer::timeout, this, &frmSearchComplete::Timer3_Timer);

    // Just below the screen's bottom edge, flush with its right edge.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_left = Twips::fromPixels(screen.right() + 1) - WidthTwips;
    m_rest = Twips::fromPixels(screen.bottom() + 1);
    moveToTop(m_rest);
    Timer1->start();
}

void frmSearchComplete::PutWindowOnTop(QWidget* window)
{
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->raise();
}

void frmSearchComplete::moveToTop(int twips)
{
    m_top = twips;
    move(Twips::toPixels(m_left), Twips::toPixels(m_top));
}

void frmSearchComplete::Timer1_Timer()
{
    moveToTop(m_top - StepTwips);
    if (m_rest - HeightTwips > m_top) {
        Timer1->stop();
        Timer2->start();
    }
}

void frmSearchComplete::slideOut()
{
    Timer1->stop();
    Timer2->stop();
    Timer3->start();
}

void frmSearchComplete::Timer3_Timer()
{
    moveToTop(m_top + StepTwips);
    if (m_top >= m_rest) {
        Timer3->stop();
        close();
    }
}

void frmSearchComplete::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PutWindowOnTop(this);
}

void frmSearchComplete::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    slideOut();
}

bool frmSearchComplete::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblText && event->type() == QEvent::MouseButtonPress)
        slideOut();
    return QWidget::eventFilter(watched, event);
}
