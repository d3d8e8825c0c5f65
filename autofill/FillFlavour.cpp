/*
 * Builds the two fill flavours and the combined list of result texts. Each flavour is a
 * function-local static made on the first call. Each of its phrase lists holds that flavour's own
 * phrases first, then the success texts that every list shares. ResultText::successes reads both
 * flavours, and ResultText::all reads successes, so each is built only after the statics it
 * depends on.
 */
#include "autofill/FillFlavour.h"

namespace Autofill {

namespace {

    // Converts UTF-8 literals into a QStringList, keeping their order and any duplicates.
    QStringList texts(std::initializer_list<const char*> list)
    {
        QStringList out;
        for (const char* text : list)
            out.append(QString::fromUtf8(text));
        return out;
    }

    // The success texts every list shares.
    QStringList common()
    {
        // These phrases are appended to every list of both flavours, so they repeat across lists;
        // successes() removes the repeats.
        return texts({ "Thanks for your submission.", "Thank you for submiting your Article!",
            "Thank You. You article added", "Your Article has been successfully added", "Article added",
            "Your article have been successfully added", "Your article has been submitted",
            "Your article was added to our database." });
    }

} // namespace

// Members not set here keep the struct's defaults, false or empty. For example,
// marksRowOnManualSuccess stays false.
const FillFlavour& FillFlavour::submitter()
{
    static const FillFlavour flavour = [] {
        FillFlavour f;
        f.liSuccess = texts({ "Article Successfully Posted!" }) + common();
        f.messageDivAutomatic = texts({ "has been submitted" }) + common();
        f.messageDivManual = texts({ "has been submitted", "Your article has been accepted for review." }) + common();
        // Other divs in manual mode accept exactly the phrases of a "Message" div.
        f.otherDivManual = f.messageDivManual;
        f.tdAutomatic
            = texts({ "has been submitted", "is submitted", "Article Added", "Your article has been added for review" })
            + common();
        f.tdManual
            = texts({ "has been submitted", "is submitted", "Your article has been accepted for review." }) + common();
        f.categoryStep = true;
        f.successEndsRunWhenAutomatic = true;
        f.guardsManualSuccess = true;
        f.finalSubmitNames = texts({ "B1", "Submit", "submit", "publish" });
        f.submitClickEndsAutomaticMode = true;
        f.reportsCompleted = true;
        f.userAtWindow = true;
        return f;
    }();
    return flavour;
}

const FillFlavour& FillFlavour::scheduled()
{
    // This flavour leaves otherDivManual empty, so divs of any class other than "Message" are not
    // looked at in manual mode.
    static const FillFlavour flavour = [] {
        FillFlavour f;
        f.liSuccess = texts({ "Article Successfully Posted!" }) + common();
        f.messageDivAutomatic = texts({ "has been submitted" }) + common();
        f.messageDivManual = f.messageDivAutomatic;
        f.tdAutomatic
            = texts({ "has been submitted", "Article Added", "Your article has been added for review" }) + common();
        f.tdManual = texts({ "has been submitted" }) + common();
        f.marksRowOnManualSuccess = true;
        f.creditsEarlierDirectories = true;
        f.finalSubmitNames = texts({ "B1", "Submit", "submit" });
        return f;
    }();
    return flavour;
}

// Concatenates the six lists of the submitter flavour, then the six of the scheduled one.
// removeDuplicates keeps only the first copy of each phrase, so "has been submitted", which is in
// several lists, appears once.
const QStringList& ResultText::successes()
{
    static const QStringList phrases = [] {
        QStringList all;
        for (const FillFlavour* f : { &FillFlavour::submitter(), &FillFlavour::scheduled() }) {
            for (const QStringList* list : { &f->liSuccess, &f->messageDivAutomatic, &f->messageDivManual,
                     &f->otherDivManual, &f->tdAutomatic, &f->tdManual })
                all += *list;
        }
        all.removeDuplicates();
        return all;
    }();
    return phrases;
}

const QStringList& ResultText::all()
{
    // The five fixed texts come first, in this order, followed by the success phrases.
    static const QStringList phrases
        = QStringList { penNameUsed, penNameAdded, alreadySubmitted, enterThe, loginFailed } + successes();
    return phrases;
}

} // namespace Autofill
