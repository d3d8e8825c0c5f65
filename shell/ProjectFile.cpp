/*
 * Writes a project as one XML document under a VLR root and reads it back into a ProjectState; the
 * replacement store lives in its own file in the program's folder. SaveProject turns each field
 * into a text element, joining lists with fixed separators. It writes the sub-topics twice:
 * comma-joined in the Keywords field and whole in a SubTopicList element, which the reader
 * prefers. readProject checks the format version first, then reads every field, failing with a
 * ProjectError that says what is wrong, and LoadProject adds the path to that message. The store's
 * text travels between its file and the project through readReplacementStore and
 * writeReplacementStore, and checkReplacementStore checks it when a project is read and before the
 * file is written.
 */
#include "shell/ProjectFile.h"

#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/XmlDocument.h"
#include "spinner/ArticleMeasures.h"

#include <QFile>
#include <QTextStream>

namespace {

// Written after each sentence and after each address.
const QString kSentenceSeparator = QStringLiteral("\u00b6");
// Written between the highlighted words, and between the buffer's entries, but not after the last
// one.
const QString kEntrySeparator = QStringLiteral("word12in12blue");
// Prefix of the search keyword in the Keywords field, written even when there is no keyword.
const QString kKeywordMark = QStringLiteral("__");
// What the store file gets when the store is blank.
const QString kEmptyStore = QStringLiteral("<Root></Root>");

// The version of the file's layout, marked on its root. Files from before the mark are of
// version 1; readers that do not know the attribute pass it by. A file of a later version
// may hold what this reader does not know, and a save would drop it: it is not opened.
constexpr int kFormatVersion = 1;
const char kVersionAttribute[] = "version";

// Sub-topics and the keyword again, each whole: the Keywords field cannot tell a "," inside
// a sub-topic from its separators. Readers that do not know this element pass it by.
const char kSubTopicList[] = "SubTopicList";

// The store sits in the program's folder, not beside the project file.
QString storeFilePath()
{
    return ProgramFolder::filePath(QStringLiteral("try.xml"));
}

// ---- writing ----------------------------------------------------------------------------

QString joinedWithTrailing(const QStringList& items, const QString& separator)
{
    // Example: "a" and "b" with the sentence separator give "a¶b¶", and an empty list gives an
    // empty text.
    QString text;
    for (const QString& item : items)
        text += item + separator;
    return text;
}

void appendText(pugi::xml_node parent, const char* name, const QString& text)
{
    // The text is written as UTF-8; pugixml escapes markup characters itself when saving.
    parent.append_child(name).text().set(text.toUtf8().constData());
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// XML cannot carry a NUL character, and the writer would cut the text at it: a project with
// one is refused whole, with the place named, so nothing is saved cut.
void refuseNulCharacters(const ProjectState& project)
{
    // Each entry names a place for the message; single texts are wrapped as one-item lists so that
    // one loop checks them all. A missing keyword is checked as empty.
    const std::pair<const char*, QStringList> places[] = {
        { "sub-topic list", project.subTopics },
        { "search keyword", { project.searchKeyword.value_or(QString()) } },
        { "article preview", { project.previewRtf } },
        { "sentence list", project.sentences },
        { "sentence sources", project.sentenceUrls },
        { "spinner's title", { project.title } },
        { "spinner's article", { project.articleRtf } },
        { "reserved keywords", { project.reserved } },
        { "spinner's highlighted words", project.wordsInBlue + project.buffer },
        { "chosen options", { project.replacementStore } },
    };
    for (const auto& [place, texts] : places) {
        for (const QString& text : texts) {
            // The first NUL found stops the save before any document is built, so the file on disk
            // is left as it was.
            if (text.contains(QChar(0)))
                throw ProjectError(QStringLiteral("The %1 holds a NUL character, which a project file cannot keep. "
                                                  "Please remove it and save again.")
                                       .arg(QString::fromLatin1(place)));
        }
    }
}

void appendSubTopicList(pugi::xml_node root, const ProjectState& project)
{
    // Items keep their commas and spaces here, unlike in Keywords.
    pugi::xml_node list = root.append_child(kSubTopicList);
    for (const QString& subTopic : project.subTopics)
        appendText(list, "Item", subTopic);
    appendText(list, "Keyword", project.searchKeyword.value_or(QString()));
}

// ---- reading ----------------------------------------------------------------------------

// What the reader reads a text element as; line breaks are kept as they were written.
QString fieldText(pugi::xml_node root, const char* name)
{
    // Only an absent element fails; one that is present but empty reads as an empty text.
    const pugi::xml_node node = root.child(name);
    if (!node)
        throw ProjectError(QStringLiteral("The field %1 is missing.").arg(QString::fromLatin1(name)));
    return XmlDocument::toQString(node.child_value());
}

// The blanks a list item is trimmed of: spaces only, as the lists were written.
QString withoutBlanks(const QString& text)
{
    // Only spaces are trimmed, so tabs and line breaks stay: " a b " gives "a b".
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// The items of a list written with a separator after each; a last piece that holds more
// than blanks is an item too (a hand-edited file), an empty one is not.
QStringList trailingSeparatedItems(const QString& text, const QString& separator)
{
    QStringList items;
    // Example: "a¶b¶" splits into "a", "b" and an empty last piece, which is dropped; "a¶b" keeps
    // "b"; an empty field gives no items; an empty piece in the middle stays an item.
    for (const QString& piece : text.split(separator))
        items.append(withoutBlanks(piece));
    if (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    return items;
}

bool boolField(pugi::xml_node root, const char* name)
{
    // Any case of True or False is accepted, and so is a whole number: 0 is false and any other,
    // -1 included, is true. Anything else, an empty field included, fails.
    const QString text = fieldText(root, name).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw ProjectError(QStringLiteral("The field %1 is not True or False.").arg(QString::fromLatin1(name)));
    return number != 0;
}

qint32 countField(pugi::xml_node root, const char* name)
{
    bool ok = false;
    // QString::toInt fails on blanks inside the number, on fractions and on numbers beyond the
    // 32-bit range, and all of these are reported the same way.
    const qint32 number = fieldText(root, name).trimmed().toInt(&ok);
    if (!ok)
        throw ProjectError(QStringLiteral("The field %1 is not a whole number.").arg(QString::fromLatin1(name)));
    return number;
}

void readKeywords(pugi::xml_node root, ProjectState& project)
{
    // The whole-item list, when present, wins over the Keywords field, so a sub-topic holding a
    // comma comes back as one item.
    if (const pugi::xml_node list = root.child(kSubTopicList)) {
        for (const pugi::xml_node item : list.children("Item"))
            project.subTopics.append(XmlDocument::toQString(item.child_value()));
        project.searchKeyword = XmlDocument::toQString(list.child("Keyword").child_value());
        fieldText(root, "Keywords"); // still required: the file must be whole
        return;
    }
    // Example: "a,b,__kw" splits into "a", "b" and "__kw"; the last holds the mark, so "kw"
    // becomes the keyword. "a,b,__" gives an empty keyword.
    const QString keywords = fieldText(root, "Keywords");
    // An empty Keywords field gives no sub-topics and leaves the keyword unset rather than empty.
    if (!keywords.isEmpty()) {
        for (const QString& piece : keywords.split(QLatin1Char(',')))
            project.subTopics.append(withoutBlanks(piece));
    }
    // The keyword follows the last "__"; without one the last piece is a sub-topic.
    if (!project.subTopics.isEmpty() && project.subTopics.constLast().contains(kKeywordMark))
        project.searchKeyword = project.subTopics.takeLast().mid(2);
}

void readSentences(pugi::xml_node root, ProjectState& project)
{
    // Both fields must be present even when empty. Example: three sentences with two addresses
    // give the third row an empty address; extra addresses are dropped.
    project.sentences = trailingSeparatedItems(fieldText(root, "Sentences"), kSentenceSeparator);
    project.sentenceUrls = trailingSeparatedItems(fieldText(root, "URL"), kSentenceSeparator);
    // Every row needs its address and no address stands without its row.
    project.sentenceUrls.resize(project.sentences.size());
}

QStringList joinedEntries(const QString& text)
{
    // An empty field means no entries; splitting it would give one empty entry.
    return text.isEmpty() ? QStringList() : text.split(kEntrySeparator);
}

void checkStoreEntry(pugi::xml_node entry)
{
    // Inside Root only blank text, comments and SynonymReplacement elements may stand, and such an
    // element may hold no elements but Index and Synonyms; what those hold is not checked.
    if (entry.type() == pugi::node_pcdata && QString::fromUtf8(entry.value()).trimmed().isEmpty())
        return;
    if (entry.type() == pugi::node_comment)
        return;
    if (entry.type() != pugi::node_element || std::string_view(entry.name()) != "SynonymReplacement")
        throw ProjectError(QStringLiteral("The stored replacement options are not a replacement store."));
    for (const pugi::xml_node part : entry.children()) {
        if (part.type() == pugi::node_element && std::string_view(part.name()) != "Index"
            && std::string_view(part.name()) != "Synonyms")
            throw ProjectError(QStringLiteral("The stored replacement options are not a replacement store."));
    }
}

// A file this version must not open; its text says what to do instead.
class NewerProjectError final : public ProjectError {
public:
    // Kept apart from ProjectError so that LoadProject can word its message differently.
    explicit NewerProjectError(const QString& text)
        : ProjectError(text)
    {
    }
};

void checkFormatVersion(pugi::xml_node root)
{
    // No attribute means a file from before the mark, read as version 1. Example: "1" or "0"
    // opens; "2", "1.5" or "new" is refused.
    const pugi::xml_attribute version = root.attribute(kVersionAttribute);
    if (!version)
        return;
    bool isNumber = false;
    const int number = QString::fromUtf8(version.value()).trimmed().toInt(&isNumber);
    if (!isNumber || number > kFormatVersion)
        throw NewerProjectError(QStringLiteral("It was saved by a newer version of Velloric (project format %1; this "
                                               "version reads format %2 and older). Please open it with the newer "
                                               "version, or update Velloric.")
                                    .arg(QString::fromUtf8(version.value()))
                                    .arg(kFormatVersion));
}

ProjectState readProject(const QString& path)
{
    XmlDocument document;
    try {
        // Line breaks inside the texts come back as they were written, and texts made only of
        // blanks come back at all.
        document.loadFile(path, (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single);
    } catch (const std::exception&) {
        // Any load failure, a missing file as well as bad XML, gives this one message.
        throw ProjectError(QStringLiteral("It is missing or not a well-formed project file."));
    }
    const pugi::xml_node root = document.root();
    if (!root)
        throw ProjectError(QStringLiteral("It is not a project file."));
    // The version is checked before any field, so a newer file is refused with its own message
    // rather than a missing-field one.
    checkFormatVersion(root);

    // Fields are read in a fixed order and the first failure ends the read, so only one problem is
    // reported.
    ProjectState project;
    readKeywords(root, project);
    readSentences(root, project);
    project.previewRtf = fieldText(root, "Article");
    project.title = fieldText(root, "Title");
    project.articleRtf = fieldText(root, "SPNR_Article");
    project.reserved = fieldText(root, "Reserved");
    project.articleLocked = boolField(root, "ArticleLock");
    project.opAll = boolField(root, "OpAll");
    project.opSelected = boolField(root, "OpSelected");
    project.countPink = countField(root, "CountPink");
    project.wordsInBlue = joinedEntries(fieldText(root, "WordinBlue"));
    project.buffer = joinedEntries(fieldText(root, "WordBuffer"));
    project.replacementStore = fieldText(root, "SynonymReplacement");
    // Checked here, before load writes the store to its file, so a project with a bad store
    // changes nothing.
    checkReplacementStore(project.replacementStore);
    return project;
}

} // namespace

void checkReplacementStore(const QString& text)
{
    // A blank store is accepted; writeReplacementStore writes it as an empty Root.
    if (text.trimmed().isEmpty())
        return;
    XmlDocument store;
    try {
        store.loadText(text);
    } catch (const std::exception&) {
        throw ProjectError(QStringLiteral("The stored replacement options are not well-formed."));
    }
    int elements = 0;
    // Counting only element nodes at the top lets a declaration, comments and blanks pass, while a
    // second element fails.
    for (const pugi::xml_node top : store.document().children())
        elements += top.type() == pugi::node_element ? 1 : 0;
    if (elements != 1 || std::string_view(store.root().name()) != "Root")
        throw ProjectError(QStringLiteral("The stored replacement options are not a replacement store."));
    for (const pugi::xml_node entry : store.root().children())
        checkStoreEntry(entry);
}

QString readReplacementStore()
{
    // Opened in text mode and read line by line; the lines are joined with no break between them.
    QFile file(storeFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ProjectError(QStringLiteral("The replacement store %1 cannot be read.").arg(file.fileName()));
    QTextStream in(&file);
    QString text;
    while (!in.atEnd())
        text += in.readLine();
    return text;
}

void writeReplacementStore(const QString& text)
{
    // Checked before the file is touched, so a text that fails leaves the store file as it was.
    checkReplacementStore(text);
    // Example: a blank text becomes the empty store; every text ends with a CRLF.
    const QString content = (text.trimmed().isEmpty() ? kEmptyStore : text) + QStringLiteral("\r\n");
    if (RegularFile::replace(storeFilePath(), content.toUtf8()))
        throw ProjectError(QStringLiteral("The replacement store %1 cannot be written.").arg(storeFilePath()));
}

void SaveProject(const QString& path, const ProjectState& project)
{
    // An empty path writes nothing and reports nothing.
    if (path.isEmpty())
        return;
    refuseNulCharacters(project);
    XmlDocument document;
    pugi::xml_document& doc = document.document();
    doc.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    pugi::xml_node root = doc.append_child("VLR");
    // The version attribute lets a later reader refuse files it cannot keep.
    root.append_attribute(kVersionAttribute).set_value(kFormatVersion);

    // Example: sub-topics "a" and "b" with keyword "kw" give "a,b,__kw", and with no keyword
    // "a,b,__". The mark is always written, so the reader's last-piece rule finds it.
    QString keywords;
    for (const QString& subTopic : project.subTopics)
        keywords += subTopic + QLatin1Char(',');
    appendText(root, "Keywords", keywords + kKeywordMark + project.searchKeyword.value_or(QString()));
    appendText(root, "Article", project.previewRtf);
    appendText(root, "Sentences", joinedWithTrailing(project.sentences, kSentenceSeparator));
    appendText(root, "URL", joinedWithTrailing(project.sentenceUrls, kSentenceSeparator));
    appendText(root, "Title", project.title);
    appendText(root, "SPNR_Article", project.articleRtf);
    appendText(root, "Reserved", project.reserved);
    appendText(root, "ArticleLock", boolText(project.articleLocked));
    appendText(root, "OpAll", boolText(project.opAll));
    appendText(root, "OpSelected", boolText(project.opSelected));
    appendText(root, "CountPink", QString::number(project.countPink));
    appendText(root, "WordinBlue", project.wordsInBlue.join(kEntrySeparator));
    appendText(root, "WordBuffer", project.buffer.join(kEntrySeparator));
    appendText(root, "SynonymReplacement", project.replacementStore);
    // On reading, this element takes precedence over the Keywords field.
    appendSubTopicList(root, project);

    try {
        // No step before this touches the disk, so a project refused earlier leaves an existing
        // file at the path as it was.
        document.saveFile(path);
    } catch (const std::exception&) {
        throw ProjectError(
            QStringLiteral("The project could not be saved to %1. Please choose another folder or file name.")
                .arg(path));
    }
}

ProjectState LoadProject(const QString& path)
{
    try {
        // NewerProjectError is caught first because it is also a ProjectError; its text already
        // says what to do, so it gets no advice to choose another file.
        return readProject(path);
    } catch (const NewerProjectError& e) {
        throw ProjectError(QStringLiteral("The project %1 cannot be opened. %2").arg(path, e.text()));
    } catch (const ProjectError& e) {
        throw ProjectError(QStringLiteral("The project %1 cannot be opened. %2 Please choose another project file.")
                               .arg(path, e.text()));
    }
}

QString changePercentage(qint32 countPink, const QString& totalWordsCaption)
{
    // Used for the change caption after a load, from the loaded count and the total the spinner
    // shows.
    return ArticleMeasures::percentage(countPink, ArticleMeasures::shownTotal(totalWordsCaption))
        .value_or(QStringLiteral("0%"));
}
