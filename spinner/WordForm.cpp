/*
 * Supplies the two fixes a replacement needs in running text. matchCase carries the replaced
 * word's capitals onto the new word. fitArticle changes a trailing "a" or "an" in the text so far
 * to suit the word that follows. fitArticle decides through soundsWithAVowel, which checks prefix
 * lists before falling back to the first letter. isOpeningMark lets quotes and brackets stand
 * between the article and its word.
 */
#include "spinner/WordForm.h"

#include <QStringList>

namespace {

// Words spelt with a vowel that sound with a consonant, and the reverse; checked by prefix.
bool soundsWithAVowel(const QString& word)
{
    static const QStringList consonantSounds { QStringLiteral("uni"), QStringLiteral("use"), QStringLiteral("usu"),
        QStringLiteral("uti"), QStringLiteral("eu"), QStringLiteral("one"), QStringLiteral("once"),
        QStringLiteral("ubiq"), QStringLiteral("ura"), QStringLiteral("uro") };
    static const QStringList vowelSounds { QStringLiteral("hour"), QStringLiteral("honest"), QStringLiteral("honor"),
        QStringLiteral("honour"), QStringLiteral("heir") };
    const QString lower = word.toLower();
    // Vowel-sound prefixes are checked first: "honest" gives true, "unit" gives false, and "apple"
    // falls through to the first-letter test.
    for (const QString& prefix : vowelSounds) {
        if (lower.startsWith(prefix))
            return true;
    }
    for (const QString& prefix : consonantSounds) {
        if (lower.startsWith(prefix))
            return false;
    }
    // An empty word counts as starting with a consonant sound.
    return !lower.isEmpty() && QStringLiteral("aeiou").contains(lower.front());
}

// Marks that may stand between an article and its word: `an "easy" plan`, `a (short) walk`.
bool isOpeningMark(QChar c)
{
    return QStringLiteral("\"'([{\u201C\u2018").contains(c);
}

} // namespace

namespace WordForm {

QString matchCase(const QString& replaced, const QString& value)
{
    qsizetype letters = 0;
    bool anySmall = false;
    for (const QChar c : replaced) {
        if (c.isLetter()) {
            ++letters;
            anySmall = anySmall || c.isLower();
        }
    }
    // "FAQ" gives all capitals. A lone capital "A" has only one letter, so it goes on to the next
    // rule and only the first letter is raised.
    if (letters >= 2 && !anySmall)
        return value.toUpper();
    // Only value's first letter is raised and the rest is kept: "Tips" with "ideas" gives "Ideas".
    if (!replaced.isEmpty() && replaced.front().isUpper() && !value.isEmpty() && value.front().isLower())
        return value.front().toUpper() + value.mid(1);
    return value;
}

void fitArticle(QString& text, const QString& next)
{
    const QString word = next.trimmed();
    // A next word that begins with a digit or a mark leaves the article alone.
    if (word.isEmpty() || !word.front().isLetter())
        return;
    qsizetype end = text.size();
    // Walks back over blanks and opening marks; end then points just past the last other
    // character.
    while (end > 0 && (text.at(end - 1).isSpace() || isOpeningMark(text.at(end - 1))))
        --end;
    // If nothing was skipped, or the skipped run does not begin with a blank (as in `a"easy"`),
    // the text is kept as is.
    if (end == text.size() || !text.at(end).isSpace())
        return; // no blank after the article
    qsizetype start = end;
    // Takes at most three letters or digits back, which is enough for "an"; a longer run is caught
    // by the check that follows.
    while (start > 0 && end - start < 3 && text.at(start - 1).isLetterOrNumber())
        --start;
    if (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == QLatin1Char('_')))
        return; // part of a longer word
    const QString found = text.mid(start, end - start);
    if (found.compare(QLatin1String("a"), Qt::CaseInsensitive) != 0
        && found.compare(QLatin1String("an"), Qt::CaseInsensitive) != 0)
        return;
    QString fitting = soundsWithAVowel(word) ? QStringLiteral("an") : QStringLiteral("a");
    // "AN" before "tip" becomes "A"; "An" before "idea" stays "An"; a lower "a" stays lower.
    if (found.size() == 2 && found == found.toUpper())
        fitting = fitting.toUpper();
    else if (found.front().isUpper())
        fitting[0] = fitting.front().toUpper();
    // Only the article itself is replaced; the blanks and marks after it remain.
    text.replace(start, found.size(), fitting);
}

} // namespace WordForm
