/*
 * Runs the shared PagePortContract typed suite against ParsedPage. The opener reads a fixture's
 * bytes from the test program folder and parses them under an address made from the fixture name.
 */
#include "PagePortContract.h"

#include "autofill/ParsedPage.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>

namespace {

struct ParsedPageOpener {
    static QString location(const QString& fixture) { return QStringLiteral("http://parsed.test/") + fixture; }
    static std::unique_ptr<Autofill::PagePort> open(const QString& fixture)
    {
        QFile file(TestProgramFolder::fixture(QStringLiteral("autofill/") + fixture));
        // A fixture that cannot be read gives a null page instead of a parsed one.
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return std::make_unique<Autofill::ParsedPage>(file.readAll(), location(fixture));
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Parsed, PagePortContract, ParsedPageOpener);
