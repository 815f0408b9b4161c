/*
 * Tests the recent-files list kept in the settings as four numbered RecentFiles keys. It covers
 * where opened paths land, whether they are opened singly or together, and how a path is shortened
 * for its menu entry.
 */
#include "RecentFiles.h"
#include "Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// One file after the other, or all at once (several files opened together).
QStringList open(QStringList start, const QStringList &paths, bool together)
{
    // Removing the settings file makes each case start from only the four slots written next.
    // start.value(i) writes an empty string for any slot the case leaves out.
    QFile::remove(SettingsFilePath(AppName::F));
    for (int i = 0; i < 4; ++i)
        SaveSetting(AppName::F, "RecentFiles", QString::number(i + 1), start.value(i));
    if (together)
        RecentFiles::AddToRecentList(paths);
    else
        for (const QString &p : paths)
            RecentFiles::AddToRecentList(p);
    return RecentFiles::List();
}
}

TEST(RecentFiles, ReorderingRules)
{
    struct Case { QStringList start; QStringList opened; QStringList result; };
    // Five new paths keep only the last four, newest first. Paths that differ only in letter case
    // stay separate entries.
    const Case cases[] = {
        {{}, {"A", "B", "C", "D", "E"}, {"E", "D", "C", "B"}},
        {{"E", "D", "C", "B"}, {"C"}, {"C", "E", "D", ""}},
        {{"E", "D", "C", "B"}, {"B"}, {"B", "E", "D", "C"}},
        {{"E", "D", "C", "B"}, {"E"}, {"E", "D", "C", ""}},
        {{"A", "B", "", ""}, {"B"}, {"B", "A", "", ""}},
        {{"/a/X.txt"}, {"/a/x.txt"}, {"/a/x.txt", "/a/X.txt", "", ""}},
        {{"E", "D", "C", "B"}, {"A", "E", "A", "F"}, {"F", "A", "E", "D"}},
    };
    // Each case runs twice, path by path and as one list, and both runs must give the same four
    // slots.
    for (const Case &c : cases)
        for (bool together : {false, true})
            EXPECT_EQ(open(c.start, c.opened, together), c.result)
                << c.opened.join(",").toStdString() << (together ? " together" : "");
}

TEST(RecentFiles, DisplayTextShortensLongPaths)
{
    const QString forty = "/home/user/projects/website/index0x.html";
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(RecentFiles::DisplayText(forty), forty);
    // One character over 40 switches to the short form. That form is the first three characters,
    // "...", then the path from its last '/'.
    const QString fortyOne = "/home/user/projects/website/index012.html";
    ASSERT_EQ(fortyOne.size(), 41);
    EXPECT_EQ(RecentFiles::DisplayText(fortyOne), "/ho.../index012.html");
    // The '&' before the number marks that digit as the menu's access key in Qt.
    EXPECT_EQ(RecentFiles::MenuCaption(2, "/a.txt"), "&2 /a.txt");
}
