#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace SecretStore {

namespace {

    const QString service = QStringLiteral("Velloric");

    // Runs one keychain job to its end. Without a keyring it fails: nothing falls back to a file.
    QKeychain::Error runJob(QKeychain::Job& job, QString* errorText)
    {
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        job.start();
        if (!finished)
            loop.exec();
        if (errorText)
            *errorText = job.errorString();
        return job.error();
    }

    QString unavailableText(const QString& detail)
    {
        return QStringLiteral("The password could not be kept: no desktop keyring (Secret Service) "
                              "answered. Start the keyring of your desktop and try again. (%1)")
            .arg(detail);
    }

} // namespace

void store(const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(secret);
    QString error;
    if (runJob(job, &error) != QKeychain::NoError)
        throw Unavailable(unavailableText(error));
}

QString read(const QString& key)
{
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    QString error;
    const QKeychain::Error result = runJob(job, &error);
    if (result == QKeychain::EntryNotFound)
        return {};
    if (result != QKeychain::NoError)
        throw Unavailable(QStringLiteral("The stored password could not be read: %1").arg(error));
    return job.textData();
}

bool remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(service);
    job.setKey(key);
    return runJob(job, nullptr) == QKeychain::NoError;
}

} // namespace SecretStore
