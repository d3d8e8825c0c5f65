#include "platform/DatabaseWaitNote.h"

#include "platform/Db.h"
#include "platform/PopupDialog.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace DatabaseWaitNote {

namespace {

    // The events run in slices between the tries of the statement.
    constexpr int sliceMs = 100;

    // One note for the waits that run at once, one inside the other (a page's result recorded
    // while a save waits): the first shows it, the last to end hides it.
    struct Shown {
        int waits = 0;
        bool givenUp = false;
        QPointer<PopupDialog> note;
    };
    Shown shown;

    // Escape and the close button give the wait up, as "Give Up" does, and leave the note up
    // until the wait ends: a note gone early would let the windows take commands inside the
    // waiting call.
    class Note final : public PopupDialog {
    public:
        void reject() override { shown.givenUp = true; }
    };

    PopupDialog* makeNote()
    {
        auto* note = new Note;
        note->setObjectName(QStringLiteral("DatabaseWaitNote"));
        note->setTitleStrip(QStringLiteral("Please Wait"));
        // Modal, so no command of the windows under it starts meanwhile; they still draw, and
        // their pages and timers go on.
        note->setWindowModality(Qt::ApplicationModal);
        note->setFixedSize(Twips::toPixels(5400), Twips::toPixels(2100));
        auto* text = new QLabel(QStringLiteral("Another program is using the database. Velloric waits until it "
                                               "is free and then goes on."),
            note);
        text->setObjectName(QStringLiteral("lblWait"));
        text->setWordWrap(true);
        text->setGeometry(Twips::rect(240, 600, 4920, 720));
        auto* giveUp = new QPushButton(QStringLiteral("Give Up"), note);
        giveUp->setObjectName(QStringLiteral("cmdGiveUp"));
        giveUp->setGeometry(Twips::rect(3960, 1500, 1200, 390));
        QObject::connect(giveUp, &QPushButton::clicked, note, [] { shown.givenUp = true; });
        return note;
    }

    void waiting(bool begins)
    {
        if (begins) {
            if (shown.waits++ > 0)
                return;
            shown.givenUp = false;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            shown.note = makeNote();
            shown.note->show();
            return;
        }
        if (--shown.waits > 0)
            return;
        delete shown.note;
        QApplication::restoreOverrideCursor();
    }

    // Lets the windows answer for a moment; true once the user gave the wait up, or the
    // program is ending.
    bool givenUp()
    {
        if (!shown.givenUp && waitWhile([] { return !shown.givenUp; }, sliceMs).stopped)
            return true;
        return shown.givenUp;
    }

} // namespace

void install()
{
    Db::setLocalWait(Settings::waitMs(Settings::Key::DatabaseWaitSeconds), &givenUp, &waiting);
}

} // namespace DatabaseWaitNote
