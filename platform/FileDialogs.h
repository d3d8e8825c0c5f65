#pragma once

#include <QString>

// The one seam for the file dialogs. Filters use the "Name (*.ext)|*.ext" form the windows
// are written with. An empty answer means the user cancelled.
namespace FileDialogs {

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual QString openFileName(const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter) = 0;
    virtual QString folder(const QString& title) = 0;
};

// Not owned; null restores the real dialogs. Returns the presenter installed before.
Presenter* setPresenter(Presenter* presenter);

QString openFileName(const QString& title, const QString& filter);
QString saveFileName(const QString& title, const QString& filter);
QString folder(const QString& title);

} // namespace FileDialogs
