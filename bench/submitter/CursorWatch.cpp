#include "bench/submitter/CursorWatch.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>

// The X headers come last: their macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

// A cursor told by its picture: the server numbers every cursor it is given anew, and the
// program may give it the same picture many times.
unsigned long cursorOf(Display* display)
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image)
        return 0;
    size_t seed = qHashMulti(0, image->width, image->height, image->xhot, image->yhot);
    for (int i = 0; i < image->width * image->height; ++i)
        seed = qHashMulti(seed, image->pixels[i]);
    XFree(image);
    return seed;
}

} // namespace

CursorWatch::CursorWatch()
    : m_display(XOpenDisplay(nullptr))
{
    int event = 0;
    int error = 0;
    int major = 4; // the version of the requests this watch makes; the server must know it
    int minor = 0;
    if (m_display
        && (!XFixesQueryExtension(m_display, &event, &error) || !XFixesQueryVersion(m_display, &major, &minor))) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

CursorWatch::~CursorWatch()
{
    if (m_sampling)
        stop({}, 0);
    if (m_display)
        XCloseDisplay(m_display);
}

void CursorWatch::moveTo(int x, int y)
{
    XWarpPointer(m_display, 0, DefaultRootWindow(m_display), 0, 0, 0, 0, x, y);
    XSync(m_display, False);
}

unsigned long CursorWatch::shown()
{
    XSync(m_display, False);
    return cursorOf(m_display);
}

void CursorWatch::start()
{
    m_samples.clear();
    m_sampling = true;
    m_sampler = std::thread([this] {
        QElapsedTimer clock;
        clock.start();
        while (m_sampling) {
            const unsigned long cursor = cursorOf(m_display);
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_samples.push_back({ clock.elapsed(), cursor });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

qint64 CursorWatch::stop(const QSet<unsigned long>& busy, qint64 waitMs)
{
    m_sampling = false;
    m_sampler.join();
    const std::lock_guard<std::mutex> lock(m_mutex);
    qint64 longest = 0;
    qint64 unmarkedSince = 0;
    for (const Sample& sample : m_samples) {
        if (sample.ms > waitMs)
            break;
        if (busy.contains(sample.cursor)) {
            if (unmarkedSince >= 0)
                longest = std::max(longest, sample.ms - unmarkedSince);
            unmarkedSince = -1;
        } else if (unmarkedSince < 0)
            unmarkedSince = sample.ms;
    }
    if (unmarkedSince >= 0)
        longest = std::max(longest, waitMs - unmarkedSince);
    return longest;
}
