#include "runner/ScheduleProcess.h"

#include "platform/Failure.h"
#include "platform/Settings.h"
#include "platform/Termination.h"
#include "store/ScheduleProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <sys/prctl.h>

#include <csignal>
#include <unistd.h>

namespace {

const QLatin1String parentKey("parent");
const QLatin1String scheduleKey("scheduleId");
const QLatin1String articleKey("articleId");
const QLatin1String directoriesKey("directories");
const QLatin1String idKey("id");
const QLatin1String nameKey("name");
const QLatin1String offlineKey("offline");
const QLatin1String successKey("successIds");
const QLatin1String loginUnreadKey("loginUnread");
const QLatin1String loginUnreadWhyKey("loginUnreadWhy");
const QLatin1String loginGoneKey("loginGone");
const QLatin1String loginGoneWhyKey("loginGoneWhy");
const QLatin1String clickUnmarkedKey("clickUnmarked");
const QLatin1String failureKey("failure");

QJsonObject objectOf(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

// Runs an event loop until the child has ended, and ends it once `limitMs` have passed: a page
// that never finishes must not hold up every later schedule. False when it was ended so. The
// timer of the pass is off meanwhile.
bool waitForEnd(QProcess& child, int limitMs)
{
    bool ended = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &child, [&] {
        ended = true;
        child.kill();
    });
    limit.start(limitMs);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&loop, &child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || child.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (child.state() != QProcess::NotRunning)
        loop.exec();
    return !ended;
}

QJsonArray directoriesJson(const QList<Store::IdName>& directories)
{
    QJsonArray array;
    for (const Store::IdName& directory : directories)
        array.append(QJsonObject { { idKey, directory.id.value() }, { nameKey, directory.name } });
    return array;
}

QList<Store::IdName> directoriesOf(const QJsonArray& array)
{
    QList<Store::IdName> directories;
    for (const QJsonValue& value : array) {
        const QJsonObject directory = value.toObject();
        directories.append(
            { Store::DirectoryId(directory.value(idKey).toInteger()), directory.value(nameKey).toString() });
    }
    return directories;
}

Runner::SchedulerPass::Outcome outcomeOf(const QJsonObject& answer)
{
    Runner::SchedulerPass::Outcome outcome;
    outcome.offline = answer.value(offlineKey).toBool();
    outcome.loginUnread = answer.value(loginUnreadKey).toBool();
    outcome.loginUnreadWhy = answer.value(loginUnreadWhyKey).toString();
    outcome.loginGone = answer.value(loginGoneKey).toBool();
    outcome.loginGoneWhy = answer.value(loginGoneWhyKey).toString();
    outcome.clickUnmarked = answer.value(clickUnmarkedKey).toBool();
    for (const QJsonValue& id : answer.value(successKey).toArray())
        outcome.successIds.append(Store::DirectoryId(qint64(id.toDouble())));
    return outcome;
}

} // namespace

namespace Runner::ScheduleProcess {

SchedulerPass::Outcome runInChild(
    Store::ScheduleId scheduleId, Store::ArticleId articleId, const QList<Store::IdName>& directories)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { childArgument });
    // The article's id travels as a text, the schedule's and the directories' as numbers.
    const QJsonObject request { { parentKey, qint64(QCoreApplication::applicationPid()) },
        { scheduleKey, scheduleId.value() }, { articleKey, articleId.toString() },
        { directoriesKey, directoriesJson(directories) } };
    child.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    child.closeWriteChannel();
    const int limitMs = Settings::waitMs(Settings::Key::ScheduleRunLimitSeconds);
    if (!waitForEnd(child, limitMs)) {
        const Store::IdName directory = directories.value(0);
        throw SchedulerPass::RunTimedOut(
            QStringLiteral("The run of a schedule of article %1 at %2 did not end within %3 seconds and was ended.")
                .arg(articleId.toString(), Store::directoryInWords(directory.id, directory.name))
                .arg(limitMs / 1000));
    }

    // The answer is the last line: a library may have written to the output before it.
    const QJsonObject answer = objectOf(child.readAllStandardOutput().trimmed().split('\n').last());
    if (answer.contains(failureKey))
        throw Failure(answer.value(failureKey).toString());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !answer.contains(offlineKey)) {
        const QString reason = child.exitStatus() == QProcess::NormalExit && child.error() == QProcess::UnknownError
            ? QStringLiteral("exit code %1").arg(child.exitCode())
            : child.errorString();
        throw Failure(QStringLiteral("The run of a schedule of article %1 ended without an outcome (%2).")
                          .arg(articleId.toString(), reason));
    }
    return outcomeOf(answer);
}

int serveParent(const SchedulerPass::RunSchedule& run)
{
    // Killed with its parent: no run goes on that a restarted Trevalle would start again.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The session's end reaches the whole process group: the parent keeps the record, and
    // waits for this child to say how far it got.
    Termination::stopWorkOnRequest();
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QJsonObject request = objectOf(input.readAll());
    if (request.value(parentKey).toInteger() != getppid())
        return 1; // the parent went before this child could follow it
    QJsonObject answer;
    try {
        const SchedulerPass::Outcome outcome = run(Store::ScheduleId(request.value(scheduleKey).toInteger()),
            Store::ArticleId(request.value(articleKey).toString().toLongLong()),
            directoriesOf(request.value(directoriesKey).toArray()));
        QJsonArray successIds;
        for (const Store::DirectoryId id : outcome.successIds)
            successIds.append(id.value());
        answer = { { offlineKey, outcome.offline }, { loginUnreadKey, outcome.loginUnread },
            { loginUnreadWhyKey, outcome.loginUnreadWhy }, { loginGoneKey, outcome.loginGone },
            { loginGoneWhyKey, outcome.loginGoneWhy }, { clickUnmarkedKey, outcome.clickUnmarked },
            { successKey, successIds } };
    } catch (const std::exception& failure) {
        // The parent handles it as it would its own.
        answer = { { failureKey, failureText(failure) } };
    }
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 1;
    output.write('\n' + QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    return 0;
}

} // namespace Runner::ScheduleProcess
