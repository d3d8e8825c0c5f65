#include "shell/frmMDIMain.h"

#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "platform/WindowTitles.h"
#include "shell/Main.h"
#include "shell/MainWorkspace.h"
#include "shell/ProjectCommands.h"
#include "shell/SiteLinks.h"
#include "shell/SubmitterLinks.h"
#include "shell/frmMsgWait.h"
#include "spinner/SpunArticleHandOver.h"
#include "spinner/frmSpinner.h"
#include "submitter/frmSubmitter.h"
#include "writer/Mirelda.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QScreen>

#include <cmath>

namespace {

constexpr int frameWidth = 15360;
constexpr int frameHeight = 11040;
constexpr int topStripHeight = 1605;
constexpr int bottomStripHeight = 375;
constexpr int dragStripTwips = 480; // the main window is dragged only by the top of its top strip

QWidget* makeStrip(QWidget* parent, const QString& name, const QColor& color)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, color);
    strip->setPalette(palette);
    return strip;
}

} // namespace

frmMDIMain::frmMDIMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(WindowTitles::main());
    setFixedSize(Twips::toPixels(frameWidth), Twips::toPixels(frameHeight));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(palette);

    layOutStrips();
    layOutWorkWindowButtons();
    layOutLinkButtons();
    composeThroughOpenGL();
}

void frmMDIMain::composeThroughOpenGL()
{
    // The submitter's browser draws into an OpenGL texture, and a window already shown on a plain
    // surface is torn down and made anew (a new X window, a black flash) when such a view first
    // appears in it. A hidden OpenGL child gives the window its OpenGL surface from creation on,
    // so the browser can still start only when the submitter first opens. Without OpenGL the
    // window keeps its plain surface: one it cannot draw on would stop the program at start.
    QOpenGLContext probe;
    if (!probe.create())
        return;
    auto* surface = new QOpenGLWidget(this);
    surface->setObjectName(QStringLiteral("OpenGLSurface"));
    surface->hide();
}

frmMDIMain::~frmMDIMain() = default;

void frmMDIMain::layOutStrips()
{
    Picture1 = makeStrip(this, QStringLiteral("Picture1"), QColor(31, 58, 95));
    Picture1->setGeometry(Twips::rect(0, 0, frameWidth, topStripHeight));
    auto* productName = new QLabel(QStringLiteral("Velloric"), Picture1);
    productName->setGeometry(Twips::rect(380, 90, 6000, 540));
    productName->setStyleSheet(QStringLiteral("color: white; font: bold 20pt 'Verdana';"));

    MDIClient = new QWidget(this);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setGeometry(
        Twips::rect(0, topStripHeight, frameWidth, frameHeight - topStripHeight - bottomStripHeight));

    Picture2 = makeStrip(this, QStringLiteral("Picture2"), QColor(31, 58, 95));
    Picture2->setGeometry(Twips::rect(0, frameHeight - bottomStripHeight, frameWidth, bottomStripHeight));

    auto* top = new WindowBackground(Picture1);
    top->dragWindow(this, dragStripTwips);
    connect(top, &WindowBackground::mouseMoved, this, [this] { m_rollovers.restoreAll(); });
    auto* bottom = new WindowBackground(Picture2);
    connect(bottom, &WindowBackground::mouseMoved, this, [this] { m_rollovers.restoreAll(); });
}

void frmMDIMain::layOutWorkWindowButtons()
{
    // State buttons: the switch between the work windows sets their pictures; the writer is the
    // first one shown.
    imgWriteArticle = addButton(Picture1, QStringLiteral("imgWriteArticle"), QRect(380, 720, 4515, 690),
        QStringLiteral("write_article_rollover.bmp"), QStringLiteral("Click to Write Articles"));
    imgSpinArticles = addButton(Picture1, QStringLiteral("imgSpinArticles"), QRect(5480, 720, 4515, 690),
        QStringLiteral("spin_article.bmp"), QStringLiteral("Click to Spin Articles"));
    imgSubmitArticles = addButton(Picture1, QStringLiteral("imgSubmitArticles"), QRect(10520, 720, 4515, 690),
        QStringLiteral("submit_article.bmp"), QStringLiteral("Click to Submit Articles"));
}

void frmMDIMain::layOutLinkButtons()
{
    imgMinimize = addButton(Picture1, QStringLiteral("imgMinimize"), QRect(14520, 120, 240, 240),
        QStringLiteral("minimize_normal.bmp"), QStringLiteral("Minimize"));
    imgClose = addButton(Picture1, QStringLiteral("imgClose"), QRect(14880, 120, 240, 240),
        QStringLiteral("close_normal.bmp"), QStringLiteral("Close"));
    // The links are as wide as their captions need at the program's text size (9 points), and
    // end where the designed ones did.
    imgWebsite = addButton(
        Picture2, QStringLiteral("imgWebsite"), QRect(9350, 15, 960, 405), QStringLiteral("btn_website.bmp"));
    imgContactUs = addButton(
        Picture2, QStringLiteral("imgContactUs"), QRect(10640, 15, 900, 405), QStringLiteral("btn_contact.bmp"));
    imgAboutUs = addButton(
        Picture2, QStringLiteral("imgAboutUs"), QRect(11910, 15, 1050, 405), QStringLiteral("btn_about_us.bmp"));
    imgFeedback = addButton(
        Picture2, QStringLiteral("imgFeedback"), QRect(13305, 15, 1110, 405), QStringLiteral("btn_feedback.bmp"));
    imgHelp
        = addButton(Picture2, QStringLiteral("imgHelp"), QRect(14720, 15, 360, 405), QStringLiteral("btn_help.bmp"));
    // The links have no tooltips: screen readers get the words their pictures show ("?" is Help).
    const std::pair<PictureButton*, QString> links[] = {
        { imgWebsite, QStringLiteral("Website") },
        { imgContactUs, QStringLiteral("Contact") },
        { imgAboutUs, QStringLiteral("About Us") },
        { imgFeedback, QStringLiteral("Feedback") },
        { imgHelp, QStringLiteral("Help") },
    };
    for (const auto& [link, name] : links)
        link->setAccessibleName(name);

    // Each handler sets the seven in this order.
    m_rollovers.add(imgHelp, QStringLiteral("btn_help.bmp"), QStringLiteral("btn_help_roll.bmp"));
    m_rollovers.add(imgAboutUs, QStringLiteral("btn_about_us.bmp"), QStringLiteral("btn_about_us_roll.bmp"));
    m_rollovers.add(imgWebsite, QStringLiteral("btn_website.bmp"), QStringLiteral("btn_website_roll.bmp"));
    m_rollovers.add(imgContactUs, QStringLiteral("btn_contact.bmp"), QStringLiteral("btn_contact_roll.bmp"));
    m_rollovers.add(imgFeedback, QStringLiteral("btn_feedback.bmp"), QStringLiteral("btn_feedback_r.bmp"));
    m_rollovers.add(imgMinimize, QStringLiteral("minimize_normal.bmp"), QStringLiteral("minimize_rollover.bmp"));
    m_rollovers.add(imgClose, QStringLiteral("close_normal.bmp"), QStringLiteral("close_rollover.bmp"));
    for (const Rollover& entry : m_rollovers.entries()) {
        PictureButton* button = entry.button;
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    }

    connect(imgMinimize, &PictureButton::clicked, this, &frmMDIMain::imgMinimize_Click);
    connect(imgClose, &PictureButton::clicked, this, &frmMDIMain::imgClose_Click);
    const auto openPage = [this](PictureButton* button, const QString& pageKey) {
        connect(button, &PictureButton::clicked, this, [pageKey] { SiteLinks::openSitePage(pageKey); });
    };
    openPage(imgWebsite, QStringLiteral("homepage"));
    openPage(imgContactUs, QStringLiteral("contactus"));
    openPage(imgAboutUs, QStringLiteral("aboutus"));
    openPage(imgFeedback, QStringLiteral("feedback"));
    connect(imgHelp, &PictureButton::clicked, this, &SiteLinks::openHelp);
}

PictureButton* frmMDIMain::addButton(
    QWidget* strip, const QString& name, QRect place, const QString& picture, const QString& tooltip)
{
    auto* button = new PictureButton(strip);
    button->setObjectName(name);
    button->setGeometry(Twips::rect(place.x(), place.y(), place.width(), place.height()));
    button->setPicture(picture);
    button->setToolTip(tooltip);
    return button;
}

int frmMDIMain::leftEdge(int screenWidthTwips)
{
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return int(std::nearbyint(double(screenWidthTwips) / 2 - frameWidth / 2));
}

void frmMDIMain::Form_Load()
{
    // Steps 1 and 2: the frame has no title bar and sizing frame (see the constructor), and it
    // is raised above its siblings when shown.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->geometry() : QRect();
    move(screenArea.x() + Twips::toPixels(leftEdge(Twips::fromPixels(screenArea.width()))), screenArea.y());

    waitBox = new frmMsgWait(this);
    waitBox->show();
    setEnabled(false);

    writer = new Mirelda(MDIClient);
    writer->Form_Load();
    writer->setEnabled(false);
    spinner = new frmSpinner(MDIClient);
    spinner->Form_Load();
    spinner->hide();
    // The submitter's own load waits until its browser has loaded the start page.
    submitter = new frmSubmitter(MDIClient);
    submitter->hide();
    submitter->Form_Load();

    writer->move(0, 0);
    writer->show();
    connectWorkWindows();

    if (!strCmdProjectPath.isEmpty())
        LoadCommandLineProject();

    writer->setEnabled(true);
    setEnabled(true);
    waitBox->hide();
}

void frmMDIMain::LoadCommandLineProject()
{
    m_project->loadCommandLineProject(strCmdProjectPath);
}

void frmMDIMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    QWidget::changeEvent(event);
}

void frmMDIMain::imgMinimize_Click()
{
    showMinimized();
}

void frmMDIMain::imgClose_Click()
{
    close();
}

void frmMDIMain::closeEvent(QCloseEvent* event)
{
    // Closing stops an automatic submission in the middle of a directory: the user decides,
    // and learns which directories the article reached.
    if (submitter && submitter->automaticRunUnderWay()) {
        if (!Messages::askYesNo(
                QStringLiteral("An automatic submission is under way. Do you want to stop it and close Velloric?"))) {
            event->ignore();
            return;
        }
        if (submitter && submitter->automaticRunUnderWay()) // it may have ended while the question showed
            Messages::showEntries(submitter->automaticRunStoppedSummary());
    }
    // Closing would lose the research, the article and the spinner's work: unsaved changes are
    // offered for saving first, and Cancel keeps the program open.
    if (m_project && !m_project->askToSaveChanges()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMDIMain::Form_Unload()
{
    m_project.reset();
    m_workspace.reset();
    // A work window may be inside one of its own waits under this handler (the submitter waits
    // for its browser): it is deleted once control is back in an event loop, and its guarded
    // waits end then.
    for (QWidget* window : std::initializer_list<QWidget*> { writer, spinner, submitter, waitBox }) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    emit unloaded();
}
