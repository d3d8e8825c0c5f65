/*
 * Shows a frameless tool pop-up that sends the article preview's published text to Word, WordPad,
 * Notepad or the clipboard. open refuses an empty preview, disables the writer and the main
 * window, and creates the pop-up as a child window of the main window. Each button click reads the
 * preview afresh through previewText and hands the text to Publisher. The buttons are picture
 * buttons registered in a rollover group, and a button's mouseMoved signal calls light for that
 * button. Only the close button re-enables the two windows.
 */
#include "writer/frmPublishPopup.h"

#include "platform/Messages.h"
#include "platform/PopupDialog.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "platform/WindowTitles.h"
#include "writer/ArticlePreview.h"
#include "writer/Publisher.h"

frmPublishPopup* frmPublishPopup::open(const RichTextBox& preview, QWidget* writer, QWidget* mainWindow)
{
    // This is the same test previewText applies: an empty published text opens nothing and leaves
    // both windows enabled.
    if (ArticlePreview::PublishedText(preview.text()).isEmpty()) {
        Messages::showOk(QStringLiteral(
            "There is no article to publish yet. Check sentences and move them into the Article Preview first."));
        return nullptr;
    }
    // Either window may be null; a null one is simply skipped, here and again on closing.
    if (writer)
        writer->setEnabled(false);
    if (mainWindow)
        mainWindow->setEnabled(false);
    // As a child of the main window, the pop-up is destroyed along with it. WA_DeleteOnClose frees
    // it as soon as it is closed.
    auto* popup = new frmPublishPopup(preview, writer, mainWindow);
    popup->show();
    return popup;
}

frmPublishPopup::frmPublishPopup(const RichTextBox& preview, QWidget* writer, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint)
    , m_preview(&preview)
    , m_writer(writer)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmPublishPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(WindowTitles::popup());
    resize(Twips::toPixels(6675), Twips::toPixels(3180));
    centreOnScreen(this);

    imgWordPublish = addButton(QStringLiteral("imgWordPublish"), Twips::rect(360, 1000, 2880, 645),
        QStringLiteral("btn_save_to_word_normal.bmp"), QStringLiteral("btn_save_to_word_rollover.bmp"));
    imgWordpadPublish = addButton(QStringLiteral("imgWordpadPublish"), Twips::rect(3435, 1000, 2880, 645),
        QStringLiteral("save_to_wordpad_normal.bmp"), QStringLiteral("save_to_wordpad_rollover.bmp"));
    imgNotepadPublish = addButton(QStringLiteral("imgNotepadPublish"), Twips::rect(360, 2040, 2880, 645),
        QStringLiteral("save_to_notepad.bmp"), QStringLiteral("save_to_notepad_rollover.bmp"));
    imgClipboardCopy = addButton(QStringLiteral("imgClipboardCopy"), Twips::rect(3435, 2040, 2880, 645),
        QStringLiteral("btn_copy_tp_clipboard_normal.bmp"), QStringLiteral("btn_copy_tp_clipboard_rollover.bmp"));
    imgClose = addButton(QStringLiteral("imgClose"), Twips::rect(6160, 80, 345, 375),
        QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    // The pictures carry the buttons' texts; screen readers get the same words as names.
    const std::pair<PictureButton*, QString> names[] = {
        { imgWordPublish, QStringLiteral("Save to Word") },
        { imgWordpadPublish, QStringLiteral("Save to WordPad") },
        { imgNotepadPublish, QStringLiteral("Save to Notepad") },
        { imgClipboardCopy, QStringLiteral("Copy to Clipboard") },
        { imgClose, QStringLiteral("Close") },
    };
    for (const auto& [button, name] : names)
        button->setAccessibleName(name);
    m_rollovers.restoreAll();
    WindowBackground::dragging(this, m_rollovers);

    connect(imgWordPublish, &PictureButton::clicked, this, &frmPublishPopup::imgWordPublish_Click);
    connect(imgWordpadPublish, &PictureButton::clicked, this, &frmPublishPopup::imgWordpadPublish_Click);
    connect(imgNotepadPublish, &PictureButton::clicked, this, &frmPublishPopup::imgNotepadPublish_Click);
    connect(imgClipboardCopy, &PictureButton::clicked, this, &frmPublishPopup::imgClipboardCopy_Click);
    connect(imgClose, &PictureButton::clicked, this, &frmPublishPopup::imgClose_Click);
}

PictureButton* frmPublishPopup::addButton(
    const QString& name, const QRect& place, const QString& normal, const QString& rollover)
{
    auto* button = new PictureButton(this);
    button->setObjectName(name);
    button->setGeometry(place);
    m_rollovers.add(button, normal, rollover);
    // The lambda captures the button, so each button's mouse movement lights exactly that button.
    // The connection ends when the pop-up, its context object, is destroyed.
    connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    return button;
}

QString frmPublishPopup::previewText() const
{
    // The text is taken at each click, not when the pop-up opens, so it matches the preview at
    // that moment. A preview that has already been destroyed leaves the QPointer null, which gives
    // an empty string.
    return m_preview ? ArticlePreview::PublishedText(m_preview->text()) : QString();
}

void frmPublishPopup::imgWordPublish_Click()
{
    Publisher::publishToWord(previewText());
}

void frmPublishPopup::imgWordpadPublish_Click()
{
    Publisher::publishToWordPad(previewText());
}

void frmPublishPopup::imgNotepadPublish_Click()
{
    Publisher::publishToNotepad(previewText());
}

void frmPublishPopup::imgClipboardCopy_Click()
{
    Publisher::publishToClipboard(previewText());
}

void frmPublishPopup::imgClose_Click()
{
    // With WA_DeleteOnClose, close() only schedules the deletion, so the members read below are
    // still valid.
    close();
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    if (m_writer)
        m_writer->setEnabled(true);
}
