/*
 * Holds the out-of-line parts of the page port: finding a snapshot's elements by tag, building a
 * FormNotSent failure, and numbering documents.
 */
#include "autofill/PagePort.h"

namespace Autofill {

QList<int> PageSnapshot::byTag(const QString& tag) const
{
    QList<int> found;
    // Indices come out in document order, the handles steps use.
    for (int i = 0; i < elements.size(); ++i) {
        if (elements[i].tag == tag)
            found.append(i);
    }
    return found;
}

FormNotSent::FormNotSent(Why why, const QStringList& required, const QStringList& refused)
    : StepNotApplied(QStringLiteral("The browser did not send the form."))
    , why(why)
    , required(required)
    , refused(refused)
{
}

int PagePort::newDocumentNumber()
{
    // One counter for every port, so a later document always gets a higher number; the first is 1.
    static int last = 0;
    return ++last;
}

} // namespace Autofill
