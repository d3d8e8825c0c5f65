#pragma once

#include "store/Records.h"

#include <QDate>
#include <QString>

namespace Autofill {

// One opening of a directory in a submission window, as the window read it at the double
// click: everything a result of that opening is recorded with, whatever the window shows
// by the time the result comes.
struct Opening {
    Store::DirectoryId directory;
    Store::ArticleId article; // the article its pages are filled with
    QDate date; // the submission date a success records
    bool newRow = false; // the article was never submitted to it: a success adds its date's row
    QString address; // its stored submission address
    Store::DirectoryLogin login; // its pages get this login and no other
};

} // namespace Autofill
