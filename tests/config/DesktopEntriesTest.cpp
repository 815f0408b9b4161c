/*
 * Tests how desktop entry files become the applications on offer. ExecToCommandLine turns an Exec
 * line into a command line with %s where the file goes. ParseDesktopEntry reads one entry and
 * rejects those not meant to be shown. DesktopApplications collects the entries found under the
 * XDG data folders.
 */
#include "DesktopEntries.h"
#include "TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(DesktopEntries, FieldCodesBecomeTheFilePlaceholder)
{
    // Each file field code, %f, %F, %u or %U, becomes %s, and %i, %c and %k are dropped. %%
    // becomes a single %, and a double-quoted word comes back in single quotes with its escapes
    // undone.
    const struct { const char *exec; const char *cmdline; } cases[] = {
        {"gedit %U", "gedit %s"},
        {"viewer %f", "viewer %s"},
        {"viewer %F", "viewer %s"},
        {"browser --new-window %u", "browser --new-window %s"},
        {"app --file=%f", "app --file=%s"},
        {"app %i %c %k %f", "app %s"},           // icon, caption and location codes go
        {"app --percent=100%% %f", "app --percent=100% %s"},
        {"\"/opt/My App/bin/app\" %F", "'/opt/My App/bin/app' %s"},
        {"sh -c \"echo \\\\\"hi\\\\\" \\\\$HOME\"", "sh -c 'echo \"hi\" $HOME'"},
        {"plain-program", "plain-program"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExecToCommandLine(QString::fromUtf8(c.exec)), QString::fromUtf8(c.cmdline)) << c.exec;
}

TEST(DesktopEntries, OnlyVisibleApplicationsAreOffered)
{
    // With the locale de_DE, the Name[de] key wins over Name. Only the [Desktop Entry] group
    // counts, so the Exec of the action group is not taken.
    const auto app = ParseDesktopEntry(QStringLiteral("# comment\n[Desktop Entry]\nType=Application\nName=Text Editor\n"
                                                      "Name[de]=Texteditor\nExec=gedit %U\n[Desktop Action new]\nExec=other\n"),
                                       QStringLiteral("de_DE"));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->name, "Texteditor");
    EXPECT_EQ(app->command, "gedit %s");
    EXPECT_EQ(ParseDesktopEntry(QStringLiteral("[Desktop Entry]\nType=Application\nName=Editor\nExec=ed %f\n"))->name, "Editor");

    // These are rejected: a link, entries marked NoDisplay or Hidden, one without Exec, keys
    // outside any group, and bytes that are no desktop file.
    for (const char *text : {"[Desktop Entry]\nType=Link\nName=Site\nURL=http://x\n",
                             "[Desktop Entry]\nType=Application\nName=Hidden\nExec=h\nNoDisplay=true\n",
                             "[Desktop Entry]\nType=Application\nName=Gone\nExec=g\nHidden=true\n",
                             "[Desktop Entry]\nType=Application\nName=No command\n",
                             "Type=Application\nName=No group\nExec=x\n", "\x01\x02 binary"})
        EXPECT_FALSE(ParseDesktopEntry(QString::fromUtf8(text))) << text;
}

TEST(DesktopEntries, ApplicationsOfTheUserAndTheSystemFolders)
{
    const QString base = TestEnv::appDir() + QStringLiteral("xdgapps/");
    QDir(base).removeRecursively();
    // Both XDG variables are saved and pointed at a fresh test folder, so only the entries written
    // below are found.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME"), oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", (base + QStringLiteral("sys")).toUtf8());
    TestEnv::writeFile(base + "home/applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=My Editor\nExec=myed %f\n");
    TestEnv::writeFile(base + "sys/applications/editor.desktop", "[Desktop Entry]\nType=Application\nName=System Editor\nExec=ed %f\n");
    // An entry in a subfolder of applications is found too, while the garbage entry is left out.
    TestEnv::writeFile(base + "sys/applications/kde/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nExec=view %U\n");
    TestEnv::writeFile(base + "sys/applications/broken.desktop", "garbage");
    const QList<DesktopApplication> apps = DesktopApplications();
    // The environment is put back before the first assertion, since a failing ASSERT returns early
    // and would leave it pointing at the test folder.
    qputenv("XDG_DATA_HOME", oldHome);
    if (oldDirs.isEmpty())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", oldDirs);
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0].name, "My Editor"); // the user's entry hides the system one of the same id
    EXPECT_EQ(apps[0].command, "myed %s");
    EXPECT_EQ(apps[1].name, "Viewer");
    EXPECT_EQ(apps[1].command, "view %s");
}
