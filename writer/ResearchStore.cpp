#include "writer/ResearchStore.h"

#include "platform/XmlDocument.h"
#include "writer/PageText.h"
#include "writer/Repeats.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <stdexcept>

namespace {

// The page files hold line breaks that must read back unchanged, so the parser keeps
// CR LF pairs as they are.
constexpr unsigned ParseKeepingLineBreaks = pugi::parse_default & ~pugi::parse_eol;

QString childText(const pugi::xml_node& root, const char* name)
{
    const pugi::xml_node child = root.child(name);
    if (!child)
        throw std::runtime_error(std::string("a research page file lacks its element ") + name);
    return XmlDocument::toQString(child.text().get());
}

void setChildText(pugi::xml_node root, const char* name, const QString& text)
{
    pugi::xml_node child = root.child(name);
    if (!child)
        child = root.append_child(name);
    child.text().set(text.toUtf8().constData());
}

// Line breaks become blanks and runs of blanks one blank; then control characters go. A
// control character between two blanks leaves both, as the blanks were joined before.
QString cleanSentence(const QString& piece)
{
    QString joined;
    joined.reserve(piece.size());
    for (qsizetype i = 0; i < piece.size(); ++i) {
        QChar c = piece.at(i);
        if (c == u'\r' && i + 1 < piece.size() && piece.at(i + 1) == u'\n') {
            c = u' ';
            ++i;
        }
        if (c != u' ' || !joined.endsWith(u' '))
            joined += c;
    }
    QString kept;
    kept.reserve(joined.size());
    for (const QChar c : PageText::trimSpaces(joined)) {
        if (c.unicode() >= 32)
            kept += c;
    }
    return PageText::trimSpaces(kept);
}

// The meta-keyword pieces that may become sub-topics: not part of the keyword, not the keyword
// itself, and shorter than 50 characters before trimming.
void collectCandidates(const QString& metaKeywords, const QString& keyword, QStringList& candidates)
{
    const QString trimmedKeyword = PageText::trimSpaces(keyword);
    for (const QString& piece : metaKeywords.split(QLatin1Char(','))) {
        const QString candidate = PageText::trimSpaces(piece);
        if (candidate.isEmpty() || trimmedKeyword.contains(candidate, Qt::CaseInsensitive))
            continue;
        if (candidate.toLower() != keyword.toLower() && piece.size() < 50)
            candidates.append(candidate);
    }
}

void harvestSentences(const QString& paragraph, const QString& link, Harvest& harvest)
{
    const QString index = PageText::trimSpaces(link);
    for (const QString& piece : paragraph.split(PageText::SentenceSeparator)) {
        if (piece.size() <= 2)
            continue;
        harvest.sentencePool.append(index + PageText::SentenceSeparator + cleanSentence(piece));
        harvest.researchFound = true;
    }
}

} // namespace

ResearchStore::~ResearchStore() = default;

QString ResearchStore::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

QString ResearchStore::pagePath(int index) const
{
    return QDir(folder()).filePath(QStringLiteral("temp%1.xml").arg(index));
}

void ResearchStore::SaveResearchPage(const QString& metaKeywords, const QString& sentences, int index)
{
    if (!m_dir) {
        auto dir = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("Velloric-research-XXXXXX")));
        if (!dir->isValid())
            throw std::runtime_error("the research temp folder cannot be created: " + dir->errorString().toStdString());
        m_dir = std::move(dir);
    }
    XmlDocument document;
    pugi::xml_node root = document.document().append_child("wroot");
    setChildText(root, "Keyword", metaKeywords);
    setChildText(root, "Paragraph", sentences);
    setChildText(root, "Link", QStringLiteral(" %1").arg(index));
    // The file lives only as long as this run, so it needs no safe save, but it is checked to its
    // last byte: on a full disk the page fails here, not later as a damaged one.
    const QByteArray bytes = document.text().toUtf8();
    QFile file(pagePath(index));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("a research page file cannot be written: " + file.errorString().toStdString());
}

void ResearchStore::HarvestResearch(
    const QString& keyword, int lastIndex, QStringList& subTopics, const LanguageTicks& ticks, Harvest& harvest)
{
    subTopics += harvestSectionWords(ticks);
    QStringList candidates;
    QString allSentences;
    for (int index = 1; m_dir && index <= lastIndex; ++index) {
        QFile file(pagePath(index));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("a research page file cannot be read: " + file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        XmlDocument document;
        const pugi::xml_parse_result parsed = document.document().load_buffer(
            bytes.constData(), size_t(bytes.size()), ParseKeepingLineBreaks, pugi::encoding_utf8);
        if (!parsed)
            throw std::runtime_error(std::string("a research page file is not well-formed: ") + parsed.description());
        const pugi::xml_node root = document.root();
        const QString paragraph = childText(root, "Paragraph");
        collectCandidates(childText(root, "Keyword"), keyword, candidates);
        allSentences += QLatin1Char(' ') + paragraph;
        harvestSentences(paragraph, childText(root, "Link"), harvest);
    }
    ClearResearchTemp();
    // Pages repeat their keywords: each distinct candidate is looked up in the text once.
    QHash<QString, bool> mentioned;
    for (const QString& candidate : std::as_const(candidates)) {
        auto known = mentioned.find(candidate);
        if (known == mentioned.end())
            known = mentioned.insert(candidate, allSentences.contains(candidate, Qt::CaseInsensitive));
        if (*known)
            subTopics.append(candidate);
    }
    const QList<qsizetype> repeats = laterRepeats(subTopics, Qt::CaseInsensitive);
    for (auto at = repeats.crbegin(); at != repeats.crend(); ++at)
        subTopics.removeAt(*at);
}

void ResearchStore::ClearResearchTemp()
{
    m_dir.reset();
}
