#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

// The dictionary the build ships, made from the thesaurus.
TEST(GeneratedDictionary, EveryFileParsesAndEveryHeadHasItsLine)
{
    const QDir shipped(TestProgramFolder::shippedSource());
    QStringList names { QStringLiteral("synonyms.syn") };
    for (char letter = 'a'; letter <= 'z'; ++letter)
        names.append(QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn"));

    for (const QString& name : names) {
        QFile file(shipped.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << name.toStdString();
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << name.toStdString();
        EXPECT_FALSE(bytes.contains("\r\n\r\n")) << name.toStdString();
    }

    qsizetype heads = 0;
    for (const QString& head : DictionaryFiles::readLines(shipped.filePath(QStringLiteral("synonyms.syn")))) {
        ++heads;
        ASSERT_EQ(head, head.toLower());
        ASSERT_FALSE(head.contains(QLatin1Char('/')));
        const auto index = DictionaryCache::letterIndex(shipped.filePath(DictionaryFiles::letterFileName(head)));
        const QStringList lines = index->value(head);
        ASSERT_EQ(lines.size(), 1) << head.toStdString();
        const QStringList fields = DictionaryFiles::fields(lines.first());
        ASSERT_GE(fields.size(), 2) << head.toStdString();
        QSet<QString> seen { head };
        for (const QString& synonym : fields.mid(1)) {
            ASSERT_FALSE(synonym.isEmpty()) << head.toStdString();
            ASSERT_FALSE(synonym.contains(QLatin1Char('('))) << lines.first().toStdString();
            ASSERT_FALSE(seen.contains(synonym.toLower())) << lines.first().toStdString();
            seen.insert(synonym.toLower());
        }
    }
    EXPECT_GT(heads, 100000);
    const auto quick = DictionaryCache::letterIndex(shipped.filePath(QStringLiteral("qsynonyms.syn")))
                           ->value(QStringLiteral("quick"));
    ASSERT_EQ(quick.size(), 1);
    EXPECT_TRUE(DictionaryFiles::fields(quick.first()).contains(QStringLiteral("fast")));
}
