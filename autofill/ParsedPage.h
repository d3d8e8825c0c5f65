#pragma once

#include "autofill/PagePort.h"

#include <QSet>

namespace Autofill {

// A page port over an HTML text parsed with gumbo: no scripts, no network. Steps change the
// kept snapshot; a click emits `clicked` when it reaches a hooked sink and does nothing else.
class ParsedPage final : public PagePort {
    Q_OBJECT

public:
    ParsedPage(const QByteArray& html, const QString& location, QObject* parent = nullptr);

    PageSnapshot snapshot() override { return m_page; }
    int currentDocument() override { return m_document; } // each parsed page is a document of its own
    void apply(const PageStep& step) override;

private:
    PageElement& element(int index);
    // A click on `element` sends no form, or one that stays on the site of the address `site`.
    static bool sendsWithin(const PageElement& element, const QString& site);

    PageSnapshot m_page;
    const int m_document = newDocumentNumber();
    bool m_documentHooked = false;
    QSet<int> m_hookedElements;
};

} // namespace Autofill
