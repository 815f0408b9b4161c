// Replace in Files on closed files: encodings, byte-order marks, line ends and mode are kept, a
// file changed since the search is left alone, backups are numbered.
#include "TreeFixture.h"

#include "FileReplacer.h"
#include "ResStrings.h"

#include <QFileInfo>

TEST_F(TreeFixture, ReplacingKeepsEncodingLineEndsByteOrderMarkAndMode)
{
    write("a/bom8.txt", "\xef\xbb\xbfneedle\r\n");
    QFile::setPermissions(root + "/a/crlf.c", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto files = search(options("needle"));
    const struct { const char *file; QByteArray expected; } cases[] = {
        {"a/crlf.c", "int pin;\r\nint other;\r\n"},
        {"a/bom16.txt", utf16le("one\r\ntwo pin\r\n")},
        {"a/cp1252.txt", "caf\xe9 pin\n"},
        {"a/bom8.txt", "\xef\xbb\xbfpin\r\n"},
        {"a/utf8.txt", "first pin\nsecond line\npin and pin\n"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(files.contains(c.file)) << c.file;
        const FileReplacer::Outcome r = FileReplacer::ReplaceInFile(files[c.file], options("needle"), "pin", false);
        EXPECT_TRUE(r.failure.isEmpty()) << c.file << " " << r.failure.toStdString();
        EXPECT_EQ(TestEnv::readFile(root + "/" + c.file), c.expected) << c.file;
    }
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                      | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(root + "/a/crlf.c").permissions() & mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST_F(TreeFixture, AFileChangedSinceTheSearchIsNotWritten)
{
    const auto files = search(options("needle"));
    // Same size, other content, a later time: the time tells.
    const QByteArray other = "int needle;\r\nint 0ther;\r\n";
    write("a/crlf.c", other);
    QFile f(root + "/a/crlf.c");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    FileReplacer::Outcome r = FileReplacer::ReplaceInFile(files["a/crlf.c"], options("needle"), "pin", false);
    EXPECT_EQ(r.failure, ResStringOrBuiltIn(40));
    EXPECT_EQ(TestEnv::readFile(root + "/a/crlf.c"), other);

    // Same size and time as searched, but the matched line reads differently: still not written.
    FileHit stale = files["a/utf8.txt"];
    stale.lines[0].text = "first noodle";
    r = FileReplacer::ReplaceInFile(stale, options("needle"), "pin", false);
    EXPECT_EQ(r.failure, ResStringOrBuiltIn(40));
    EXPECT_EQ(TestEnv::readFile(root + "/a/utf8.txt"), "first needle\nsecond line\nneedle and needle\n");
}

TEST_F(TreeFixture, OnlyTheChosenMatchesAreReplacedWithGroupsAndABackupWhenAsked)
{
    FindInFilesOptions o = options("(n)eedle");
    o.regex = true;
    auto files = search(o);
    FileHit f = files["a/utf8.txt"];
    f.lines.removeFirst();          // the user unchecked the first line
    f.lines[0].spans.removeFirst(); // and the first match of the other
    const FileReplacer::Outcome r = FileReplacer::ReplaceInFile(f, o, "<\\1\\0>", true);
    EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_EQ(r.replaced, 1);
    EXPECT_EQ(TestEnv::readFile(root + "/a/utf8.txt"), "first needle\nsecond line\nneedle and <nneedle>\n");
    EXPECT_EQ(TestEnv::readFile(root + "/a/utf8.txt.BAK1"), "first needle\nsecond line\nneedle and needle\n");
}
