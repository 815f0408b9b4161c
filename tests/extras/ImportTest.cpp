// Importing word-processor documents made by LibreOffice itself in the test.
#include "ExtrasProgram.h"
#include "ResStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

    // A broken document: 261 with the converter's reason, no new window.
    const QString broken = TestEnv::writeFile(tmp.filePath(QStringLiteral("broken.docx")), TestEnv::readFile(good).left(300));
    EXPECT_EQ(import(broken), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(ResString(261))) << prompts.messages[0].text.toStdString();
    EXPECT_GT(prompts.messages[0].text.size(), ResString(261).size() + 5) << "no reason given";
    EXPECT_EQ(prompts.messages[0].style & MsgStyle::Exclamation, MsgStyle::Exclamation);
    EXPECT_EQ(int(documents().size()), open);
    prompts.messages.clear();

    // A ".doc" that is really a text file: its text, with the document's line ends.
    const QString fake = TestEnv::writeFile(tmp.filePath(QStringLiteral("fake.doc")), "just text\r\nsecond line\r\n");
    frmProgramming *d = import(fake);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->txtText->Text(), "just text\nsecond line");
    EXPECT_EQ(d->Caption(), "fake.txt*");
    d->SetChanged(false);

    // One empty paragraph: an empty document.
    d = import(make(QString(), QStringLiteral("odt"), QStringLiteral("empty.odt")));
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
    const QString doc = TestEnv::writeFile(tmp.filePath(QStringLiteral("a b.docx")), "whatever");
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
    for (const QString &id : ids)
        EXPECT_FALSE(running(id)) << "process " << id.toStdString() << " still runs";
}
