#pragma once

#include <QString>

// The one seam every notice and question of the programs goes through. The shell installs
// the program's own message boxes; tests install scripted answers, so no test blocks.
namespace Messages {

enum Answer { Yes = 0, No = 1, Cancel = 2 };

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void showOk(const QString& text) = 0;
    // A notice of entries, one a line (a run's summary): shown as showOk shows a notice unless
    // the presenter lays entries out.
    virtual void showEntries(const QString& text) { showOk(text); }
    virtual bool askYesNo(const QString& text) = 0; // false for No and for close
    virtual int askYesNoCancel(const QString& text) = 0; // Answer; Cancel for close
};

// Not owned; null restores the fallback, which answers No / Cancel without showing anything.
// Returns the presenter installed before.
Presenter* setPresenter(Presenter* presenter);

void showOk(const QString& text);
// The entries are set apart from one another, each on its own lines.
void showEntries(const QString& text);
bool askYesNo(const QString& text);
int askYesNoCancel(const QString& text);

} // namespace Messages
