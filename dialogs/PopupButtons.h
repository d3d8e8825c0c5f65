#pragma once

#include "platform/PictureButton.h"

#include <QString>

#include <functional>

class QWidget;

namespace Dialogs {

// The picture buttons of one pop-up: placed in twips, lit as the pointer moves over them, and
// clicked at the error boundary, so a failure inside a handler is logged and shown and the
// program goes on.
class PopupButtons final {
public:
    explicit PopupButtons(QWidget* window);

    // A button's tooltip is also its name for screen readers; one without a tooltip is named
    // by its caller.
    PictureButton* add(const char* name, int left, int top, int width, int height, const QString& normal,
        const QString& rollover, const QString& tooltip = {});

    // The usual buttons with their usual pictures, sizes and names; the close cross sits in the
    // title strip.
    PictureButton* addDone(int left, int top);
    PictureButton* addCancel(int left, int top);
    PictureButton* addOk(int left, int top);
    PictureButton* addClose(int left, const QString& tooltip = {});

    // Once every button is added: normal pictures, rollovers, and the background drags the window.
    void finish();

    void onClick(PictureButton* button, const std::function<void()>& handler);

private:
    QWidget* m_window;
    RolloverGroup m_rollovers;
};

// Runs one step of a handler; a failure is logged under `source` and shown. Returns whether
// the step succeeded, so the handler can stop or go on as it must.
bool reportedStep(const QString& source, const std::function<void()>& step);

// Runs the step that stores what a window holds (`what`, as a message names it), as
// reportedStep does; a database that another program held beyond the wait is told in plain
// words, the statement and the driver's text go to the error log only, and the window keeps
// what was entered.
bool storingStep(const QString& what, const QString& source, const std::function<void()>& step);

} // namespace Dialogs
