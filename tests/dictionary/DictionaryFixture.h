#pragma once

#include "dictionary/SpinnerColors.h"
#include "platform/RichTextBox.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>

// A program folder holding the small hand-made dictionary of tests/fixtures/dictionary and an
// empty replacement store.
class DictionaryFixture {
public:
    DictionaryFixture()
    {
        const QDir source(TestProgramFolder::fixture(QStringLiteral("dictionary")));
        for (const QString& name : source.entryList(QDir::Files))
            write(name, readFixture(source.filePath(name)));
        write(QStringLiteral("try.xml"), "<Root></Root>");
    }

    QString storePath() const { return filePath(QStringLiteral("try.xml")); }
    QString filePath(const QString& relative) const { return m_folder.filePath(relative); }
    void write(const QString& relative, const QByteArray& content) const { m_folder.write(relative, content); }
    QByteArray read(const QString& relative) const { return m_folder.read(relative); }

private:
    static QByteArray readFixture(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestProgramFolder m_folder;
};

// The look of the article as one letter per character: k black, b blue, p purple, t typed;
// capitals when underlined.
inline QString looks(const RichTextBox& article)
{
    QString out;
    for (const CharFormat& f : article.formats()) {
        const char c = f.color == SpinnerColors::blue ? 'b'
            : f.color == SpinnerColors::purple        ? 'p'
            : f.color == SpinnerColors::typed         ? 't'
                                                      : 'k';
        out.append(f.underline ? QChar::fromLatin1(c).toUpper() : QChar::fromLatin1(c));
    }
    return out;
}
