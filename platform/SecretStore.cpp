#include "platform/SecretStore.h"

#include "platform/Settings.h"
#include "platform/Wait.h"

#include <qt6keychain/keychain.h>

namespace SecretStore {

namespace {

    const QString service = QStringLiteral("Velloric");

    struct Outcome {
        QKeychain::Error error = QKeychain::NoError;
        QString errorText;
        QString secret; // what a read job found
    };

    // Runs one keychain job to its end; the job is gone afterwards. Without a keyring it fails:
    // nothing falls back to a file. A keyring that does not answer in time (locked, waiting for
    // its password) fails too, so no caller hangs on it; the job then lives on until the
    // keyring answers, since the answer is delivered to it.
    Outcome runJob(QKeychain::Job* job)
    {
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
        bool finished = false;
        const QMetaObject::Connection watch
            = QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
        job->start();
        const int timeoutMs = Settings::waitMs(Settings::Key::KeyringWaitSeconds);
        if (!waitWhile([&finished] { return !finished; }, timeoutMs)) {
            QObject::disconnect(watch);
            job->setAutoDelete(true);
            return { QKeychain::OtherError,
                QStringLiteral("the keyring did not answer within %1 seconds").arg(timeoutMs / 1000), {} };
        }
        Outcome outcome { job->error(), job->errorString(), {} };
        if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            outcome.secret = read->textData();
        delete job;
        return outcome;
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
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    const Outcome outcome = runJob(job);
    if (outcome.error != QKeychain::NoError)
        throw Unavailable(unavailableText(outcome.errorText));
}

QString read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    const Outcome outcome = runJob(job);
    if (outcome.error == QKeychain::EntryNotFound)
        return {};
    if (outcome.error != QKeychain::NoError)
        throw Unavailable(QStringLiteral("The stored password could not be read: %1").arg(outcome.errorText));
    return outcome.secret;
}

bool remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return runJob(job).error == QKeychain::NoError;
}

} // namespace SecretStore
