#include "shell/MessageWindow.h"

#include "platform/Twips.h"
#include "platform/WindowBackground.h"

#include <QAction>
#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Runs without a user (tests that start the whole program) set this: every box then answers
// with its close button as soon as it shows and writes its text to the standard error.
bool unattended()
{
    return qEnvironmentVariableIsSet("VELLORIC_UNATTENDED");
}

constexpr int scrollBarWidth = 12; // pixels

// The scroll bar's handle stands out from the box's light ground.
const QString scrollBarLook = QStringLiteral(
    "QScrollBar:vertical { background: rgb(228,231,236); width: %1px; margin: 0; border: none }"
    "QScrollBar::handle:vertical { background: rgb(120,134,160); min-height: 24px; border-radius: 4px;"
    " margin: 1px 2px }"
    "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: rgb(38,70,120) }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; background: none }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none }")
                                  .arg(scrollBarWidth);

// Lets a line break inside a word; it takes no room.
constexpr QChar breakOpportunity(0x200B);

// A text with break opportunities added, and where they stand in it, in order.
struct Broken {
    QString text;
    QList<qsizetype> breaks;
};

// Where `word`, laid out `width` wide on `device` and broken between any two characters as a
// reader sees them, ends its lines but the last.
QList<qsizetype> lineEnds(const QString& word, const QFont& font, QPaintDevice* device, int width)
{
    QTextLayout layout(word, font, device);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(wrapping);
    QList<qsizetype> ends;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ends.append(line.textStart() + line.textLength());
    }
    layout.endLayout();
    ends.removeLast();
    return ends;
}

// A label wraps lines at the spaces only: a word of `text` wider than `width` gets a break
// opportunity where a line of that width would end in it. Only there: the label also lays its
// text out as narrow as it goes, a line for each piece between two break opportunities.
Broken breakWiderWords(const QString& text, QLabel* label, int width)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    Broken broken;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        const QString wide = match.captured();
        if (label->fontMetrics().horizontalAdvance(wide) <= width)
            continue;
        broken.text += QStringView(text).mid(copied, match.capturedStart() - copied);
        qsizetype from = 0;
        for (const qsizetype end : lineEnds(wide, label->font(), label, width)) {
            broken.text += QStringView(wide).mid(from, end - from);
            broken.breaks.append(broken.text.size());
            broken.text += breakOpportunity;
            from = end;
        }
        broken.text += QStringView(wide).mid(from);
        copied = match.capturedEnd();
    }
    broken.text += QStringView(text).mid(copied);
    return broken;
}

// What a key does to the scroll bar of a message that scrolls; none for a key that does not scroll.
std::optional<QAbstractSlider::SliderAction> scrollingBy(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Down:
        return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return std::nullopt;
    }
}

} // namespace

MessageWindow::MessageWindow(QSize size, QRect messageLabel, int closeLeft)
{
    setFixedSize(Twips::toPixels(size.width()), Twips::toPixels(size.height()));
    setTitleStrip(QStringLiteral("Velloric"));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(
        Twips::rect(messageLabel.x(), messageLabel.y(), messageLabel.width(), messageLabel.height()));
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setWordWrap(true);
    // Messages name directories, addresses and page texts: markup in them is shown as it stands.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    lblMessage->setFont(font);

    imgClose = addButton(QStringLiteral("imgClose"), QStringLiteral("Close"), QRect(closeLeft, 80, 345, 375),
        QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    connect(imgClose, &PictureButton::clicked, this, [this] { imgClose_Click(); });

    WindowBackground::dragging(this, m_rollovers);
}

PictureButton* MessageWindow::addButton(
    const QString& name, const QString& spoken, QRect place, const QString& normal, const QString& rollover)
{
    auto* button = new PictureButton(this);
    button->setObjectName(name);
    button->setAccessibleName(spoken);
    button->setGeometry(Twips::rect(place.x(), place.y(), place.width(), place.height()));
    button->setPicture(normal);
    m_rollovers.add(button, normal, rollover);
    connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    return button;
}

void MessageWindow::setEntries(const QString& text)
{
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An empty line between entries; the entries hold no line breaks of their own.
    const QString entries = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral("\n\n"));
    // As narrow as a line gets: beside the scroll bar of a message that scrolls.
    Broken shown = breakWiderWords(entries, lblMessage, lblMessage->width() - scrollBarWidth);
    lblMessage->setText(shown.text);
    m_breaks = std::move(shown.breaks);
    // A screen reader would read the label's text, break opportunities and all.
    lblMessage->setAccessibleName(entries);
    letTheMessageBeCopied();
}

void MessageWindow::letTheMessageBeCopied()
{
    // The focus stays on the box's buttons, where Enter answers it and the keys scroll.
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage->setFocusPolicy(Qt::NoFocus);
    lblMessage->installEventFilter(this);
    auto* copy = new QAction(QStringLiteral("Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &MessageWindow::copyMessage);
    addAction(copy);
    lblMessage->addAction(copy);
    lblMessage->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The message from `from` to `to` of lblMessage's text, without the break opportunities.
QString MessageWindow::message(qsizetype from, qsizetype to) const
{
    const QString shown = lblMessage->text();
    QString part;
    part.reserve(to - from);
    for (auto at = std::lower_bound(m_breaks.cbegin(), m_breaks.cend(), from); at != m_breaks.cend() && *at < to;
         ++at) {
        part += QStringView(shown).mid(from, *at - from);
        from = *at + 1;
    }
    part += QStringView(shown).mid(from, to - from);
    return part;
}

QString MessageWindow::selectedMessage() const
{
    const qsizetype from = lblMessage->selectionStart();
    return message(from, from + lblMessage->selectedText().size());
}

void MessageWindow::copyMessage()
{
    QGuiApplication::clipboard()->setText(
        lblMessage->hasSelectedText() ? selectedMessage() : message(0, lblMessage->text().size()));
}

// The label would hand its text on with the break opportunities in it: as the desktop's
// selection, which a selection made with the mouse becomes (the middle button pastes it), and
// as text dragged out of a selection. The selection gets the message instead, and a press of the
// left button starts a new selection rather than a drag; the right one keeps it for the context
// menu's Copy.
bool MessageWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lblMessage)
        return PopupDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && !(press->modifiers() & Qt::ShiftModifier))
            lblMessage->setSelection(0, 0);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        QTimer::singleShot(0, this, [this] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (clipboard->supportsSelection() && lblMessage->hasSelectedText())
                clipboard->setText(selectedMessage(), QClipboard::Selection);
        });
    }
    return false;
}

void MessageWindow::reject()
{
    imgClose_Click();
}

// The keys scroll a message that scrolls wherever the focus is in the box; Enter and Escape
// answer the box as they do on any other.
void MessageWindow::keyPressEvent(QKeyEvent* event)
{
    const std::optional<QAbstractSlider::SliderAction> action = scrollingBy(event->key());
    if (!m_scroll || !action) {
        PopupDialog::keyPressEvent(event);
        return;
    }
    m_scroll->verticalScrollBar()->triggerAction(*action);
    event->accept();
}

// The box grows downwards, its answer buttons with it, until the whole message shows; a
// message taller than most of the screen scrolls.
void MessageWindow::fitMessage()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * 3 / 4 - (height() - lblMessage->height())
                            : std::numeric_limits<int>::max();
    const int most = std::max(room, lblMessage->height());
    // A message of more lines than the room holds scrolls however they wrap: that takes no
    // layout of its text, the slowest part of showing the box.
    const int fewest = int(lblMessage->text().count(QLatin1Char('\n')) + 1) * lblMessage->fontMetrics().ascent();
    const int needed = fewest > most ? fewest : lblMessage->heightForWidth(lblMessage->width());
    const int shown = std::min(needed, most);
    const int extra = shown - lblMessage->height();
    if (extra <= 0)
        return;
    for (const Rollover& entry : m_rollovers.entries()) {
        if (entry.button->y() >= lblMessage->geometry().bottom())
            entry.button->move(entry.button->x(), entry.button->y() + extra);
    }
    setFixedHeight(height() + extra);
    if (shown == needed) {
        lblMessage->resize(lblMessage->width(), needed);
        return;
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("messageScroll"));
    m_scroll->setGeometry(lblMessage->x(), lblMessage->y(), lblMessage->width(), shown);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The focus stays on the box's buttons, where Enter answers it; the box passes the keys on.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->verticalScrollBar()->setStyleSheet(scrollBarLook);
    // The label is placed once, on a page of the scroll area, beside the bar and as tall as its
    // text: the box keeps its size. Were it the scroll area's own widget, the scroll area would
    // ask it for its size hints, each of which lays a long text out several times over.
    auto* page = new QWidget;
    lblMessage->setParent(page);
    const int width = m_scroll->maximumViewportSize().width();
    lblMessage->setGeometry(0, 0, width, lblMessage->heightForWidth(width));
    lblMessage->show();
    page->resize(lblMessage->size());
    m_scroll->setWidget(page);
    // The message stays drawn on the box's own ground: the scroll area would have its viewport
    // and its page fill their background.
    m_scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    m_scroll->show();
}

void MessageWindow::showEvent(QShowEvent* event)
{
    fitMessage();
    PopupDialog::showEvent(event);
    if (unattended()) {
        QTimer::singleShot(0, this, [this] {
            qWarning().noquote() << message(0, lblMessage->text().size());
            imgClose_Click();
        });
    }
}
