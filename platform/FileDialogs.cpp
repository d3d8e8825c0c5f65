/*
 * Routes every file dialog request through one Presenter. That is the installed one after
 * setPresenter, or else a function-local Real that opens Qt's dialogs with no parent window and no
 * start folder. Filters arrive in the "Name (*.ext)|*.ext" form and are turned into Qt's
 * ";;"-joined names.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>

#include <utility>

namespace FileDialogs {

namespace {

    // "VLR Project (*.vlr)|*.vlr" becomes "VLR Project (*.vlr)".
    QString qtFilter(const QString& filter)
    {
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList names;
        // Even-indexed parts are names and odd ones their patterns, so "A (*.a)|*.a|B (*.b)|*.b"
        // gives "A (*.a);;B (*.b)".
        for (qsizetype i = 0; i < parts.size(); i += 2)
            names.append(parts.at(i));
        return names.join(QStringLiteral(";;"));
    }

    class Real final : public Presenter {
    public:
        QString openFileName(const QString& title, const QString& filter) override
        {
            return QFileDialog::getOpenFileName(nullptr, title, QString(), qtFilter(filter));
        }
        QString saveFileName(const QString& title, const QString& filter) override
        {
            // The callers ask their own replace question.
            return QFileDialog::getSaveFileName(
                nullptr, title, QString(), qtFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite);
        }
        QString folder(const QString& title) override { return QFileDialog::getExistingDirectory(nullptr, title); }
    };

    // Null until setPresenter installs one; the caller keeps the installed presenter alive while
    // it is in use.
    Presenter* installed = nullptr;

    Presenter& presenter()
    {
        static Real real;
        return installed ? *installed : real;
    }

} // namespace

Presenter* setPresenter(Presenter* p)
{
    // Returns the previous presenter, which a caller can pass back to put it in place again.
    return std::exchange(installed, p);
}

QString openFileName(const QString& title, const QString& filter)
{
    return presenter().openFileName(title, filter);
}

QString saveFileName(const QString& title, const QString& filter)
{
    return presenter().saveFileName(title, filter);
}

QString folder(const QString& title)
{
    return presenter().folder(title);
}

} // namespace FileDialogs
