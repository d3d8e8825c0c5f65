/*
 * Turns a failure thrown by one statement into an error log entry. continueAfterFailure runs the
 * statement and lets failures marked by Failure::inErrorLog pass silently, since their maker
 * already logged them. Any other failure is written with a source built from the caller's
 * std::source_location. If the log itself cannot be written, the failure goes to qWarning instead,
 * so the routine still goes on.
 */
#include "platform/Failure.h"

#include "platform/ErrorLog.h"

#include <QDebug>

namespace {

// "Class::routine (folder/File.cpp:12)": the routine without its return type and parameters,
// and the source file with its folder.
QString sourceOf(const std::source_location& where)
{
    QString routine = QString::fromUtf8(where.function_name());
    // Cuts the text at the first parenthesis and keeps the last blank-separated word: "void
    // Foo::bar(int)" becomes "void Foo::bar" and then "Foo::bar".
    routine = routine.left(routine.indexOf(QLatin1Char('('))).section(QLatin1Char(' '), -1);
    const QString path = QString::fromUtf8(where.file_name()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Keeps only the last two path parts: "src/platform/Failure.cpp" gives "platform/Failure.cpp".
    return QStringLiteral("%1 (%2:%3)").arg(routine, path.section(QLatin1Char('/'), -2)).arg(where.line());
}

} // namespace

QString failureText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}

QString withoutFullStop(const QString& sentence)
{
    return sentence.endsWith(QLatin1Char('.')) ? sentence.chopped(1) : sentence;
}

bool alreadyLogged(const std::exception& failure)
{
    const auto* ours = dynamic_cast<const Failure*>(&failure);
    return ours && ours->inErrorLog();
}

bool continueAfterFailure(const std::function<void()>& statement, const std::source_location& where)
{
    try {
        statement();
        return true;
    } catch (const std::exception& failure) {
        // Such a failure still makes the call return false, so the caller learns the statement
        // failed.
        if (alreadyLogged(failure))
            return false;
        const QString text = failureText(failure);
        try {
            // Failures of the program's own have no error number.
            ErrorLog::ExceptionHandle(0, text.isEmpty() ? QStringLiteral("Unknown failure") : text, sourceOf(where));
        } catch (const std::exception& logFailure) {
            qWarning().noquote() << text << "-" << logFailure.what();
        }
        return false;
    }
}
