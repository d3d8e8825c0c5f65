#pragma once

#include <QRect>
#include <QString>

#include <cmath>

// Window geometry is given in twips; the screen works in pixels at 15 twips each.
namespace Twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips)
{
    return int(std::lround(double(twips) / perPixel));
}
constexpr int fromPixels(int pixels)
{
    return pixels * perPixel;
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// Puts a window's control where its layout says, in twips; returns it so it can be kept in a member.
template <typename Control> Control* place(Control* control, int left, int top, int width, int height)
{
    control->setGeometry(rect(left, top, width, height));
    return control;
}

// The same, also naming the control so tests and styles can find it.
template <typename Control> Control* place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromUtf8(name));
    return place(control, left, top, width, height);
}

} // namespace Twips
