/*
 * Tests registering file extensions with the desktop through the XDG tools, with each test's data
 * and config folders moved into one private folder. SetUp saves four XDG variables, points them at
 * that folder and writes a small executable shell script whose path is registered as the program.
 * TearDown puts the variables back afterwards. The tests go from pure checks to a full
 * registration read back with xdg-mime: which extensions may be registered, how key files are
 * edited, and how the Exec line is quoted.
 */
#include "DesktopEntries.h"
#include "FileAssociation.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// Private XDG folders for one test; the variables are put back afterwards.
class FileAssociation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = TestEnv::appDir() + QStringLiteral("assoc/");
        // Removing the folder first means files left by an earlier run cannot make a registration
        // look done.
        QDir(base).removeRecursively();
        // qgetenv gives a default-constructed, null array for an unset variable, which TearDown
        // uses to tell an unset variable from one set to empty.
        for (const char *v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS"})
            saved.append({v, qgetenv(v)});
        qputenv("XDG_DATA_HOME", (base + QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("config")).toUtf8());
        // Unset so the lookups do not depend on which desktop the test machine runs.
        qunsetenv("XDG_CURRENT_DESKTOP");
        // The system's types stay known (text/html); our own come from the private folder.
        qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        program = base + QStringLiteral("bin/scrivolant");
        TestEnv::writeFile(program, "#!/bin/sh\n");
        // Owner read, write and execute, so the script's path counts as an executable program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        // A variable that had no value before is removed rather than set to an empty string.
        for (const auto &[name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    static QString xdgMime(const QStringList &args)
    {
        // Runs xdg-mime, waits up to 20 s, and returns its trimmed standard output, such as a
        // desktop file name for "query default".
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString base, program;
    QList<std::pair<const char *, QByteArray>> saved;
};
} // namespace

TEST_F(FileAssociation, ExtensionsThatCannotBeRegisteredAreRefused)
{
    // Each of these is refused: empty, a wildcard alone or inside a word, a path separator, a
    // space, a parent-folder name, a semicolon.
    for (const char *x : {"", "*", "a*", "a/b", "a b", "..", "h;t"})
        EXPECT_FALSE(IsRegistrableExtension(QString::fromUtf8(x))) << x;
    // Multi-part endings, punctuation such as plus signs and names with no dot at all are
    // accepted.
    for (const char *x : {"htm", "tar.gz", "c++", "Makefile"})
        EXPECT_TRUE(IsRegistrableExtension(QString::fromUtf8(x))) << x;
    QString why;
    // A row whose only extension is refused makes the whole registration fail and fills in the
    // reason.
    EXPECT_FALSE(RegisterFileTypes(QStringLiteral("All"), QStringLiteral("All file"), {QStringLiteral("*")}, program, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(RegisterFileTypes(QStringLiteral("None"), QStringLiteral("None file"), {QString()}, program, &why));
    // The data folder appears only when a registration is carried out, so its absence shows
    // neither refused row wrote anything.
    EXPECT_FALSE(QDir(base + QStringLiteral("data")).exists()) << "nothing written for a refused row";
}

TEST_F(FileAssociation, KeyFilesKeepEveryOtherLine)
{
    const QString before = QStringLiteral("# mine\n[Default Applications]\ntext/plain=other.desktop;\n\n[Added Associations]\nimage/png=gimp.desktop;\n");
    // A new key goes after the last key of its group, before the blank line that ends the group;
    // the comment and the other group keep their places.
    QString after = SetKeyFileValue(before, QStringLiteral("Default Applications"), QStringLiteral("text/html"), QStringLiteral("s.desktop;"));
    EXPECT_EQ(after, "# mine\n[Default Applications]\ntext/plain=other.desktop;\ntext/html=s.desktop;\n\n[Added Associations]\nimage/png=gimp.desktop;\n");
    // An existing key is replaced where it stands rather than added a second time.
    after = SetKeyFileValue(after, QStringLiteral("Default Applications"), QStringLiteral("text/plain"), QStringLiteral("s.desktop;"));
    EXPECT_EQ(KeyFileValue(after, QStringLiteral("Default Applications"), QStringLiteral("text/plain")), "s.desktop;");
    EXPECT_EQ(KeyFileValue(after, QStringLiteral("Added Associations"), QStringLiteral("image/png")), "gimp.desktop;");
    // Empty text gets a new group header followed by the key.
    EXPECT_EQ(SetKeyFileValue(QString(), QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("v")), "[G]\nk=v\n");
}

TEST_F(FileAssociation, ProgramPathsWithOddCharactersSurviveTheExecLine)
{
    // Paths with spaces, double quotes, a backslash, a dollar sign and backticks must come back
    // whole from the Exec line, followed by the %F field code for a list of files.
    for (const char *path : {"/usr/bin/scrivolant", "/opt/My Apps/scrivolant", "/opt/say \"hi\"/s", "/opt/a\\b/$HOME/`x`/s"})
        EXPECT_EQ(SplitExec(DesktopExec(QString::fromUtf8(path))), (QStringList{QString::fromUtf8(path), QStringLiteral("%F")}))
            << path;
}

TEST_F(FileAssociation, RegisteredTypesAreWhatXdgMimeReports)
{
    // Skipped rather than failed where xdg-mime is missing, since every check below asks it.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (scripts/install-deps installs it)";
    // A default for another type and its desktop file are written first, so the test can see that
    // registration leaves them alone.
    TestEnv::writeFile(base + QStringLiteral("config/mimeapps.list"), "[Default Applications]\nimage/png=viewer.desktop;\n");
    TestEnv::writeFile(base + QStringLiteral("data/applications/viewer.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=image/png;\n");
    QString why;
    // htm and html have a type of their own (text/html); zqxw has none and gets ours.
    ASSERT_TRUE(RegisterFileTypes(QStringLiteral("HTML"), QStringLiteral("HTML-Datei"), {QStringLiteral("htm"), QStringLiteral("html")}, program, &why))
        << why.toStdString();
    ASSERT_TRUE(RegisterFileTypes(QStringLiteral("Zqxw notes"), QStringLiteral("Zqxw notes file"), {QStringLiteral("zqxw")}, program, &why)) << why.toStdString();

    // The desktop file written by the registration; its name is what xdg-mime must report as the
    // default.
    const QString desktop = AssociationDesktopFileName();
    EXPECT_EQ(xdgMime({QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")}), desktop);
    const QString own = OwnMimeType(QStringLiteral("Zqxw notes"));
    // The own type comes from the row name "Zqxw notes", lowered and with the space turned into a
    // hyphen, as the expected string shows.
    EXPECT_EQ(own, "application/x-scrivolant-zqxw-notes");
    EXPECT_EQ(xdgMime({QStringLiteral("query"), QStringLiteral("default"), own}), desktop);
    EXPECT_EQ(xdgMime({QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("image/png")}), "viewer.desktop")
        << "other defaults stay";
    // The desktop's type database was rebuilt with the new extension.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        EXPECT_TRUE(TestEnv::readFile(base + QStringLiteral("data/mime/globs2")).contains(own.toUtf8() + ":*.zqxw"));

    // The desktop file starts this program with the chosen files.
    const QString text = QString::fromUtf8(TestEnv::readFile(base + QStringLiteral("data/applications/") + desktop));
    const QString exec = KeyFileValue(text, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    EXPECT_EQ(SplitExec(exec), (QStringList{program, QStringLiteral("%F")}));
    // xdg-mime reads the Exec line itself, so a path that needs no quotes must be written without
    // them.
    EXPECT_FALSE(exec.startsWith(QLatin1Char('"'))) << "a plain path stays unquoted for xdg-mime";
    EXPECT_TRUE(KeyFileValue(text, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")).contains(QStringLiteral("text/html;")));
    EXPECT_TRUE(KeyFileValue(text, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")).contains(own));
    // htm and html already have a system type, so no package file is written for that row.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("data/mime/packages/x-scrivolant-html.xml")))
        << "no own type for extensions the desktop knows";
}
