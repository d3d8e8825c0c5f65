#pragma once

#include "tests/support/ScopedSeams.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh program folder for one test: a temporary folder that VELLORIC_HOME names while
// this object lives, holding copies of the shipped files the test asks for.
class TestProgramFolder final {
public:
    // `shipped`: paths relative to the build's shipped folder ("try.xml", "images", ...);
    // `parent`: the folder to make it in, else the system's temporary folder.
    explicit TestProgramFolder(const QStringList& shipped = {}, const QString& parent = {});

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }

    void write(const QString& relative, const QByteArray& content) const;
    QByteArray read(const QString& relative) const;

    static QString fixture(const QString& relative); // a file of tests/fixtures
    static QString shippedSource(); // the build's pristine shipped files
    static QStringList allShipped(); // every shipped file and folder

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_home { "VELLORIC_HOME", m_dir.path().toLocal8Bit() };
};
