/*
 * Builds a real folder tree under a temporary folder for each test and runs a search engine over
 * it to its end. SetUp writes files in several encodings, plus a binary and a hidden file, through
 * TestEnv. It also adds a .gitignore naming a folder and a file that both exist, and makes loop/up
 * a link to its own parent. Tests build options with options(), which sets only the folder and the
 * pattern, and then call search(). TearDown gives owner rights back to any path a test stored in
 * locked.
 */
#pragma once
// A real folder tree in a temporary folder, with files in several encodings, a binary file,
// a .gitignore, a symbolic link that loops and a folder nobody may read.
#include "SearchEngine.h"
#include "TestEnv.h"
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

class TreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        write("a/utf8.txt", "first needle\nsecond line\nneedle and needle\n");
        write("a/crlf.c", "int needle;\r\nint other;\r\n");
        write("a/bom16.txt", utf16le("one\r\ntwo needle\r\n"));
        write("a/cp1252.txt", "caf\xe9 needle\n");
        write("a/app.min.js", "var needle=1;\n");
        // The explicit length keeps the bytes after the first zero byte; a plain C string would
        // end there.
        write("b/binary.bin", QByteArray("needle\0\0\0binary", 16));
        write("b/.hidden.txt", "hidden needle\n");
        write(".gitignore", "ignored/\nsecret.txt\n");
        write("a/secret.txt", "secret needle\n");
        write("ignored/skip.txt", "needle in an ignored folder\n");
        QDir(root).mkpath(QStringLiteral("loop"));
        symlink("..", qPrintable(root + QStringLiteral("/loop/up")));
    }
    void TearDown() override
    {
        // An empty locked means no test locked a folder; otherwise the owner gets read, write and
        // list rights back, so removing the temporary tree can enter it.
        if (!locked.isEmpty())
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString write(const QString &rel, const QByteArray &bytes) { return TestEnv::writeFile(root + "/" + rel, bytes); }
    static QByteArray utf16le(const char *text)
    {
        QByteArray out("\xff\xfe");
        const QString s = QString::fromUtf8(text);
        // s.size() counts 16-bit units, so each unit is copied as two bytes after the two-byte
        // prefix; "one" alone takes 6 bytes.
        out.append(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        return out;
    }
    FindInFilesOptions options(const QString &pattern) const
    {
        FindInFilesOptions o;
        o.folder = root;
        o.pattern = pattern;
        return o;
    }
    // Runs a search to its end: the files with matches, by path relative to the root.
    QMap<QString, FileHit> search(const FindInFilesOptions &o, const QList<OpenText> &open = {},
                                  SearchSummary *summary = nullptr)
    {
        SearchEngine engine;
        QMap<QString, FileHit> files;
        bool done = false;
        // The key is the path relative to the root, so a file reported again in a later batch
        // replaces its earlier entry.
        QObject::connect(&engine, &SearchEngine::Found, [&](const QList<FileHit> &batch) {
            for (const FileHit &f : batch)
                files.insert(QDir(root).relativeFilePath(f.path), f);
        });
        QObject::connect(&engine, &SearchEngine::Finished, [&](const SearchSummary &s) {
            done = true;
            if (summary)
                *summary = s;
        });
        engine.Start(o, open);
        // EXPECT rather than ASSERT: after 60 seconds without Finished the test fails but still
        // gets the batches that did arrive.
        EXPECT_TRUE(WaitUntil([&] { return done; }, 60000));
        return files;
    }
    QTemporaryDir tmp;
    QString root;
    QString locked;
};
