/*
 * Starts six test servers that answer a submitted form in different ways, and pairs each with its
 * directory name and /submit address. The order of `names` must match the order of `m_sites`.
 */
#include "tests/support/AnsweringSites.h"

namespace {

// `directories()` reads `names[i]` for each index of `m_sites`, so this needs one name per site,
// six in all.
const char* const names[] = { "For review", "Before", "Gone", "Server error", "Answer gone", "Gone bare" };

const char* const notFound = "<html><body><h1>Not Found</h1><p>Try our home page.</p></body></html>";

} // namespace

AnsweringSites::AnsweringSites(const char* form)
{
    m_sites[0].serveDirectory(
        form, "<html><body><table><tr><td>Your article has been added for review</td></tr></table></body></html>");
    m_sites[1].serveDirectory(
        form, "<html><body><ul><li>Sorry, this article has already been submitted.</li></ul></body></html>");
    m_sites[2].serveDirectory(notFound, "", 404);
    m_sites[3].serveDirectory(form, "<html><body><p>Something went wrong.</p></body></html>", 200, 500);
    m_sites[4].serveDirectory(form, notFound, 200, 404);
    // Unlike "Gone", this 404 has an empty body instead of the not-found page.
    m_sites[5].serveDirectory("", "", 404);
}

QList<std::pair<QString, QString>> AnsweringSites::directories() const
{
    QList<std::pair<QString, QString>> directories;
    for (std::size_t i = 0; i < m_sites.size(); ++i)
        directories.append({ QString::fromLatin1(names[i]), m_sites[i].url(QStringLiteral("/submit")) });
    return directories;
}
