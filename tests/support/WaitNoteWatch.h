#pragma once

#include "platform/DatabaseWaitNote.h"
#include "platform/Db.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

// Velloric's wait for the database as the program installs it, lasting `waitSeconds`; the
// wait of a test program's other tests comes back when this goes.
class WaitNoteInstalled final {
public:
    WaitNoteInstalled(const TestProgramFolder& folder, int waitSeconds)
    {
        folder.write(QStringLiteral("Velloric.ini"),
            QStringLiteral("[General]\nDatabaseWaitSeconds=%1\n").arg(waitSeconds).toUtf8());
        DatabaseWaitNote::install();
    }
    ~WaitNoteInstalled() { Db::setLocalWait(15000); }
    WaitNoteInstalled(const WaitNoteInstalled&) = delete;
    WaitNoteInstalled& operator=(const WaitNoteInstalled&) = delete;
};

// Looks, each time the events run, for the wait note: counts the times it showed, under the
// busy pointer, and acts on it (lets the hold go, gives the wait up) when told.
class WaitNoteWatch final {
public:
    explicit WaitNoteWatch(std::function<void(QWidget& note)> whileShown = {})
        : m_whileShown(std::move(whileShown))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* note = shownNote();
            if (!note)
                return;
            ++timesSeen;
            const QCursor* pointer = QApplication::overrideCursor();
            busyPointer = busyPointer || (pointer && pointer->shape() == Qt::WaitCursor);
            if (m_whileShown)
                m_whileShown(*note);
        });
        m_poll.start();
    }

    static QWidget* shownNote()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("DatabaseWaitNote") && window->isVisible())
                return window;
        }
        return nullptr;
    }
    static void giveUp(QWidget& note) { note.findChild<QPushButton*>(QStringLiteral("cmdGiveUp"))->click(); }

    int timesSeen = 0; // the events ran this often while the note showed
    bool busyPointer = false; // the busy pointer showed with it

private:
    std::function<void(QWidget&)> m_whileShown;
    QTimer m_poll;
};

// How another program's hold on the database ends while a window waits for it: let go during
// the wait, held beyond a wait of a second, or the wait given up on the note.
struct HoldCase {
    enum class During { LetGo, Hold, GiveUp };
    const char* name;
    int waitSeconds;
    During during;

    bool outlastsTheWait() const { return during != During::LetGo; }
    // What the wait note's watch does while the note shows: ends `held` or gives the wait up.
    std::function<void(QWidget& note)> whileShown(std::optional<HeldDatabase>& held) const
    {
        return [this, &held](QWidget& note) {
            if (during == During::LetGo)
                held.reset();
            else if (during == During::GiveUp)
                WaitNoteWatch::giveUp(note);
        };
    }
};

inline const HoldCase holdCases[] = {
    { "let go during the wait", 60, HoldCase::During::LetGo },
    { "held beyond the wait", 1, HoldCase::During::Hold },
    { "the wait given up", 60, HoldCase::During::GiveUp },
};
