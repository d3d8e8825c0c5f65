#pragma once

#include "platform/PictureButton.h"

#include <QPointer>
#include <QWidget>

class RichTextBox;

// The publish pop-up of the writer: four targets for the preview's plain text and a close
// button. It stays open until closed, so the article can go to several targets in turn.
class frmPublishPopup final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPublishPopup)

public:
    // The writer's publish button: a notice for an empty preview, otherwise the writer and
    // the main window are disabled and the pop-up shows, owned by the main window.
    static frmPublishPopup* open(const RichTextBox& preview, QWidget* writer, QWidget* mainWindow);

    frmPublishPopup(const RichTextBox& preview, QWidget* writer, QWidget* mainWindow);

    PictureButton* imgWordPublish;
    PictureButton* imgWordpadPublish;
    PictureButton* imgNotepadPublish;
    PictureButton* imgClipboardCopy;
    PictureButton* imgClose;

    void imgWordPublish_Click();
    void imgWordpadPublish_Click();
    void imgNotepadPublish_Click();
    void imgClipboardCopy_Click();
    void imgClose_Click();

private:
    PictureButton* addButton(const QString& name, const QRect& place, const QString& normal, const QString& rollover);
    QString previewText() const;

    QPointer<const RichTextBox> m_preview;
    QPointer<QWidget> m_writer;
    QPointer<QWidget> m_mainWindow;
    RolloverGroup m_rollovers;
};
