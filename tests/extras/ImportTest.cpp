// Importing word-processor documents made by LibreOffice itself in the test.
#include "ExtrasProgram.h"
#include "ResStrings.h"

#include "WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <csignal>

class ImportTest : public ExtrasProgram
{
protected:
    static bool haveOffice() { return !WordConverter::FindOffice().isEmpty(); }
    // A document of that type with the text's lines as paragraphs, written by LibreOffice.
    QString make(const QString &text, const QString &type, const QString &name)
    {
        const QString dir = tmp.filePath(QStringLiteral("make"));
        QDir().mkpath(dir);
        const QString source = TestEnv::writeFile(dir + QStringLiteral("/source.txt"), text.toUtf8());
        QProcess p;
        p.start(WordConverter::FindOffice(),
                {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(tmp.filePath(QStringLiteral("profile"))).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--infilter=Text (encoded):UTF8"),
                 QStringLiteral("--convert-to"), type, QStringLiteral("--outdir"), dir, source});
        EXPECT_TRUE(p.waitForFinished(120000));
        const QString made = dir + QStringLiteral("/source.") + type;
        const QString target = tmp.filePath(name);
        EXPECT_TRUE(QFile::rename(made, target)) << made.toStdString();
        return target;
    }
    frmProgramming *import(const QString &path)
    {
        const int before = int(documents().size());
        prompts.openAnswers = {{path}};
        action("mnuFileWordDocument")->trigger();
        settle();
        return documents().size() > before ? documents().last() : nullptr;
    }
};

#define SKIP_WITHOUT_OFFICE()                                                                                  \
    if (!haveOffice())                                                                                          \
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps --with-office installs it"

TEST_F(ImportTest, DocxAndOdtBecomePlainTextDocumentsNamedTxt)
{
    SKIP_WITHOUT_OFFICE();
    const QString text = QStringLiteral("Hello Wörld & <more>\n\n\tIndented \"quoted\" line\nLast paragraph");
    for (const QString type : {QStringLiteral("docx"), QStringLiteral("odt")}) {
        const QString path = make(text + QLatin1Char('\n'), type, QStringLiteral("Report \"Q1\" 'final'.") + type);
        const QByteArray original = TestEnv::readFile(path);
        const QStringList filesBefore = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
        frmProgramming *d = import(path);
        ASSERT_NE(d, nullptr) << type.toStdString() << ": " << (prompts.messages.isEmpty() ? "" : prompts.messages.last().text.toStdString());
        EXPECT_TRUE(prompts.messages.isEmpty());
        EXPECT_EQ(w->ActiveDocument(), d);
        EXPECT_EQ(d->txtText->Text(), text) << type.toStdString();
        EXPECT_EQ(d->Language(), "");
        EXPECT_EQ(d->CurFilename(), "");
        EXPECT_TRUE(d->Changed());
        EXPECT_EQ(d->Caption(), "Report \"Q1\" 'final'.txt*");
        // The source is untouched and nothing was written beside it (no lock file).
        EXPECT_EQ(TestEnv::readFile(path), original);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        // Saving asks for a name and offers the ".txt" one.
        prompts.saveAnswers = {QString()};
        EXPECT_FALSE(d->Save());
        ASSERT_FALSE(prompts.saveSuggested.isEmpty());
        EXPECT_TRUE(prompts.saveSuggested.last().endsWith(QStringLiteral("/Report \"Q1\" 'final'.txt")))
            << prompts.saveSuggested.last().toStdString();
        EXPECT_EQ(TestEnv::readFile(path), original);
        d->SetChanged(false);
    }
}

TEST_F(ImportTest, RefusedOddAndEmptyDocuments)
{
    SKIP_WITHOUT_OFFICE();
    const QString good = make(QStringLiteral("Some text\n"), QStringLiteral("docx"), QStringLiteral("good.docx"));
    const int open = int(documents().size());

    // A cut-off document, random bytes and a text file under a word-processor name: each is
    // refused with its name, and no window opens.
    QRandomGenerator random(5);
    QByteArray noise(5000, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"broken.docx", TestEnv::readFile(good).left(300)},
        {"random.docx", noise},
        {"fake.doc", "just text\r\nsecond line\r\n"},
    };
    for (const auto &c : cases) {
        prompts.messages.clear();
        EXPECT_EQ(import(TestEnv::writeFile(tmp.filePath(QLatin1String(c.name)), c.bytes)), nullptr) << c.name;
        ASSERT_EQ(prompts.messages.size(), 1) << c.name;
        EXPECT_TRUE(prompts.messages[0].text.startsWith(ResStringFormat(972, QLatin1String(c.name))))
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(prompts.messages[0].style & MsgStyle::Exclamation, MsgStyle::Exclamation);
        EXPECT_EQ(int(documents().size()), open) << c.name;
    }
    prompts.messages.clear();

    // One empty paragraph: an empty document.
    frmProgramming *d = import(make(QString(), QStringLiteral("odt"), QStringLiteral("empty.odt")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtText->Text(), "");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ImportTest, WithoutLibreOfficeMessage261AtOnce)
{
    extras()->converter.program.clear();
    const int open = int(documents().size());
    action("mnuFileWordDocument")->trigger();
    EXPECT_EQ(prompts.openAsked, 0);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResString(261));
    EXPECT_EQ(int(documents().size()), open);
}

TEST_F(ImportTest, AHangingConverterIsStoppedAtTheLimit)
{
    // Stands in for LibreOffice: starts a helper of its own and never finishes.
    const QString pids = tmp.filePath(QStringLiteral("pids"));
    const QString script = TestEnv::writeFile(tmp.filePath(QStringLiteral("soffice")),
                                              QStringLiteral("#!/bin/sh\nsleep 30 &\necho $$ $! > '%1'\nwait\n").arg(pids).toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    extras()->converter.program = script;
    extras()->converter.timeoutMs = 1000;
    const QString doc = TestEnv::writeFile(tmp.filePath(QStringLiteral("a b.rtf")), "{\\rtf1 whatever}");
    const int open = int(documents().size());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(import(doc), nullptr);
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResString(261) + QStringLiteral("\n\n") + ResStringFormat(946, QStringLiteral("1")));
    EXPECT_EQ(int(documents().size()), open);
    // The converter and its helper are gone.
    const QStringList ids = QString::fromUtf8(TestEnv::readFile(pids)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(ids.size(), 2);
    // (A killed helper may stay a zombie until its new parent reaps it: that is not running.)
    auto running = [](const QString &id) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id.trimmed()));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        return close > 0 && s.size() > close + 2 && s.at(close + 2) != 'Z';
    };
    // A killed process needs a moment to end on a busy machine.
    for (const QString &id : ids)
        EXPECT_TRUE(WaitUntil([&] { return !running(id); }, 10000)) << "process " << id.toStdString() << " still runs";
}

// Without LibreOffice: a stand-in converter that writes junk for anything, fails, or writes
// nothing. A file that is not what its name says never reaches it; a failure of the converter
// is reported with the file's name, never as a document.
TEST_F(ImportTest, CorruptFilesAndFailedConversionsAreRefusedWithTheName)
{
    const QString ran = tmp.filePath(QStringLiteral("ran"));
    auto converter = [&](const char *action) {
        const QString script = TestEnv::writeFile(
            tmp.filePath(QStringLiteral("soffice")),
            QStringLiteral("#!/bin/sh\necho run >> '%1'\nout=\n"
                           "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n%2\n")
                .arg(ran, QLatin1String(action)).toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        extras()->converter.program = script;
    };
    const int open = int(documents().size());
    converter("printf '\\344\\270\\200\\344\\270\\201' > \"$out/document.txt\"");
    QByteArray noise(5000, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : noise)
        c = char(random.bounded(256));
    for (const char *name : {"random.docx", "random.odt", "random.doc", "random.rtf"}) {
        prompts.messages.clear();
        EXPECT_EQ(import(TestEnv::writeFile(tmp.filePath(QLatin1String(name)), noise)), nullptr) << name;
        ASSERT_EQ(prompts.messages.size(), 1) << name;
        EXPECT_EQ(prompts.messages[0].text, ResStringFormat(972, QLatin1String(name)));
        EXPECT_FALSE(QFile::exists(ran)) << name << ": the converter ran";
    }
    EXPECT_EQ(int(documents().size()), open);

    // A well-formed file the converter fails on, or makes nothing of.
    const QString rtf = TestEnv::writeFile(tmp.filePath(QStringLiteral("letter.rtf")), "{\\rtf1 Hello}");
    for (const char *action : {"echo 'Error: source file could not be loaded'; exit 3", ": > \"$out/document.txt\"",
                               "kill -9 $$"}) {
        converter(action);
        prompts.messages.clear();
        EXPECT_EQ(import(rtf), nullptr) << action;
        ASSERT_EQ(prompts.messages.size(), 1) << action;
        EXPECT_TRUE(prompts.messages[0].text.startsWith(ResStringFormat(972, QStringLiteral("letter.rtf"))))
            << prompts.messages[0].text.toStdString();
    }
    EXPECT_TRUE(QFile::exists(ran));
    EXPECT_EQ(int(documents().size()), open);

    // The same converter's good result still becomes a document.
    converter("printf 'Hello\\n' > \"$out/document.txt\"");
    frmProgramming *d = import(rtf);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtText->Text(), QStringLiteral("Hello"));
    d->SetChanged(false);
}
