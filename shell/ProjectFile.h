#pragma once

#include "platform/Failure.h"

#include <QString>
#include <QStringList>

#include <optional>

// The ".vlr" project file: the writer's and the spinner's work and a copy of the
// replacement store, in one XML file with the root VLR and one text element per field.
struct ProjectState {
    // The writer
    QStringList subTopics; // lvSubTopicKeyword, in list order
    std::optional<QString> searchKeyword; // txtSearchKeyword; a file may leave it unsaid
    QString previewRtf; // rtbTextPreview, word-count header included
    QStringList sentences; // lstSentence rows
    QStringList sentenceUrls; // colSentenceUrls, parallel to the rows

    // The spinner
    QString title; // txtArticleTitle
    QString articleRtf; // rtbArticle
    QString reserved; // strReserved
    bool articleLocked = false; // rtbArticle prepared
    bool opAll = false;
    bool opSelected = true;
    qint32 countPink = 0; // iCountPink
    QStringList wordsInBlue; // colWrdsinBlue
    QStringList buffer; // colBuffer

    QString replacementStore; // the whole text of "try.xml"

    bool operator==(const ProjectState&) const = default;
};

// A project that cannot be read or written; text() is a message for the user.
class ProjectError : public Failure {
public:
    using Failure::Failure;
};

// Writes the whole file in one step (a temporary file renamed over the target), so a failure
// leaves an existing file as it was. An empty path writes nothing. Throws ProjectError, also
// for a text holding a NUL character, which the file cannot keep.
void SaveProject(const QString& path, const ProjectState& project);

// Reads and checks the whole file before anything is used: every field must be present and
// convertible and the store copy must be a well-formed store. Throws ProjectError.
ProjectState LoadProject(const QString& path);

// The program folder's replacement store as the project keeps it: its lines joined without
// their line breaks. Throws ProjectError when it cannot be read.
QString readReplacementStore();

// Puts a store copy back into "try.xml" (replaced in one step), followed by a line break;
// an empty copy stands for the empty store. Throws ProjectError.
void writeReplacementStore(const QString& text);

// Throws ProjectError unless `text` is a store: root Root holding SynonymReplacement
// entries made of Index and Synonyms elements. "" is the empty store.
void checkReplacementStore(const QString& text);

// The spinner's change percentage: `countPink` per word of the "Total Words: n" caption, in
// per cent to two decimals (halves to even), shortest form, the user's decimal separator.
// An article without words has changed "0%".
QString changePercentage(qint32 countPink, const QString& totalWordsCaption);
