/*
 * Checks the project file functions directly, without any window, each test in its own temporary
 * folder. Create writes an empty project. AddMember, SetMember and RemoveMember each take the
 * project's path and rewrite its file, and Load reads the status with the members. The tests fix
 * the stored form, with paths below the project's folder kept relative. They also check that a
 * missing, too large or malformed file is refused by every call and left byte for byte as it was.
 */
#include "FileHelpers.h"
#include "ProjectFile.h"
#include "TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ProjectFile;

namespace {
// Raw bytes, so comparisons see exactly what is on disk.
QByteArray bytesOf(const QString &path) { return TestEnv::readFile(path); }
}

TEST(ProjectFile, CreateAddEditRemoveAndReopen)
{
    QTemporaryDir dir;
    const QString project = dir.path() + "/p.svp";
    TestEnv::writeFile(project, "old content");
    ASSERT_TRUE(Create(project));
    EXPECT_EQ(bytesOf(project), "<project><files></files></project>"); // replaces what was there
    ASSERT_EQ(Load(project).status, Status::Ok);
    // Load reads the file afresh on each call.
    EXPECT_TRUE(Load(project).members.isEmpty());

    const QString inside = dir.path() + "/src/main.cpp";
    const QString outside = QStringLiteral("/etc/hosts");
    // A comma in the file name is kept intact through storing and loading.
    const QString comma = dir.path() + "/a,b.txt";
    EXPECT_EQ(AddMember(project, inside), Status::Ok);
    EXPECT_EQ(AddMember(project, outside), Status::Ok);
    EXPECT_EQ(AddMember(project, comma), Status::Ok);
    EXPECT_EQ(AddMember(project, inside), Status::Ok); // the same file twice: two members

    Project p = Load(project);
    ASSERT_EQ(p.members.size(), 4);
    EXPECT_EQ(p.members[0].path, inside);
    EXPECT_EQ(p.members[0].title, "main.cpp");
    // A new member's title is its file name and its description "(No description)".
    EXPECT_EQ(p.members[0].description, "(No description)");
    EXPECT_EQ(p.members[1].path, outside);
    EXPECT_EQ(p.members[2].path, comma);
    // Below the project's folder the path is stored relative to it; elsewhere absolute.
    const QString text = QString::fromUtf8(bytesOf(project));
    EXPECT_TRUE(text.contains("path=\"src/main.cpp\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("path=\"/etc/hosts\"")) << text.toStdString();

    // Positions count from 0: position 1 is the outside member.
    EXPECT_EQ(SetMember(project, 1, {outside, "Projekt", "hosts file"}), Status::Ok);
    EXPECT_EQ(RemoveMember(project, 0), Status::Ok);
    p = Load(project);
    ASSERT_EQ(p.members.size(), 3);
    EXPECT_EQ(p.members[0].title, "Projekt");
    EXPECT_EQ(p.members[0].description, "hosts file");
    // After removing position 0 the list is outside, comma, inside, so the second copy of inside
    // is now at position 2.
    EXPECT_EQ(p.members[2].path, inside);

    // A position that does not exist changes nothing.
    const QByteArray before = bytesOf(project);
    EXPECT_EQ(RemoveMember(project, 7), Status::Ok);
    EXPECT_EQ(bytesOf(project), before);
}

TEST(ProjectFile, AMovedProjectFolderKeepsItsMembers)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/one/docs");
    const QString project = dir.path() + "/one/p.svp";
    ASSERT_TRUE(Create(project));
    ASSERT_EQ(AddMember(project, dir.path() + "/one/docs/a.txt"), Status::Ok);
    // The project moves with its folder, and its relative member path follows.
    ASSERT_TRUE(QDir().rename(dir.path() + "/one", dir.path() + "/two"));
    const Project p = Load(dir.path() + "/two/p.svp");
    ASSERT_EQ(p.members.size(), 1);
    EXPECT_EQ(p.members[0].path, dir.path() + "/two/docs/a.txt");
}

// An XML header, another element beside files, and an absolute path in the older form are all
// read.
TEST(ProjectFile, EarlierAbsoluteFormIsRead)
{
    QTemporaryDir dir;
    const QString project = TestEnv::writeFile(
        dir.path() + "/old.svp",
        "<?xml version=\"1.0\"?><project><other/><files><file path=\"/srv/x.txt\" title=\"x\" description=\"d\"/>"
        "</files></project>");
    const Project p = Load(project);
    ASSERT_EQ(p.status, Status::Ok);
    ASSERT_EQ(p.members.size(), 1);
    EXPECT_EQ(p.members[0].path, "/srv/x.txt");
}

// A file that is not a usable project is refused and never written, whatever the change.
TEST(ProjectFile, MalformedFilesAreRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        Status status;
    } cases[] = {
        {"truncated.svp", "<project><files><file path=\"/a\" title=\"a\" desc", Status::NotProject},
        {"text.svp", "just some text, not XML at all", Status::NotProject},
        {"nofiles.svp", "<project><members/></project>", Status::NotProject},
        {"empty.svp", "", Status::NotProject},
        {"binary.svp", QByteArray("\x00\x01\x02\xff", 4), Status::NotProject},
    };
    // Every call on the same bad file gives the same status, and the final check shows none of
    // them wrote to it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnv::writeFile(dir.path() + "/" + c.name, c.bytes);
        EXPECT_EQ(Load(path).status, c.status);
        EXPECT_EQ(AddMember(path, "/tmp/x"), c.status);
        EXPECT_EQ(RemoveMember(path, 0), c.status);
        EXPECT_EQ(SetMember(path, 0, {"/tmp/x", "t", "d"}), c.status);
        EXPECT_EQ(bytesOf(path), c.bytes);
    }
    EXPECT_EQ(Load(dir.path() + "/missing.svp").status, Status::Unreadable);
    EXPECT_EQ(AddMember(dir.path() + "/missing.svp", "/tmp/x"), Status::Unreadable);
    // Adding to a missing project does not create its file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing.svp"));
    // A folder cannot be read as a project.
    EXPECT_EQ(Load(dir.path()).status, Status::Unreadable); // a folder
}

TEST(ProjectFile, HugeFilesAreRefusedAndLargeProjectsLoad)
{
    QTemporaryDir dir;
    const QString huge = dir.path() + "/huge.svp";
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<project><files>");
        // The file begins like a project, so TooLarge comes from its size alone.
        ASSERT_TRUE(f.resize(100LL * 1024 * 1024)); // sparse: 100 MB without writing them
    }
    EXPECT_EQ(Load(huge).status, Status::TooLarge);
    EXPECT_EQ(AddMember(huge, "/tmp/x"), Status::TooLarge);
    // The size is unchanged, so AddMember did not rewrite the file.
    EXPECT_EQ(QFileInfo(huge).size(), 100LL * 1024 * 1024);

    QByteArray many = "<project><files>";
    // Ten thousand members all load, in file order.
    for (int i = 0; i < 10000; ++i)
        many += "<file path=\"/data/f" + QByteArray::number(i) + "\" title=\"f" + QByteArray::number(i)
                + "\" description=\"\"/>";
    many += "</files></project>";
    const QString big = TestEnv::writeFile(dir.path() + "/many.svp", many);
    const Project p = Load(big);
    ASSERT_EQ(p.members.size(), 10000);
    EXPECT_EQ(p.members[9999].path, "/data/f9999");
}
