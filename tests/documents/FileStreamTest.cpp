/*
 * Checks the file helpers. ReadTextFile rewrites every line ending and puts one before each line.
 * WriteTextFile writes UTF-8 and can report a failure through an error string. ReadFile and
 * CountFolderFiles give no value for paths they cannot use, and StripAsterisks removes the
 * asterisks from a name.
 */
#include "FileStream.h"
#include "TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(FileStream, ReadTextFilePrefixesEveryLineWithCrLf)
{
    const QString dir = TestEnv::appDir();
    struct Case { QByteArray bytes; QString text; };
    // CR LF, LF alone and CR alone all come back as CR LF before each line. A trailing line end
    // adds no empty line, and an empty file stays empty instead of becoming a lone CR LF.
    const Case cases[] = {
        {"a\r\nb", "\r\na\r\nb"}, {"a\nb\n", "\r\na\r\nb"}, {"a\rb\r\n\r\nc", "\r\na\r\nb\r\n\r\nc"},
        {"", ""},                 {"x", "\r\nx"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadTextFile(TestEnv::writeFile(dir + "t.txt", c.bytes)), c.text) << c.bytes.constData();
    // A missing file gives no value at all, which is distinct from the empty string of an empty
    // file.
    EXPECT_FALSE(ReadTextFile(dir + "missing.txt").has_value());
}

TEST(FileStream, WriteReadCountAndStrip)
{
    const QString dir = TestEnv::appDir() + "fs/";
    QDir().mkpath(dir + "sub");
    ASSERT_TRUE(WriteTextFile(dir + "a.txt", QString::fromUtf8("Größe\r\n")));
    EXPECT_EQ(TestEnv::readFile(dir + "a.txt"), "Gr\xc3\xb6\xc3\x9f" "e\r\n");
    EXPECT_EQ(ReadFile(dir + "a.txt"), QString::fromUtf8("Größe\r\n"));
    // A folder cannot be read as a file.
    EXPECT_FALSE(ReadFile(dir + "sub").has_value());
    TestEnv::writeFile(dir + ".hidden", "h");
    // The count is 2: a.txt and the hidden file count, and the sub folder does not.
    EXPECT_EQ(CountFolderFiles(dir), 2);
    EXPECT_FALSE(CountFolderFiles(dir + "nope").has_value());
    QString error;
    // The folder does not exist, so the write fails and fills the error text.
    EXPECT_FALSE(WriteTextFile(dir + "nope/x.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(StripAsterisks("*Re*port.txt*"), "Report.txt");
}
