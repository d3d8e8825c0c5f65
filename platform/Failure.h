#pragma once

#include <QString>

#include <functional>
#include <source_location>
#include <stdexcept>

// The base of the program's own failures: one text a user can read.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
    QString text() const { return QString::fromUtf8(what()); }
    // A failure whose maker wrote it to the error log and told the user itself, once for the
    // many routines it ends (a database the program will not use): those routines neither
    // write nor show it again.
    virtual bool inErrorLog() const { return false; }
};

// The text of any caught failure, ours or the library's.
QString failureText(const std::exception& failure);

// A failure's sentence as a part of a longer one: without its closing full stop.
QString withoutFullStop(const QString& sentence);

// Whether the failure is in the error log and told already (Failure::inErrorLog).
bool alreadyLogged(const std::exception& failure);

// One statement of a routine that goes on after a failing statement: a failure is written to
// the error log, with the routine and the place of the call as its source, and goes no further.
// Returns whether the statement succeeded.
bool continueAfterFailure(
    const std::function<void()>& statement, const std::source_location& where = std::source_location::current());
