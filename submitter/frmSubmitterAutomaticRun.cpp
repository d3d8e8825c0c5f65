// frmSubmitter: the window while an automatic submission runs in it.

#include "submitter/frmSubmitter.h"

#include "autofill/AutoSubmit.h"
#include "autofill/DirectoryOutcomes.h"
#include "autofill/FormFilling.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>

void frmSubmitter::beginAutomaticRun(const QList<Store::IdName>& directories)
{
    m_automaticRun = AutomaticRun { directories, {}, {} };
    // The browser stays as it is: the run shows its pages there.
    QList<QWidget*> controls { ListView1, Combo1 };
    for (PictureButton* button : findChildren<PictureButton*>())
        controls.append(button);
    // Only controls enabled now are disabled and recorded, so one that was already off stays off
    // when the run ends.
    for (QWidget* control : controls) {
        if (!control->isEnabled())
            continue;
        control->setEnabled(false);
        m_automaticRun->locked.append(control);
    }
    // endAutomaticRun restores this override cursor.
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void frmSubmitter::endAutomaticRun()
{
    // With no run under way nothing is restored, so a second call does not restore the cursor
    // again.
    if (!m_automaticRun)
        return;
    for (const QPointer<QWidget>& control : std::as_const(m_automaticRun->locked)) {
        // A locked control deleted during the run reads null through its QPointer and is skipped.
        if (control)
            control->setEnabled(true);
    }
    m_automaticRun.reset();
    QApplication::restoreOverrideCursor();
}

QString frmSubmitter::automaticRunStoppedSummary() const
{
    if (!m_automaticRun)
        return {};
    const Autofill::DirectoryOutcomes& outcomes = m_filling->outcomes();
    // The last directory opened is the one whose page was under way when the run stopped; with
    // none opened this is a null id.
    const Store::DirectoryId underWay
        = m_automaticRun->opened.isEmpty() ? Store::DirectoryId() : m_automaticRun->opened.last();
    QList<Autofill::AutoSubmitResult> results;
    for (const Store::IdName& directory : std::as_const(m_automaticRun->directories)) {
        const Store::DirectoryId id = directory.id;
        QString failure = outcomes.failureOf(id);
        // Example: run A, B, C with A and B opened: C reads "stopped before its turn"; B, if it
        // has a failure, gets the may-or-may-not text; A keeps its recorded failure, possibly
        // empty.
        if (!m_automaticRun->opened.contains(id))
            failure = QStringLiteral("the run was stopped before its turn");
        else if (id == underWay && !failure.isEmpty())
            failure = QStringLiteral("the run was stopped while its page was under way, so the article may or may "
                                     "not have reached it");
        results.append({ directory, failure });
    }
    return QStringLiteral("The automatic submission was stopped.\n\n") + Autofill::AutoSubmitSummary(results);
}
