#pragma once

#include <QStringList>

namespace Autofill {

// What differs between the submitter's form filling (Velloric) and the scheduled one
// (Trevalle): the phrase lists of the result passes and a few rules. Both programs run the
// same passes with one of these.
struct FillFlavour {
    QStringList liSuccess; // li elements, both modes
    QStringList messageDivAutomatic; // div of class "Message"
    QStringList messageDivManual;
    QStringList otherDivManual; // other divs, manual mode only; empty: not looked at
    QStringList tdAutomatic;
    QStringList tdManual;

    bool categoryStep = false; // the auto-submit dialog's category choice replaces the article's
    bool successEndsRunWhenAutomatic = false; // in automatic mode a recognised success ends the run
    bool guardsManualSuccess = false; // manual successes in other divs and tds are recorded once per directory
    bool marksRowOnManualSuccess = false; // a success sets the row's "AutoChecked" icon in manual mode too
    // A page on the site of a directory opened before the current one is read for its result
    // (nothing filled, nothing clicked) and credited to that directory.
    bool creditsEarlierDirectories = false;
    QStringList finalSubmitNames; // names that send a submit element to the form test
    bool submitClickEndsAutomaticMode = false; // the final submit click clears the automatic flag
    bool reportsCompleted = false; // the run ends with the status "Completed"
    // A user works at the window, which has the Fill Form button: a login refused, or a login
    // field something on the page covers, is told in a message while the user works by hand, and
    // a reason the user can mend there says how.
    bool userAtWindow = false;

    static const FillFlavour& submitter(); // Velloric's submitter window
    static const FillFlavour& scheduled(); // Trevalle's hidden submission window
};

// The texts both programs recognise besides the success phrases.
namespace ResultText {
    inline const QString penNameUsed = QStringLiteral("This Pen Name was already used by ");
    inline const QString penNameAdded = QStringLiteral("Pen Name Successfully Added");
    inline const QString alreadySubmitted = QStringLiteral("Sorry, this article has already been submitted.");
    inline const QString enterThe = QStringLiteral("Enter the ");
    inline const QString loginFailed = QStringLiteral("Sorry, your login attempt failed.");

    // Every text the result passes look for: the phrase lists of both flavours and the texts above.
    const QStringList& all();
    // The success phrases of both flavours' lists.
    const QStringList& successes();
} // namespace ResultText

} // namespace Autofill
