#pragma once

#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "tests/support/ScopedSeams.h"

#include <QQueue>
#include <QStringList>

// Gives the next answers to the program's message boxes and records every text shown.
// Installed while it lives. An unexpected question fails the test through `unexpected`.
class ScriptedMessages final : public Messages::Presenter {
public:
    void answerYesNo(bool answer) { m_yesNo.enqueue(answer); }
    void answerYesNoCancel(int answer) { m_yesNoCancel.enqueue(answer); }

    QStringList shown; // every text, in order
    QStringList unexpected; // questions asked with no answer queued

    void showOk(const QString& text) override { shown.append(text); }
    bool askYesNo(const QString& text) override
    {
        shown.append(text);
        if (m_yesNo.isEmpty()) {
            unexpected.append(text);
            return false;
        }
        return m_yesNo.dequeue();
    }
    int askYesNoCancel(const QString& text) override
    {
        shown.append(text);
        if (m_yesNoCancel.isEmpty()) {
            unexpected.append(text);
            return Messages::Cancel;
        }
        return m_yesNoCancel.dequeue();
    }

private:
    QQueue<bool> m_yesNo;
    QQueue<int> m_yesNoCancel;
    Installed<Messages::Presenter> m_installed { Messages::setPresenter, this };
};

// Gives the next file-dialog answers ("" is a cancel).
class ScriptedFileDialogs final : public FileDialogs::Presenter {
public:
    void answer(const QString& path) { m_answers.enqueue(path); }
    QStringList titles;

    QString openFileName(const QString& title, const QString&) override { return next(title); }
    QString saveFileName(const QString& title, const QString&) override { return next(title); }
    QString folder(const QString& title) override { return next(title); }

private:
    QString next(const QString& title)
    {
        titles.append(title);
        return m_answers.isEmpty() ? QString() : m_answers.dequeue();
    }
    QQueue<QString> m_answers;
    Installed<FileDialogs::Presenter> m_installed { FileDialogs::setPresenter, this };
};
