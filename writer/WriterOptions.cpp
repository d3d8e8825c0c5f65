#include "writer/WriterOptions.h"

#include "platform/XmlDocument.h"

#include <exception>

namespace WriterOptions {

namespace {

    // The whole text of the root's first child of that name, nested elements included.
    QString childText(const pugi::xml_node& root, const char* name)
    {
        const pugi::xml_node child = root.child(name);
        if (!child)
            return QString();
        return XmlDocument::toQString(pugi::xpath_query("string(.)").evaluate_string(child).c_str());
    }

    QString oneOf(const QString& value, const QStringList& allowed)
    {
        return allowed.contains(value) ? value : QString();
    }

} // namespace

int sentenceLimit(const QString& count)
{
    if (count == QStringLiteral("50"))
        return 50;
    if (count == QStringLiteral("100"))
        return 100;
    return 30000;
}

WriterSettings readWriterSettings(const QString& path)
{
    XmlDocument document;
    try {
        document.loadFile(path);
    } catch (const std::exception&) {
        // The file is optional and placed by hand: missing or not XML, it names no choice,
        // and the writer keeps its own.
        return {};
    }
    const pugi::xml_node root = document.root();
    return { oneOf(childText(root, "Language"), Languages),
        oneOf(childText(root, "SentencesPerSearch"), SentenceCounts) };
}

} // namespace WriterOptions
