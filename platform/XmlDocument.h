#pragma once

#include <QString>

#include <pugixml.hpp>

#include <utility>
#include <vector>

// An XML document with XPath selection. Values reach an XPath expression only as variables
// ("$name"), never spliced into its text, so outside text cannot change what is selected.
class XmlDocument final {
public:
    using Variables = std::vector<std::pair<QString, QString>>;

    // Both throw std::runtime_error with the parser's reason when the text is not well-formed.
    // `parseOptions`: pugixml parse flags, for readers that must keep blank-only values.
    void loadFile(const QString& path, unsigned parseOptions = pugi::parse_default);
    void loadText(const QString& text);

    // Written without an XML declaration, in UTF-8, on one line; `extraFormat` adds pugixml
    // format flags (format_no_empty_element_tags). Throws when the file cannot be written.
    void saveFile(const QString& path, unsigned extraFormat = 0) const;
    QString text(unsigned extraFormat = 0) const;

    pugi::xml_node root() const { return m_doc.document_element(); }
    pugi::xml_document& document() { return m_doc; }

    pugi::xpath_node_set select(const QString& xpath, const Variables& variables = {}) const;

    static QString toQString(const pugi::char_t* text) { return QString::fromUtf8(text); }

private:
    pugi::xml_document m_doc;
};
