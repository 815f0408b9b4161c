/*
 * Tests how the program's data folder is found, plus the file helpers that work around it.
 * InitAppFolder picks the root from the SCRIVOLANT_APPDIR environment variable first. Failing
 * that, it uses the executable's folder when that folder holds data. Otherwise it uses a per-user
 * folder under XDG_DATA_HOME, seeded from the installed data. AppFolder appends a subfolder name
 * with exactly one trailing separator. The same file also checks ReadWholeFile's encoding
 * fallback, WriteFileAtomic and DeleteFileForced, and how ResolveFileReference turns relative
 * names and bare host names into paths or web addresses.
 */
#include "AppFolder.h"
#include "FileHelpers.h"
#include "PathHelpers.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AppFolder, EnvironmentVariableWinsAndNamesGetOneSeparator)
{
    // The test environment sets the variable, so the executable folder passed here is ignored.
    InitAppFolder("/nonexistent", QString());
    EXPECT_EQ(AppFolderRoot(), TestEnv::appDir());
    EXPECT_EQ(AppFolder("Languages"), TestEnv::appDir() + "Languages/");
}

TEST(AppFolder, ExecutableFolderWithDataThenSeededUserFolder)
{
    // The variable is saved and removed so that the other two sources get their turn. At the end
    // it is restored and InitAppFolder runs again with empty paths, so later tests see the
    // variable's folder once more.
    const QByteArray saved = qgetenv("SCRIVOLANT_APPDIR");
    qunsetenv("SCRIVOLANT_APPDIR");
    QTemporaryDir exe, installed;
    // The executable's folder holds the data: it is the root.
    TestEnv::writeFile(exe.path() + "/Languages/English.svl", "x");
    InitAppFolder(exe.path(), installed.path());
    EXPECT_EQ(AppFolderRoot(), exe.path() + "/");

    // Otherwise the per-user folder, seeded from the installed data without overwriting.
    QTemporaryDir bare;
    TestEnv::writeFile(installed.path() + "/Languages/English.svl", "shipped");
    TestEnv::writeFile(installed.path() + "/filetypes.xml", "shipped");
    const QString user = qEnvironmentVariable("XDG_DATA_HOME") + "/Scrivolant";
    // A user file that is already present must survive the seeding, while missing files such as
    // Languages/English.svl are copied in.
    TestEnv::writeFile(user + "/filetypes.xml", "mine");
    InitAppFolder(bare.path(), installed.path());
    EXPECT_EQ(AppFolderRoot(), user + "/");
    EXPECT_EQ(TestEnv::readFile(user + "/filetypes.xml"), "mine");
    EXPECT_EQ(TestEnv::readFile(user + "/Languages/English.svl"), "shipped");
    // The root root ("/") needs no doubled separator either.
    EXPECT_EQ(AddBackslash(AddBackslash("/") + "Languages"), "/Languages/");

    qputenv("SCRIVOLANT_APPDIR", saved);
    InitAppFolder(QString(), QString());
}

TEST(FileHelpers, ReadWholeFileDecodesUtf8OrWindows1252)
{
    const QString dir = TestEnv::appDir();
    EXPECT_EQ(ReadWholeFile(TestEnv::writeFile(dir + "u.txt", "Gr\xc3\xb6\xc3\x9f" "e")), QString::fromUtf8("Größe"));
    // Bytes that are not valid UTF-8 are read as Windows-1252 instead, which is why the expected
    // text contains the euro sign.
    EXPECT_EQ(ReadWholeFile(TestEnv::writeFile(dir + "w.txt", "Gr\xf6\xdf" "e \x80")), QString::fromUtf8("Größe €"));
    // An empty file gives an empty string rather than no value; a missing file or a folder gives
    // no value.
    EXPECT_EQ(ReadWholeFile(TestEnv::writeFile(dir + "e.txt", "")), QString(""));
    EXPECT_FALSE(ReadWholeFile(dir + "missing.txt").has_value());
    EXPECT_FALSE(ReadWholeFile(dir).has_value());
}

TEST(FileHelpers, AtomicWriteKeepsPermissionsAndForcedDeleteClearsReadOnly)
{
    const QString path = TestEnv::writeFile(TestEnv::appDir() + "p.txt", "old");
    // The owner-execute bit set here must survive the atomic replace.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(TestEnv::readFile(path), "new");
    EXPECT_TRUE(QFile::permissions(path) & QFile::ExeOwner);

    QString error;
    // A failed write fills the optional error text, so callers can show the reason.
    EXPECT_FALSE(WriteFileAtomic(TestEnv::appDir() + "no/such/folder/x.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());

    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_TRUE(DeleteFileForced(path, true, false));
    EXPECT_FALSE(QFile::exists(path));
    // Once the file is gone, the same call returns false.
    EXPECT_FALSE(DeleteFileForced(path, true, true));
}

TEST(ResolveFileReference, FilesAndAddresses)
{
    const QString dir = TestEnv::appDir() + "texte/";
    const QString current = TestEnv::writeFile(dir + "A.txt", "a");
    const QString sub = TestEnv::writeFile(dir + "sub/Datei.txt", "d");
    EXPECT_EQ(ResolveFileReference("", current), "");
    EXPECT_EQ(ResolveFileReference("example.org/www.x", current), "http://example.org/www.x");
    EXPECT_EQ(ResolveFileReference("www.example.org", ""), "http://www.example.org");
    EXPECT_EQ(ResolveFileReference("http://example.org/a", ""), "http://example.org/a");
    // Relative names resolve against the folder of the current file, and backslashes are accepted
    // as separators too.
    EXPECT_EQ(ResolveFileReference("sub/Datei.txt", current), sub);
    EXPECT_EQ(ResolveFileReference("sub\\Datei.txt", current), sub);
    // An empty result means unresolved: either the target is missing, or the name is relative and
    // there is no current file to anchor it.
    EXPECT_EQ(ResolveFileReference("sub/Fehlt.txt", current), "");
    EXPECT_EQ(ResolveFileReference("sub/Datei.txt", ""), "");
    EXPECT_EQ(ResolveFileReference(current, ""), current);
    EXPECT_EQ(ResolveFileReference(dir + "missing", ""), "");
}
