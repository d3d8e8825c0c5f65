#pragma once

#include <QString>
#include <QStringList>

// Publishing the writer's article: the plain text of the preview goes to the clipboard, or
// to a new window of a text editor, of a rich-text editor or of a word processor. Each
// editor opens its own private copy of the text in a fresh temporary folder, removed when the
// program ends (at once when the editor does not start); nothing is typed into whatever
// window has the focus.
namespace Publisher {

// Empties the clipboard and puts `text` on it as plain text.
void putOnClipboard(const QString& text);

// The four targets, each with its notices.
void publishToClipboard(const QString& text);
void publishToNotepad(const QString& text);
void publishToWordPad(const QString& text);
void publishToWord(const QString& text);

// Removes the private copies the editors were started on; it also runs when the program ends.
void removePrivateCopies();

// The programs tried for each editor, first found first.
QStringList textEditors();
QStringList richTextEditors();
QStringList wordProcessors();

} // namespace Publisher
