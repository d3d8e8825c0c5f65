/*
 * Reads XML from a file or a string into one pugixml document and turns any parse failure into a
 * std::runtime_error that names the source, the parser's reason and the byte offset. Writes the
 * document back as one-line UTF-8 text without a declaration, either returned or replacing a file.
 * For XPath selection, each given name and value is bound as a string variable of the query.
 */
#include "platform/XmlDocument.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <sstream>
#include <stdexcept>

namespace {

void check(const pugi::xml_parse_result& result, const QString& what)
{
    if (!result) {
        throw std::runtime_error(QStringLiteral("%1 is not well-formed XML: %2 at offset %3")
                                     .arg(what, QString::fromUtf8(result.description()))
                                     .arg(result.offset)
                                     .toStdString());
    }
}

} // namespace

void XmlDocument::loadFile(const QString& path, unsigned parseOptions)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    // The encoding is left to pugixml's detection; only the parse flags come from the caller.
    check(m_doc.load_buffer(bytes.constData(), size_t(bytes.size()), parseOptions), path);
}

void XmlDocument::loadText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // QString::toUtf8 always yields UTF-8, so the encoding is stated rather than detected.
    check(m_doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8),
        QStringLiteral("The text"));
}

QString XmlDocument::text(unsigned extraFormat) const
{
    std::ostringstream out;
    m_doc.save(out, "", pugi::format_raw | pugi::format_no_declaration | extraFormat, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

void XmlDocument::saveFile(const QString& path, unsigned extraFormat) const
{
    RegularFile::replaceOrThrow(path, text(extraFormat).toUtf8());
}

pugi::xpath_node_set XmlDocument::select(const QString& xpath, const Variables& variables) const
{
    pugi::xpath_variable_set set;
    for (const auto& [name, value] : variables)
        set.set(name.toStdString().c_str(), value.toStdString().c_str());
    const pugi::xpath_query query(xpath.toStdString().c_str(), &set);
    // The document node is the context, so a relative path starts above the root element.
    return query.evaluate_node_set(m_doc);
}
