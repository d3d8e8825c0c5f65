#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

// Finds the windows of a running instance of the program by their titles, and brings one to
// the front. A running instance answers for each title it carries on a local socket of its own
// that only this user can reach, so no window of another program is ever taken for it.
class WindowFinder final : public QObject {
    Q_OBJECT

public:
    using WindowSource = std::function<QWidget*()>;

    explicit WindowFinder(QObject* parent = nullptr);
    ~WindowFinder() override;

    // Whether an instance answers for a window titled exactly `title` (the blanks count).
    static bool findWindow(const QString& title);

    // Asks that instance to restore the window when it is minimised and to bring it to the
    // front. False when no instance answers; nothing else is reported.
    static bool activateWindow(const QString& title);

    // Held while an instance checks for another and publishes its titles, so two starts at the
    // same moment cannot both go on. A lock another start holds for longer than `timeoutMs`
    // is a Failure that says so, as is a run-time folder that is not the user's alone.
    static std::unique_ptr<QLockFile> lockStartup(int timeoutMs = 20000);

    // Answers for `title` from now on; `window` names the window to bring to the front (it may
    // give null when there is none at that moment). False when the socket cannot be set up.
    bool publish(const QString& title, WindowSource window);

private:
    void answer(const QString& title);

    QHash<QString, QLocalServer*> m_servers;
    QHash<QString, WindowSource> m_windows;
};
