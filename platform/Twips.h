#pragma once

#include <QRect>

#include <cmath>

// Window geometry is given in twips; the screen works in pixels at 15 twips each.
namespace Twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips) { return int(std::lround(double(twips) / perPixel)); }
constexpr int fromPixels(int pixels) { return pixels * perPixel; }

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace Twips
