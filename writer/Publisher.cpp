/*
 * Hands article text to the user by putting it on the clipboard, opening it in the first installed
 * desktop editor from a fixed list, or both. Each publish function rejects empty text, then writes
 * a copy into a fresh temporary folder, as plain UTF-8 or as RTF, and starts the editor detached
 * on it. Folders of editors that started go into a static list shared with removePrivateCopies,
 * which Qt runs at exit. A folder whose editor failed to start is deleted at once.
 */
#include "writer/Publisher.h"

#include "platform/Messages.h"
#include "platform/RegularFile.h"
#include "platform/Rtf.h"
#include "platform/Shell.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// The folders of the copies that editors were started on: an editor may read its file any time
// after the start, so they stay until the program ends.
QStringList& openedCopies()
{
    // A function-local static, shared by keepUntilExit and removePrivateCopies, that lives until
    // the program ends.
    static QStringList folders;
    return folders;
}

// Writes the text into a new folder only the user can read; "" when that fails.
QString writePrivateCopy(const QByteArray& content, const QString& fileName)
{
    // QTemporaryDir replaces the trailing "XXXXXX" with random characters, so each call makes a
    // new folder.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("velloric-publish-XXXXXX")));
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(fileName);
    if (RegularFile::replace(path, content, RegularFile::Durability::Written, QFile::ReadOwner | QFile::WriteOwner))
        return {};
    // Without this, the folder and the copy would be deleted when `folder` goes out of scope at
    // the return.
    folder.setAutoRemove(false);
    return path;
}

void keepUntilExit(const QString& folder)
{
    // The clean-up routine is registered only while the list is empty, on the first kept folder
    // since start or since removePrivateCopies last cleared it, so it is not added once per file.
    if (openedCopies().isEmpty())
        qAddPostRoutine(Publisher::removePrivateCopies);
    openedCopies().append(folder);
}

// Starts the first of `programs` that is installed on a private copy of the text. A copy no
// editor was started on goes at once.
bool openInFirstInstalled(const QStringList& programs, const QByteArray& content, const QString& fileName)
{
    for (const QString& entry : programs) {
        // The entry's first word is the program and the rest are its arguments: "libreoffice
        // --writer" starts libreoffice with "--writer" and then the copy's path.
        QStringList arguments = entry.split(QLatin1Char(' '));
        const QString program = Shell::findProgram(arguments.takeFirst());
        if (program.isEmpty())
            continue;
        const QString path = writePrivateCopy(content, fileName);
        // A failed write ends the search, and no later program is tried.
        if (path.isEmpty())
            return false;
        const QString folder = QFileInfo(path).path();
        if (Shell::startDetached(program, arguments << path)) {
            keepUntilExit(folder);
            return true;
        }
        QDir(folder).removeRecursively();
    }
    return false;
}

QByteArray asRichText(const QString& text)
{
    return Rtf::write(text, {}).toLatin1(); // the writer escapes everything beyond ASCII
}

} // namespace

namespace Publisher {

QStringList textEditors()
{
    return { QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("mousepad"),
        QStringLiteral("kwrite"), QStringLiteral("kate"), QStringLiteral("pluma"), QStringLiteral("xed"),
        QStringLiteral("featherpad"), QStringLiteral("leafpad") };
}

QStringList richTextEditors()
{
    return { QStringLiteral("abiword"), QStringLiteral("ted") };
}

QStringList wordProcessors()
{
    return { QStringLiteral("lowriter"), QStringLiteral("libreoffice --writer") };
}

// Qt also runs this at exit. Clearing the list lets a later keepUntilExit register it again.
void removePrivateCopies()
{
    for (const QString& folder : std::as_const(openedCopies()))
        QDir(folder).removeRecursively();
    openedCopies().clear();
}

void putOnClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void publishToClipboard(const QString& text)
{
    putOnClipboard(text);
    // Only the message depends on the trimmed text; blank text is still put on the clipboard.
    Messages::showOk(text.trimmed().isEmpty() ? QStringLiteral("Please select data to copy to clipboard.")
                                              : QStringLiteral("The Article Preview is copied to the clipboard."));
}

void publishToNotepad(const QString& text)
{
    if (text.isEmpty()) {
        Messages::showOk(QStringLiteral("Please select data to publish to Notepad."));
        return;
    }
    putOnClipboard(text);
    // The clipboard is filled before any editor is tried, so it holds the text whether or not one
    // starts.
    if (!openInFirstInstalled(textEditors(), text.toUtf8(), QStringLiteral("Article.txt")))
        Messages::showOk(QStringLiteral("Unable to publish to Notepad. Please use Copy to ClipBoard option."));
}

void publishToWordPad(const QString& text)
{
    if (text.isEmpty()) {
        Messages::showOk(QStringLiteral("Please select data to publish to WordPad."));
        return;
    }
    putOnClipboard(text);
    if (!openInFirstInstalled(richTextEditors(), asRichText(text), QStringLiteral("Article.rtf")))
        Messages::showOk(QStringLiteral("Unable to publish to WordPad. Please use Copy to ClipBoard option."));
}

void publishToWord(const QString& text)
{
    if (text.isEmpty()) {
        Messages::showOk(QStringLiteral("Please select data to publish to Word."));
        return;
    }
    // Unlike the two functions above, this one fills the clipboard only after a word processor has
    // started.
    if (!openInFirstInstalled(wordProcessors(), asRichText(text), QStringLiteral("Article.rtf"))) {
        Messages::showOk(QStringLiteral("Microsoft Word is not installed on this system."));
        return;
    }
    putOnClipboard(text);
}

} // namespace Publisher
