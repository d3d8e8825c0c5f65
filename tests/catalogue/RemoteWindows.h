#pragma once

#include "RemoteCatalogue.h"

#include "store/Class1.h"
#include "store/Shared.h"
#include "tests/support/RawServer.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The two windows a remote run disables, the message boxes, the remote catalogue and the
// maker's site, for the tests of the update's and the report's windows.
class RemoteWindowTest : public RemoteCatalogueTest {
public:
    void SetUp() override { RemoteCatalogueTest::SetUp(); }

    // The one visible window of that class, or null.
    template <class Window> static Window* openWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // Runs `action` once, from the event loop, as soon as `condition` holds.
    void once(const std::function<bool()>& condition, const std::function<void()>& action)
    {
        auto* timer = new QTimer(&mainWindow);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, condition, action] {
            if (!condition())
                return;
            timer->stop();
            timer->deleteLater();
            action();
        });
        timer->start(1);
    }

    // After a run that ended early: no dialog, both windows enabled, and one message that starts
    // with `message`, or none for "".
    void expectEndedEarly(const char* message)
    {
        EXPECT_TRUE(submitter->isEnabled());
        EXPECT_TRUE(mainWindow.isEnabled());
        if (*message) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_TRUE(messages.shown.first().startsWith(QString::fromUtf8(message)))
                << messages.shown.first().toStdString();
        } else {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
        }
    }
    // Before the next case of a table: online again, the maker's site answering, no timer
    // left, no message.
    void nextCase()
    {
        online.goOnline();
        site.writeSettings();
        qDeleteAll(mainWindow.findChildren<QTimer*>());
        messages.shown.clear();
    }

    // The maker's site takes the probe's connection and never answers.
    void silentSite()
    {
        silent = std::make_unique<RawServer>();
        site.folder.write(QStringLiteral("Velloric.ini"),
            catalogueSettings(silent->url(QStringLiteral("/")), silent->url(QStringLiteral("/"))));
    }

    std::unique_ptr<RawServer> silent;
    ScriptedMessages messages;
    QWidget mainWindow;
    QWidget* submitter = new QWidget(&mainWindow);
};
