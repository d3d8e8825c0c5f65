#pragma once

#include <QString>
#include <QStringList>

// The synonym dictionary's 27 files in the program folder: the head-word file "synonyms.syn"
// and the letter files "asynonyms.syn" .. "zsynonyms.syn". A line is fields split at every
// "/": the head, then its synonyms. Files are Windows-1252 text whose lines end in CR LF.
namespace DictionaryFiles {

QString headWordFilePath();

// "a".."z" by the word's first character, lower-cased; anything else (a digit, a blank, an
// accented letter) is "zsynonyms.syn".
QString letterFileName(const QString& word);
QString letterFilePath(const QString& word);

// Every line, without its end (CR LF, a lone CR or a lone LF). Throws std::runtime_error
// when the file is missing or unreadable.
QStringList readLines(const QString& path);

// The line and CR LF after the file's last line, on a line of its own even when the last
// line has no end; a missing file is created. The file is replaced whole (a temporary file
// renamed over it), so a kill leaves it old or new.
void appendLine(const QString& path, const QString& line);

// Replaces the whole file by the lines, each ended by CR LF, in the same way.
void rewrite(const QString& path, const QStringList& lines);

// A new head's line into its letter file, then into the head-word file. A note beside the
// head-word file names the line until both are written, so that completePendingHead can
// finish an add that a kill cut between the two files.
void appendHead(const QString& letterPath, const QString& line);

// Puts the noted head into the head-word file when it reached its letter file but not the
// head-word file, and drops the note. Runs whenever the dictionary is read.
void completePendingHead();
QString pendingHeadPath();

inline QStringList fields(const QString& line)
{
    return line.split(QLatin1Char('/'));
}
inline QString head(const QString& line)
{
    return line.section(QLatin1Char('/'), 0, 0);
}

// The lines of `path` whose head, lower-cased, equals `word` lower-cased (no trimming).
QStringList headLines(const QString& word, const QString& path);

// Text in the files' code page: characters it lacks become "?".
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

} // namespace DictionaryFiles
