/*
 * Sends each notice and question to the presenter held in a file-local pointer. When none is
 * installed, it sends them to a fallback that logs the text as a warning and refuses. setPresenter
 * swaps that pointer and returns the previous one, so a caller can restore it afterwards.
 */
#include "platform/Messages.h"

#include <QDebug>

#include <utility>

namespace Messages {

namespace {

    // Used before a program installs its boxes: it cannot ask, so it refuses.
    class Refusing final : public Presenter {
    public:
        void showOk(const QString& text) override { qWarning().noquote() << text; }
        bool askYesNo(const QString& text) override
        {
            qWarning().noquote() << text;
            return false;
        }
        int askYesNoCancel(const QString& text) override
        {
            qWarning().noquote() << text;
            return Cancel;
        }
    };

    Presenter* installed = nullptr;

    Presenter& presenter()
    {
        static Refusing fallback;
        // The presenter is chosen at each call, so installing or removing one takes effect from
        // the next message on.
        return installed ? *installed : fallback;
    }

} // namespace

Presenter* setPresenter(Presenter* p)
{
    return std::exchange(installed, p);
}

void showOk(const QString& text)
{
    presenter().showOk(text);
}

void showEntries(const QString& text)
{
    presenter().showEntries(text);
}

bool askYesNo(const QString& text)
{
    return presenter().askYesNo(text);
}

int askYesNoCancel(const QString& text)
{
    return presenter().askYesNoCancel(text);
}

} // namespace Messages
