#pragma once

#include <QString>
#include <QStringList>

// The spun articles kept while the spun-article window is open: one plain-text file per
// ticked article in the program folder's "Articles" folder, and their copy into a folder the
// user chooses.
namespace ArticleFiles {

// The output format only chooses the extension: every file holds the article's plain text.
enum class Format { Text, Word, RichText };

QString extension(Format format); // ".txt", ".doc", ".rtf"
QString folderPath(); // the program folder's "Articles"
QString filePath(const QString& itemText, Format format);

// Writes the article followed by CR LF (UTF-8), creating the folder when needed; throws
// std::runtime_error when the file cannot be written.
void write(const QString& itemText, Format format, const QString& article);
void remove(const QString& itemText, Format format);
// Deletes every file directly inside the folder: at once as far as the folder shows, the disk
// work in the background (the application waits for it before it ends).
void removeAll();
bool isEmpty();

// The folder the copy goes to: "Articles" inside the chosen folder.
QString targetIn(const QString& chosenFolder);
// Deletes every file directly inside `folder`; sub-folders stay.
void removeFilesIn(const QString& folder);
// Copies every article file into `target` (created when missing), replacing files of the same
// name. Returns the names that could not be copied.
QStringList copyTo(const QString& target);

} // namespace ArticleFiles
