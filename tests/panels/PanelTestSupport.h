/*
 * Gives the panel tests the side panel, found by its object name in the main window, and menu
 * actions by name; waitFor polls a condition every 10 ms while events run, giving up after ms
 * milliseconds, and px turns twips into pixels for the panel.
 */
#pragma once
// The running program with its side panel, and waiting for the panel's background work.
#include "PanelFrame.h"
#include "Twips.h"
#include "RunningProgram.h"

#include <QElapsedTimer>
#include <QTest>
#include <functional>

class PanelProgram : public RunningProgram
{
protected:
    PanelFrame *panel() const { return w->findChild<PanelFrame *>(QStringLiteral("picPanels")); }
    QAction *action(const QString &name) const { return w->actionNamed(name); }
    static bool waitFor(const std::function<bool()> &done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    int px(double twips) const { return Twips::ToPx(twips, panel()); }
};
