#include "spinner/ArticleFiles.h"

#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

#include <stdexcept>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

namespace ArticleFiles {

QString extension(Format format)
{
    switch (format) {
    case Format::Word:
        return QStringLiteral(".doc");
    case Format::Text:
        return QStringLiteral(".txt");
    case Format::RichText:
        break;
    }
    return QStringLiteral(".rtf");
}

QString folderPath()
{
    return ProgramFolder::filePath(QStringLiteral("Articles"));
}

QString filePath(const QString& itemText, Format format)
{
    return QDir(folderPath()).filePath(itemText + extension(format));
}

void write(const QString& itemText, Format format, const QString& article)
{
    if (!QDir().mkpath(folderPath()))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1.").arg(folderPath()).toStdString());
    RegularFile::replaceOrThrow(filePath(itemText, format), (article + QStringLiteral("\r\n")).toUtf8());
}

void remove(const QString& itemText, Format format)
{
    QFile::remove(filePath(itemText, format));
}

// Deleting a few thousand files one by one takes seconds on a busy disk, and the window that
// asks waits for it. The folder is moved aside in one step instead, its sub-folders are moved
// back, and the files are deleted in the background, where nothing else writes.
void removeAll()
{
    const QString folder = folderPath();
    if (!QFileInfo(folder).isDir())
        return;
    const QString aside = folder + QStringLiteral("-removed-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().rename(folder, aside)) {
        removeFilesIn(folder);
        return;
    }
    QDir().mkpath(folder);
    const QDir asideDir(aside);
    for (const QString& sub : asideDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir().rename(asideDir.filePath(sub), QDir(folder).filePath(sub));
    QThreadPool::globalInstance()->start([aside] {
        removeFilesIn(aside);
        QDir().rmdir(aside); // only once empty: a sub-folder that would not move back stays
    });
}

bool isEmpty()
{
    return filesIn(folderPath()).isEmpty();
}

QString targetIn(const QString& chosenFolder)
{
    return QDir(chosenFolder).filePath(QStringLiteral("Articles"));
}

void removeFilesIn(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : filesIn(folder))
        QFile::remove(dir.filePath(name));
}

QStringList copyTo(const QString& target)
{
    const QDir source(folderPath());
    const QStringList names = filesIn(source.path());
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        return names;
    const QDir into(target);
    QStringList failed;
    for (const QString& name : names) {
        const QString copy = into.filePath(name);
        if ((QFileInfo::exists(copy) && !QFile::remove(copy)) || !QFile::copy(source.filePath(name), copy))
            failed.append(name);
    }
    return failed;
}

} // namespace ArticleFiles
