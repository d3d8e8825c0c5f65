/*
 * Checks the project file format and its helpers: SaveProject and LoadProject round trips of a
 * ProjectState, the fourteen-field XML layout with its version mark, and the reading of files
 * written without that mark. It also checks the ProjectError thrown for malformed, newer or
 * unwritable files, the try.xml replacement store through readReplacementStore and
 * writeReplacementStore, and changePercentage's rounding and locale. fullProject fills every field
 * with text that needs escaping, expectSame compares two states field by field, and legacyFile
 * builds older-layout files with chosen fields replaced or left out. The fixture's folder starts
 * out holding try.xml.
 */
#include "shell/ProjectFile.h"
#include "platform/Rtf.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The store holds an escaped ampersand and a non-ASCII letter, so a round trip checks both
// escaping and UTF-8.
const QString kStore = QStringLiteral("<Root><SynonymReplacement><Index>5_9</Index><Synonyms>quick</Synonyms>"
                                      "<Synonyms>fast &amp; r\u00e9active</Synonyms></SynonymReplacement></Root>");

// Every field is set away from its default, and the texts carry <, >, &, quotes and commas. Any
// save that escaped or split them differently would load back a different state.
ProjectState fullProject()
{
    ProjectState p;
    p.subTopics = { QStringLiteral("Introduction"), QStringLiteral("Cats, dogs and <birds>") };
    p.searchKeyword = QStringLiteral("dog food, cheap");
    // Forty formats for the preview text; entry 8 gets a colour that RoundTripKeepsEveryField
    // reads back out of the RTF.
    CharFormats formats(40);
    formats[8].color = qRgb(0, 0, 255);
    formats[9].underline = true;
    p.previewRtf = Rtf::write(QStringLiteral("(Words 3 )\r\n\r\nDog food is caf\u00e9 \"good\" & <ok>."), formats);
    p.sentences = { QStringLiteral("First sentence."), QStringLiteral("Second & <last> one.") };
    p.sentenceUrls = { QStringLiteral("http://127.0.0.1/a?x=1&y=2"), QStringLiteral("http://127.0.0.1/b") };
    p.title = QStringLiteral("A title");
    p.articleRtf = Rtf::write(QStringLiteral("Dog food."), CharFormats(9, CharFormat { qRgb(175, 0, 176), true }));
    p.reserved = QStringLiteral("dog,food");
    p.articleLocked = true;
    p.opAll = true;
    p.opSelected = false;
    p.countPink = 12;
    p.wordsInBlue = { QStringLiteral("food\u00e65_9"), QStringLiteral("dog\u00e61_4") };
    p.buffer = { QStringLiteral("food|meal|fare\r\n"), QStringLiteral("dog|hound\r\n") };
    p.replacementStore = kStore;
    return p;
}

// Compares one field per expectation so a failure names the field. searchKeyword is optional, so
// nullopt and an empty string count as different.
void expectSame(const ProjectState& a, const ProjectState& b)
{
    EXPECT_EQ(a.subTopics, b.subTopics);
    EXPECT_EQ(a.searchKeyword, b.searchKeyword);
    EXPECT_EQ(a.previewRtf, b.previewRtf);
    EXPECT_EQ(a.sentences, b.sentences);
    EXPECT_EQ(a.sentenceUrls, b.sentenceUrls);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.articleRtf, b.articleRtf);
    EXPECT_EQ(a.reserved, b.reserved);
    EXPECT_EQ(a.articleLocked, b.articleLocked);
    EXPECT_EQ(a.opAll, b.opAll);
    EXPECT_EQ(a.opSelected, b.opSelected);
    EXPECT_EQ(a.countPink, b.countPink);
    EXPECT_EQ(a.wordsInBlue, b.wordsInBlue);
    EXPECT_EQ(a.buffer, b.buffer);
    EXPECT_EQ(a.replacementStore, b.replacementStore);
}

// The fourteen fields as an older writer wrote them, with the given replacements.
QByteArray legacyFile(const QMap<QString, QString>& fields = {})
{
    const QStringList names { QStringLiteral("Keywords"), QStringLiteral("Article"), QStringLiteral("Sentences"),
        QStringLiteral("URL"), QStringLiteral("Title"), QStringLiteral("SPNR_Article"), QStringLiteral("Reserved"),
        QStringLiteral("ArticleLock"), QStringLiteral("OpAll"), QStringLiteral("OpSelected"),
        QStringLiteral("CountPink"), QStringLiteral("WordinBlue"), QStringLiteral("WordBuffer"),
        QStringLiteral("SynonymReplacement") };
    // Fields missing from this map are written empty; only the flags, the count, the keyword list
    // and an empty escaped store get values.
    const QMap<QString, QString> defaults {
        { QStringLiteral("Keywords"), QStringLiteral("Introduction,Brief,__dog food") },
        { QStringLiteral("ArticleLock"), QStringLiteral("False") },
        { QStringLiteral("OpAll"), QStringLiteral("False") },
        { QStringLiteral("OpSelected"), QStringLiteral("True") },
        { QStringLiteral("CountPink"), QStringLiteral("0") },
        { QStringLiteral("SynonymReplacement"), QStringLiteral("&lt;Root&gt;&lt;/Root&gt;") },
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\r\n<VLR>");
    for (const QString& name : names) {
        // The marker "<absent>" leaves the element out entirely, which is not the same as writing
        // it empty.
        if (fields.value(name) == QLatin1String("<absent>"))
            continue;
        xml += QStringLiteral("<%1>%2</%1>")
                   .arg(name, fields.contains(name) ? fields.value(name) : defaults.value(name));
    }
    return (xml + QStringLiteral("</VLR>\r\n")).toUtf8();
}

class ProjectFileTest : public testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("p.vlr")) const { return m_folder.filePath(name); }

    // Writes the content as p.vlr and loads it, so each call replaces the previous file.
    ProjectState loadText(const QByteArray& content)
    {
        m_folder.write(QStringLiteral("p.vlr"), content);
        return LoadProject(path());
    }

    TestProgramFolder m_folder { { QStringLiteral("try.xml") } };
};

TEST_F(ProjectFileTest, RoundTripKeepsEveryField)
{
    const ProjectState saved = fullProject();
    SaveProject(path(), saved);
    const ProjectState loaded = LoadProject(path());
    expectSame(loaded, saved);
    // Reads the colour back out of the loaded RTF, not just the string as a whole.
    EXPECT_EQ(Rtf::read(loaded.previewRtf).formats.at(8).color, qRgb(0, 0, 255));
}

TEST_F(ProjectFileTest, RoundTripOfAnEmptyProject)
{
    const ProjectState empty;
    SaveProject(path(), empty);
    // An empty project writes an empty keyword, which loads as an empty string rather than
    // nullopt. Resetting it lets the rest be compared against the default state.
    ProjectState loaded = LoadProject(path());
    EXPECT_EQ(loaded.searchKeyword, QString());
    loaded.searchKeyword.reset();
    expectSame(loaded, empty);
}

TEST_F(ProjectFileTest, WritesTheFourteenFieldsInOrder)
{
    SaveProject(path(), fullProject());
    const QString text = QString::fromUtf8(m_folder.read(QStringLiteral("p.vlr")));
    // The sub-topics and the keyword share the Keywords element, joined by commas with "__" before
    // the keyword, and markup characters are escaped. The root carries version "1".
    EXPECT_TRUE(text.startsWith(
        QLatin1String("<?xml version=\"1.0\"?><VLR version=\"1\"><Keywords>Introduction,Cats, dogs and &lt;birds&gt;,"
                      "__dog food, cheap</Keywords><Article>{\\rtf1")))
        << qPrintable(text.left(200));
    // Each sentence, the last one included, is followed by the U+00B6 character, and & and <
    // inside a sentence are escaped.
    EXPECT_THAT(text.toStdString(),
        testing::HasSubstr("<Sentences>First sentence.\u00b6Second &amp; &lt;last&gt; one.\u00b6</Sentences>"));
    // Flags are written as True or False and the count in decimal.
    EXPECT_THAT(text.toStdString(),
        testing::HasSubstr("<ArticleLock>True</ArticleLock><OpAll>True</OpAll>"
                           "<OpSelected>False</OpSelected><CountPink>12</CountPink>"
                           "<WordinBlue>food\u00e65_9word12in12bluedog\u00e61_4</WordinBlue>"));
    // Each element's opening tag must come after the previous one, which fixes the order of all
    // fourteen.
    qsizetype at = 0;
    for (const char* name : { "Keywords", "Article", "Sentences", "URL", "Title", "SPNR_Article", "Reserved",
             "ArticleLock", "OpAll", "OpSelected", "CountPink", "WordinBlue", "WordBuffer", "SynonymReplacement" }) {
        const qsizetype next = text.indexOf(QStringLiteral("<%1>").arg(QString::fromLatin1(name)));
        EXPECT_GT(next, at) << name;
        at = next;
    }
}

TEST_F(ProjectFileTest, ReadsFilesOfOlderWriters)
{
    struct Case {
        const char* name;
        QMap<QString, QString> fields;
        QStringList subTopics;
        std::optional<QString> keyword;
    };
    // Keywords is split on commas. An item starting with "__" is the keyword only when it is the
    // last item, so "A,__dog,food" keeps all three as sub-topics and has no keyword. Sub-topics
    // are trimmed (" Cats" becomes "Cats"); "__" alone gives an empty keyword, and an empty
    // element gives neither.
    const Case cases[] = {
        { "Example", {}, { QStringLiteral("Introduction"), QStringLiteral("Brief") }, QStringLiteral("dog food") },
        { "NoSubTopicsEmptyKeyword", { { QStringLiteral("Keywords"), QStringLiteral("__") } }, {}, QString() },
        { "CommaInKeyword", { { QStringLiteral("Keywords"), QStringLiteral("A,__dog,food") } },
            { QStringLiteral("A"), QStringLiteral("__dog"), QStringLiteral("food") }, std::nullopt },
        { "CommaInSubTopic", { { QStringLiteral("Keywords"), QStringLiteral(" Cats, dogs ,__pets") } },
            { QStringLiteral("Cats"), QStringLiteral("dogs") }, QStringLiteral("pets") },
        { "EmptyKeywords", { { QStringLiteral("Keywords"), QString() } }, {}, std::nullopt },
    };
    for (const Case& c : cases) {
        const ProjectState p = loadText(legacyFile(c.fields));
        EXPECT_EQ(p.subTopics, c.subTopics) << c.name;
        EXPECT_EQ(p.searchKeyword, c.keyword) << c.name;
    }
}

TEST_F(ProjectFileTest, ListsAndCollectionsOfOlderFiles)
{
    // Lists are split on U+00B6 and their entries are trimmed; a trailing separator ends the list
    // rather than adding an empty entry. A shorter URL list is padded with empty strings to the
    // sentence count, the lowercase "true" reads as a flag, and a negative count is accepted.
    const ProjectState p = loadText(legacyFile({
        { QStringLiteral("Sentences"), QStringLiteral(" One. \u00b6Two.\u00b6") },
        { QStringLiteral("URL"), QStringLiteral("http://a\u00b6") }, // an address short: the lists stay parallel
        { QStringLiteral("WordinBlue"), QStringLiteral("food\u00e65_9") },
        { QStringLiteral("WordBuffer"), QString() },
        { QStringLiteral("ArticleLock"), QStringLiteral("true") },
        { QStringLiteral("CountPink"), QStringLiteral("-3") },
    }));
    EXPECT_EQ(p.sentences, (QStringList { QStringLiteral("One."), QStringLiteral("Two.") }));
    EXPECT_EQ(p.sentenceUrls, (QStringList { QStringLiteral("http://a"), QString() }));
    EXPECT_EQ(p.wordsInBlue, QStringList { QStringLiteral("food\u00e65_9") });
    EXPECT_TRUE(p.buffer.isEmpty());
    EXPECT_TRUE(p.articleLocked);
    EXPECT_EQ(p.countPink, -3);

    // Empty elements give empty lists, not lists with one empty entry.
    const ProjectState none = loadText(legacyFile());
    EXPECT_TRUE(none.sentences.isEmpty());
    EXPECT_TRUE(none.sentenceUrls.isEmpty());
    EXPECT_TRUE(none.wordsInBlue.isEmpty());
}

TEST_F(ProjectFileTest, AnyRootNameAndOrderAndExtraElements)
{
    // The root is named Other, an unknown element comes first, and CountPink is moved ahead of the
    // rest. The file still loads, because fields are found by name.
    const ProjectState p = loadText(QByteArray("<Other><Extra>x</Extra><CountPink>4</CountPink>")
        + legacyFile({ { QStringLiteral("CountPink"), QStringLiteral("<absent>") } })
              .replace("<?xml version=\"1.0\"?>\r\n<VLR>", "")
              .replace("</VLR>", "</Other>"));
    EXPECT_EQ(p.countPink, 4);
}

// A file a newer program wrote may hold what this one does not know: it is not opened, so no
// save can drop it. Files from before the version mark open as they always did.
TEST_F(ProjectFileTest, AFileOfANewerFormatIsRefusedWithAMessage)
{
    // No version attribute and version "1" both open. Any other value, "2.0" included, throws a
    // ProjectError that asks for the newer program.
    const struct {
        const char* root;
        bool opens;
    } cases[] = {
        { "<VLR>", true },
        { "<VLR version=\"1\">", true },
        { "<VLR version=\"7\">", false },
        { "<VLR version=\"2.0\">", false },
    };
    for (const auto& c : cases) {
        const QByteArray file = legacyFile().replace("<VLR>", c.root);
        if (c.opens) {
            EXPECT_NO_THROW(loadText(file)) << c.root;
            continue;
        }
        try {
            loadText(file);
            ADD_FAILURE() << c.root << " opened";
        } catch (const ProjectError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String("newer version of Velloric"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String("Please open it with the newer version"))) << c.root;
        }
    }
}

TEST_F(ProjectFileTest, MalformedFilesGiveAClearError)
{
    // A real saved file cut in half gives the truncated case.
    SaveProject(path(QStringLiteral("good.vlr")), fullProject());
    const QByteArray good = m_folder.read(QStringLiteral("good.vlr"));
    // Each error must name the file path and a reason. The store inside SynonymReplacement is
    // parsed as well: it must be a Root whose SynonymReplacement entries hold no unknown elements.
    // 99999999999 is above the qint32 maximum of 2147483647.
    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        { "NotXml", "this is not a project", "not a well-formed" },
        { "Truncated", good.left(good.size() / 2), "not a well-formed" },
        { "MissingField", legacyFile({ { QStringLiteral("CountPink"), QStringLiteral("<absent>") } }),
            "CountPink is missing" },
        { "BadFlag", legacyFile({ { QStringLiteral("OpAll"), QStringLiteral("maybe") } }),
            "OpAll is not True or False" },
        { "BadCount", legacyFile({ { QStringLiteral("CountPink"), QStringLiteral("12abc") } }),
            "CountPink is not a whole number" },
        { "HugeCount", legacyFile({ { QStringLiteral("CountPink"), QStringLiteral("99999999999") } }), "CountPink" },
        { "StoreNotXml", legacyFile({ { QStringLiteral("SynonymReplacement"), QStringLiteral("&lt;Root&gt;") } }),
            "not well-formed" },
        { "StoreWrongRoot",
            legacyFile({ { QStringLiteral("SynonymReplacement"), QStringLiteral("&lt;Other&gt;&lt;/Other&gt;") } }),
            "not a replacement store" },
        { "StoreForeignEntry",
            legacyFile({ { QStringLiteral("SynonymReplacement"),
                QStringLiteral("&lt;Root&gt;&lt;Script/&gt;&lt;/Root&gt;") } }),
            "not a replacement store" },
        { "StoreForeignPart",
            legacyFile({ { QStringLiteral("SynonymReplacement"),
                QStringLiteral(
                    "&lt;Root&gt;&lt;SynonymReplacement&gt;&lt;X/&gt;&lt;/SynonymReplacement&gt;&lt;/Root&gt;") } }),
            "not a replacement store" },
    };
    for (const auto& c : cases) {
        m_folder.write(QStringLiteral("p.vlr"), c.content);
        try {
            LoadProject(path());
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const ProjectError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(path().toStdString())) << c.name;
            EXPECT_THAT(e.what(), testing::HasSubstr(c.reason)) << c.name;
        }
    }
    // A missing file throws as well.
    EXPECT_THROW(LoadProject(path(QStringLiteral("missing.vlr"))), ProjectError);
}

TEST_F(ProjectFileTest, SavingIsAllOrNothing)
{
    SaveProject(QString(), fullProject()); // an empty path writes nothing
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("try.xml") });

    // A path into a folder that does not exist throws ProjectError.
    EXPECT_THROW(SaveProject(m_folder.filePath(QStringLiteral("no/such/folder/p.vlr")), fullProject()), ProjectError);

    // An existing file is replaced, and listing the folder shows that no other file is left beside
    // it.
    m_folder.write(QStringLiteral("p.vlr"), "old");
    SaveProject(path(), fullProject());
    expectSame(LoadProject(path()), fullProject());
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files),
        (QStringList { QStringLiteral("p.vlr"), QStringLiteral("try.xml") }));
}

TEST_F(ProjectFileTest, ReplacementStoreTextInAndOut)
{
    // Reading drops the CR and LF line breaks but keeps other whitespace, hence the two blanks
    // after "<Root>" in the expected text.
    m_folder.write(QStringLiteral("try.xml"),
        "<Root>\r\n  <SynonymReplacement><Index>1_4</Index></SynonymReplacement>\r\n</Root>\r\n");
    EXPECT_EQ(readReplacementStore(),
        QStringLiteral("<Root>  <SynonymReplacement><Index>1_4</Index></SynonymReplacement></Root>"));

    // Writing adds a trailing CRLF, which reading removes again.
    writeReplacementStore(kStore);
    EXPECT_EQ(QString::fromUtf8(m_folder.read(QStringLiteral("try.xml"))), kStore + QStringLiteral("\r\n"));
    EXPECT_EQ(readReplacementStore(), kStore);

    // An empty text writes an empty Root.
    writeReplacementStore(QString());
    EXPECT_EQ(m_folder.read(QStringLiteral("try.xml")), QByteArray("<Root></Root>\r\n"));

    // A store with a foreign element throws and leaves the file as it was.
    EXPECT_THROW(writeReplacementStore(QStringLiteral("<Root><Evil/></Root>")), ProjectError);
    EXPECT_EQ(m_folder.read(QStringLiteral("try.xml")), QByteArray("<Root></Root>\r\n"));

    // Once try.xml is gone, reading throws.
    QFile::remove(m_folder.filePath(QStringLiteral("try.xml")));
    EXPECT_THROW(readReplacementStore(), ProjectError);
}

TEST(ChangePercentage, TwoDecimalsHalvesToEvenAndNoWords)
{
    const ScopedDefaultLocale plain(QLocale::c());
    // The result is the pink count over the number after "Total Words: ", times 100, rounded to
    // two decimals with ties to even and trailing zeros dropped. 1 of 16 is exactly 6.25; 1 of
    // 1600 is 0.0625, which goes to 0.06; 1 of 80000 rounds to 0. A count that is zero, empty or
    // absent gives 0%.
    const struct {
        qint32 pink;
        const char* caption;
        const char* shown;
    } cases[] = {
        { 1, "Total Words: 3", "33.33%" },
        { 2, "Total Words: 3", "66.67%" },
        { 1, "Total Words: 8", "12.5%" },
        { 5, "Total Words: 5", "100%" },
        { 0, "Total Words: 7", "0%" },
        { 1, "Total Words: 80000", "0%" },
        { 3, "Total Words: 0", "0%" },
        { 3, "Total Words: ", "0%" },
        { 3, "", "0%" },
        { 1, "Total Words: 16", "6.25%" },
        { 1, "Total Words: 1600", "0.06%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(changePercentage(c.pink, QString::fromLatin1(c.caption)), QString::fromLatin1(c.shown)) << c.caption;
    // The decimal separator follows the default locale.
    const ScopedDefaultLocale german(QLocale(QLocale::German));
    EXPECT_EQ(changePercentage(1, QStringLiteral("Total Words: 8")), QStringLiteral("12,5%"));
}

} // namespace

// Texts made only of blanks are texts: they come back as saved.
TEST_F(ProjectFileTest, TextsOfBlanksComeBack)
{
    ProjectState saved;
    saved.subTopics = { QStringLiteral("  "), QStringLiteral("Brief") };
    saved.searchKeyword = QStringLiteral("   ");
    saved.title = QStringLiteral(" ");
    saved.reserved = QStringLiteral(" ");
    // The article field here is a bare tab, so blank-only text is checked in an RTF field too.
    saved.articleRtf = QStringLiteral("\t");
    SaveProject(path(), saved);
    expectSame(LoadProject(path()), saved);
}

// XML has no NUL character: a text holding one is refused, never saved cut.
TEST_F(ProjectFileTest, ATextWithANulCharacterIsRefusedWhole)
{
    const QString nul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    // Each entry names the place the error text must mention and puts a NUL into that one field of
    // an otherwise full project.
    const std::pair<const char*, std::function<void(ProjectState&)>> places[] = {
        { "sub-topic list", [&](ProjectState& p) { p.subTopics.append(nul); } },
        { "search keyword", [&](ProjectState& p) { p.searchKeyword = nul; } },
        { "sentence list", [&](ProjectState& p) { p.sentences.last() = nul; } },
        { "spinner's title", [&](ProjectState& p) { p.title = nul; } },
        { "reserved keywords", [&](ProjectState& p) { p.reserved = nul; } },
        { "spinner's highlighted words", [&](ProjectState& p) { p.buffer.append(nul); } },
    };
    // A good save comes first, so the file's bytes can show that every refused save left it
    // untouched.
    SaveProject(path(), fullProject());
    const QByteArray before = m_folder.read(QStringLiteral("p.vlr"));
    for (const auto& [place, addNul] : places) {
        ProjectState project = fullProject();
        addNul(project);
        try {
            SaveProject(path(), project);
            ADD_FAILURE() << place << ": saved";
        } catch (const ProjectError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(place));
        }
        EXPECT_EQ(m_folder.read(QStringLiteral("p.vlr")), before) << place;
    }

    // Other control characters are kept whole.
    ProjectState project = fullProject();
    // The characters \x01 and \x1f load back unchanged.
    project.title = QStringLiteral("a\x01b\x1f");
    SaveProject(path(), project);
    EXPECT_EQ(LoadProject(path()).title, project.title);
}
