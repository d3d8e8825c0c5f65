/*
 * Copies every file under the shipped folder, subfolders included, into a temporary folder removed
 * with the object, then points VELLORIC_HOME at it.
 */
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

// A copy of the shipped program folder (SHIPPED_DIR), which the programs then use as theirs.
class ProgramFolderCopy {
public:
    ProgramFolderCopy()
    {
        const QDir shipped(QStringLiteral(SHIPPED_DIR));
        QDirIterator files(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString relative = shipped.relativeFilePath(files.next());
            // Makes each file's parent folder first, since QFile::copy creates no folders.
            QDir().mkpath(QFileInfo(m_dir.filePath(relative)).path());
            QFile::copy(shipped.filePath(relative), m_dir.filePath(relative));
        }
        qputenv("VELLORIC_HOME", m_dir.path().toLocal8Bit());
    }

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
