#pragma once

#include <QString>

// The error log "errorLog.txt" in the program folder, shared by both programs. Each entry is
// appended with one write, so an entry of one program never overwrites the other's.
namespace ErrorLog {

QString fileName(); // "errorLog.txt"

// The entry without its leading and trailing empty line: the number, the description, the
// date line and the source line, each ended by CR LF, and one more CR LF.
QString entryText(int number, const QString& description, const QString& source);

// Writes nothing when `description` is empty (there is no failure to record).
void ExceptionHandle(int number, const QString& description, const QString& source);

// Appends CR LF, `strError` and CR LF to the log; the addresses in it keep only their scheme,
// host, port and path. Throws std::runtime_error when the file cannot
// be opened or written.
void WriteLog(const QString& strError);

} // namespace ErrorLog
