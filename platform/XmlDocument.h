#pragma once

#include <QString>

#include <pugixml.hpp>

#include <utility>
#include <vector>

// An XML document with XPath selection. Values reach an XPath expression only as variables
// ("$name"), never spliced into its text, so outside text cannot change what is selected.
class XmlDocument final
{
public:
    using Variables = std::vector<std::pair<QString, QString>>;

    // Both throw std::runtime_error with the parser's reason when the text is not well-formed.
    void loadFile(const QString &path);
    void loadText(const QString &text);

    // Written without an XML declaration, in UTF-8; throws when the file cannot be written.
    void saveFile(const QString &path) const;
    QString text() const;

    pugi::xml_node root() const { return m_doc.document_element(); }
    pugi::xml_document &document() { return m_doc; }

    pugi::xpath_node_set select(const QString &xpath, const Variables &variables = {}) const;

    static QString toQString(const pugi::char_t *text) { return QString::fromUtf8(text); }

private:
    pugi::xml_document m_doc;
};
