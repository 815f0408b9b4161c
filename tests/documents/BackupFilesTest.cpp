#include "BackupFiles.h"
#include "TestEnv.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(BackupFiles, NextBackupNumberFollowsTheHighest)
{
    const QString dir = TestEnv::appDir() + "docs/";
    const QString doc = TestEnv::writeFile(dir + "Brief.txt", "x");
    EXPECT_EQ(BackupFiles::NextBackupName(doc), doc + ".BAK1");
    for (const char *name : {"Brief.txt.BAK1", "Brief.txt.BAK5", "Brief.txt.BAK", "Brief.txt.BAKold",
                             "brief.txt.BAK9", "Brief.txt.BAK70000"})
        TestEnv::writeFile(dir + name, "b");
    EXPECT_EQ(BackupFiles::NextBackupName(doc), doc + ".BAK70001");
    QFile::remove(dir + "Brief.txt.BAK70000");
    EXPECT_EQ(BackupFiles::NextBackupName(doc), doc + ".BAK6");
}

// Names are compared as text: characters special in a wildcard or a regular expression count
// as themselves, and another document's backups never count.
TEST(BackupFiles, NamesWithPatternCharactersNumberOnFromTheirOwnBackups)
{
    const QString dir = TestEnv::appDir() + "patterns/";
    const char *names[] = {"report [draft].txt", "a*b.txt", "q?.txt", "{x,y}.txt", "(p).txt", "a+b.txt",
                           "^caret$.txt",        "a.b",     "or|bar.txt", "back\\slash.txt", "[].txt", "*"};
    for (const char *name : names) {
        QDir(dir).removeRecursively();
        const QString doc = TestEnv::writeFile(dir + name, "x");
        EXPECT_EQ(BackupFiles::NextBackupName(doc), doc + ".BAK1") << name;
        TestEnv::writeFile(doc + ".BAK1", "1");
        TestEnv::writeFile(doc + ".BAK2", "2");
        // What the name would match as a pattern, and a regular-expression reading of it.
        TestEnv::writeFile(dir + "report d.txt.BAK7", "other");
        TestEnv::writeFile(dir + "aXb.txt.BAK7", "other");
        TestEnv::writeFile(dir + "ab.txt.BAK7", "other");
        TestEnv::writeFile(dir + "aXb.BAK7", "other");
        EXPECT_EQ(BackupFiles::NextBackupName(doc), doc + ".BAK3") << name;
    }
}

TEST(BackupFiles, RecoveryTextRoundTripsEvenAwkwardValues)
{
    const BackupFiles::Recovery cases[] = {
        {"Report.txt*", "/home/u/Report.txt", "HTML", "line 1\r\nline 2"},
        {"Untitled3*", "", "", ""},
        {"a&b<c>.txt*", "/x/a&b<c>.txt", "C++", "if (a < b && c]]>d) {}\r\n]]>"},
        {"Ü.txt*", "/ü/Ü.txt", "", "\r\n\r\nleading and trailing breaks\r\n"},
    };
    for (const auto &r : cases) {
        const auto back = BackupFiles::ParseRecovery(BackupFiles::RecoveryText(r));
        ASSERT_TRUE(back.has_value()) << r.caption.toStdString();
        EXPECT_EQ(back->caption, r.caption);
        EXPECT_EQ(back->filePath, r.filePath);
        EXPECT_EQ(back->language, r.language);
        EXPECT_EQ(back->text, r.text) << r.caption.toStdString();
    }
}

TEST(BackupFiles, ReadsRecoveryFilesOfEarlierVersions)
{
    // Written without version, with an iso-8859-1 declaration and nothing escaped.
    const QString old = "<?xml encoding=\"iso-8859-1\"?>\r\n<autorecover><parameters>\r\n"
                        "<caption>A&B.txt*</caption>\r\n<filepath>C:\\Texte\\A&B.txt</filepath>\r\n"
                        "<language>XML</language>\r\n</parameters>\r\n<content><![CDATA[\r\n"
                        "<a>x]]>y</a>\r\n]]>\r\n</content></autorecover>";
    const auto r = BackupFiles::ParseRecovery(old);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->filePath, "C:\\Texte\\A&B.txt");
    EXPECT_EQ(r->language, "XML");
    EXPECT_EQ(r->text, "<a>x]]>y</a>");
    EXPECT_FALSE(BackupFiles::ParseRecovery("<autorecover></autorecover>").has_value());
    EXPECT_FALSE(BackupFiles::ParseRecovery("garbage").has_value());
}

TEST(BackupFiles, RecoveryFolderListingAndClearing)
{
    QDir(BackupFiles::RecoveryFolder()).removeRecursively();
    EXPECT_FALSE(BackupFiles::HasRecoveryFiles()); // a missing folder has no files
    QDir().mkpath(BackupFiles::RecoveryFolder());
    EXPECT_FALSE(BackupFiles::HasRecoveryFiles());
    TestEnv::writeFile(BackupFiles::RecoveryFolder() + BackupFiles::RecoveryFileName("Report.txt*"), "x");
    TestEnv::writeFile(BackupFiles::RecoveryFolder() + "notes.bin", "x");
    EXPECT_TRUE(BackupFiles::HasRecoveryFiles());
    EXPECT_EQ(BackupFiles::RecoveryEntries(), QStringList({"Report.txt", "notes"}));
    QFile::setPermissions(BackupFiles::RecoveryFolder() + "notes.bin", QFile::ReadOwner);
    BackupFiles::ClearRecoveryFiles();
    EXPECT_FALSE(BackupFiles::HasRecoveryFiles());
}

TEST(BackupFiles, RecoveryFileKeepsEncodingByteOrderMarkAndLineEnds)
{
    // Every encoding a document can have, each with one of the line-end styles in turn.
    const LineEnding lineEnds[] = {LineEnding::CrLf, LineEnding::Lf, LineEnding::Cr};
    int turn = 0;
    for (const TextEncoding encoding : AllTextEncodings()) {
        const LineEnding lineEnd = lineEnds[turn++ % 3];
        BackupFiles::Recovery r{"a.txt*", "/d/a.txt", "", "x\r\ny", encoding, lineEnd};
        const auto back = BackupFiles::ParseRecovery(BackupFiles::RecoveryText(r));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->encoding, encoding) << EncodingName(encoding).toStdString();
        EXPECT_EQ(back->lineEnd, lineEnd) << LineEndingName(lineEnd).toStdString();
    }
    // Files of earlier versions have neither: the document keeps its defaults.
    const auto old = BackupFiles::ParseRecovery(BackupFiles::RecoveryText({"a*", "", "", "x"}));
    ASSERT_TRUE(old.has_value());
    EXPECT_FALSE(old->encoding.has_value());
    EXPECT_FALSE(old->lineEnd.has_value());
}

// A recovery file cut off at any byte gives either nothing (cut before the text begins) or the
// text up to the cut, marked incomplete unless only the closing tags are missing.
TEST(BackupFiles, CutRecoveryFileGivesTheTextUpToTheCut)
{
    const QString text = QString::fromUtf8("if (a < b) { x = \"]]>\"; }\r\nÜmlaut 中文 😀\r\nend]]\r\n");
    const QByteArray whole = BackupFiles::RecoveryText({"Cut.txt*", "/d/Cut.txt", "C++", text}).toUtf8();
    const qsizetype textStart = whole.indexOf("<![CDATA[\r\n") + 11;
    const QString path = TestEnv::appDir() + "cut/Cut.txt.xml";
    for (qsizetype k = 0; k <= whole.size(); ++k) {
        TestEnv::writeFile(path, whole.left(k));
        const auto r = BackupFiles::ReadRecoveryFile(path);
        ASSERT_EQ(r.has_value(), k > textStart) << "cut at " << k;
        if (!r)
            continue;
        EXPECT_EQ(r->filePath, "/d/Cut.txt");
        EXPECT_TRUE(text.startsWith(r->text)) << "cut at " << k << ": " << r->text.toStdString();
        if (r->complete)
            EXPECT_EQ(r->text, text) << "cut at " << k;
        if (k >= whole.indexOf("\r\n</content>"))
            EXPECT_TRUE(r->complete) << "cut at " << k;
    }
    // Text up to the last whole character before a cut inside a character.
    const qsizetype inEmoji = whole.indexOf("\xF0\x9F\x98\x80") + 2;
    TestEnv::writeFile(path, whole.left(inEmoji));
    const auto r = BackupFiles::ReadRecoveryFile(path);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->complete);
    EXPECT_TRUE(r->text.endsWith(QString::fromUtf8("中文 "))) << r->text.toStdString();
}

// A user who may not give the backup the document's group gives that group no rights on it: the
// copy is never open to more people than the document.
TEST(BackupFiles, ABackupNeverOpensToAGroupTheDocumentDidNotName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user (CI runs as root)";
    char tmpl[] = "/tmp/scrivolant-shared-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    ::chmod(tmpl, 0777);
    const QString doc = TestEnv::writeFile(QString::fromLocal8Bit(tmpl) + "/team.txt", "text");
    ::chmod(QFile::encodeName(doc).constData(), 0664); // root's group may write, others read

    QString backup, why;
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    backup = BackupFiles::WriteBackup(doc, "copy", &why);
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);

    EXPECT_EQ(backup, doc + ".BAK1") << why.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(backup).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(TestEnv::readFile(backup), "copy");
    QDir(QString::fromLocal8Bit(tmpl)).removeRecursively();
}
