/*
 * Reads and writes the dictionary files as Windows-1252 text with CR LF line ends, turning each
 * character into one byte and back. Every write goes through replaceWhole, which tells
 * DictionaryCache to forget the path and then replaces the file in full, so even an append
 * rewrites the whole file. appendHead writes a pending note, then the letter file, then the
 * head-word file, and then removes the note. completePendingHead runs at the start of appendHead,
 * and it finishes or drops any note that an earlier add left behind.
 */
#include "dictionary/DictionaryFiles.h"

#include "dictionary/DictionaryCache.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/Windows1252.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace {

const QString lineEnd = QStringLiteral("\r\n");

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    // The message reads "Cannot read <path>: <reason>", with the error string as the reason.
    throw std::runtime_error(QStringLiteral("Cannot %1 %2: %3").arg(what, path, reason).toStdString());
}

// Writes a temporary file beside `path` and renames it over `path`.
void replaceWhole(const QString& path, const QByteArray& bytes)
{
    DictionaryCache::forget(path);
    RegularFile::replaceOrThrow(path, bytes);
}

} // namespace

namespace DictionaryFiles {

QString headWordFilePath()
{
    return ProgramFolder::filePath(QStringLiteral("synonyms.syn"));
}

QString letterFileName(const QString& word)
{
    // An empty word gives a null QChar, which lies below 'a', so it falls through to 'z'. For
    // example, "Apple" gives "asynonyms.syn", while "" and "1st" give "zsynonyms.syn".
    const QChar first = word.isEmpty() ? QChar() : word.at(0).toLower();
    const QChar letter = first >= QLatin1Char('a') && first <= QLatin1Char('z') ? first : QLatin1Char('z');
    return letter + QStringLiteral("synonyms.syn");
}

QString letterFilePath(const QString& word)
{
    return ProgramFolder::filePath(letterFileName(word));
}

QByteArray encode(const QString& text)
{
    QByteArray bytes;
    // Each UTF-16 unit becomes exactly one byte, so the text's size is the final size.
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int code = Windows1252::codeOf(c);
        // A negative code means the code page has no byte for the character.
        bytes.append(code < 0 ? '?' : char(code));
    }
    return bytes;
}

QString decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.append(Windows1252::charOf(static_cast<unsigned char>(byte)));
    return text;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("read"), path, file.errorString());
    QString text = decode(file.readAll());
    // CR LF is replaced first; replacing a lone CR first would turn each CR LF into two line ends.
    text.replace(lineEnd, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final line end is dropped, so "a\r\n\r\n" reads as ["a", ""], and an empty file
    // reads as no lines instead of [""].
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void appendLine(const QString& path, const QString& line)
{
    QFile existing(path);
    QByteArray bytes;
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            fail(QStringLiteral("read"), path, existing.errorString());
        bytes = existing.readAll();
    }
    // A lone CR or LF already counts as a line end, so none is added after it.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += encode(lineEnd);
    replaceWhole(path, bytes + encode(line + lineEnd));
}

void rewrite(const QString& path, const QStringList& lines)
{
    // An empty list writes an empty file, while ["a","b"] writes "a\r\nb\r\n".
    replaceWhole(path, encode(lines.isEmpty() ? QString() : lines.join(lineEnd) + lineEnd));
}

QString pendingHeadPath()
{
    return ProgramFolder::filePath(QStringLiteral("synonyms.pending"));
}

void appendHead(const QString& letterPath, const QString& line)
{
    completePendingHead(); // an earlier note is finished before this one replaces it
    // The note is written before either file, so a kill between the two appends leaves it behind
    // for completePendingHead.
    replaceWhole(pendingHeadPath(), encode(line + lineEnd));
    appendLine(letterPath, line);
    appendLine(headWordFilePath(), line);
    QFile::remove(pendingHeadPath());
}

void completePendingHead()
{
    if (!QFile::exists(pendingHeadPath()))
        return;
    // On an empty note, value(0) gives an empty line, which the check below then skips.
    const QString line = readLines(pendingHeadPath()).value(0);
    const QString noted = head(line);
    const QString letterPath = letterFilePath(noted);
    // The head-word file is completed only when the letter file really holds the head, which shows
    // that the first append finished.
    if (!line.isEmpty() && QFile::exists(letterPath) && !headLines(noted, letterPath).isEmpty()) {
        const QString headWords = headWordFilePath();
        const QStringList lines = QFile::exists(headWords) ? readLines(headWords) : QStringList();
        // The comparison ignores case, so a head that did reach the head-word file before the kill
        // is not added a second time.
        const bool known = std::any_of(lines.cbegin(), lines.cend(),
            [&](const QString& headLine) { return head(headLine).toLower() == noted.toLower(); });
        if (!known)
            appendLine(headWords, line);
    }
    // Past the early return, the note is removed whether or not a line was appended.
    QFile::remove(pendingHeadPath());
}

QStringList headLines(const QString& word, const QString& path)
{
    const QString wanted = word.toLower();
    QStringList matches;
    for (const QString& line : readLines(path)) {
        if (head(line).toLower() == wanted)
            matches.append(line);
    }
    return matches;
}

} // namespace DictionaryFiles
