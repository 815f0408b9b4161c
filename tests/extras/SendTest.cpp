// Send: the active document as a new mail, whole.
#include "ExtrasProgram.h"
#include "ResStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QTest>
#include <QUrlQuery>

#include <sys/stat.h>

namespace {
// Returns the permission bits of the path, including the set-id and sticky bits. It uses lstat, so
// a link reports its own mode and not its target's. It gives -1 when lstat fails, which never
// equals 0600 or 0700, so a missing file fails both checks below.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
}

// Replaces both outward hooks with recorders, so no mail program or link handler really opens
// during a test. Each mailto link and each argument list is kept in order for the assertions.
class SendTest : public ExtrasProgram
{
protected:
    void SetUp() override
    {
        ExtrasProgram::SetUp();
        // The hook reports whether a handler took the link, so flipping handlerThere lets a test
        // behave as if no program were registered for mailto links.
        extras()->OpenMailLink = [this](const QUrl &url) {
            links << url;
            return handlerThere;
        };
        // Every start is reported as a success here; one test replaces this hook to run the
        // program for real.
        extras()->StartMailProgram = [this](const QStringList &args) {
            mailArgs << args;
            return true;
        };
    }
    // links.value(i) gives an empty QUrl when nothing was recorded, so body() and subject() return
    // empty text instead of failing. Full decoding turns percent escapes back into the characters
    // the test compares.
    QString body(int i = 0) const { return QUrlQuery(links.value(i)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded); }
    QString subject(int i = 0) const { return QUrlQuery(links.value(i)).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded); }

    QList<QUrl> links;
    QList<QStringList> mailArgs;
    bool handlerThere = true;
};

TEST_F(SendTest, CaptionAndWholeTextInTheLink)
{
    // The text holds &, #, %, ?, = and ; and non-ASCII letters, and each of these would split or
    // cut the query if it were not percent-encoded.
    frmProgramming *d = document(QStringLiteral("Tom & Jerry #1\n100% ?=; Grüße"));
    // Appending "!" makes the document changed, which puts the trailing "*" on its caption that
    // the subject must leave out.
    d->txtText->SetText(d->txtText->Text() + QStringLiteral("!")); // changed: the caption ends in "*"
    ASSERT_TRUE(d->Caption().endsWith(QLatin1Char('*')));
    action("mnuFileSend")->trigger();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].scheme(), "mailto");
    EXPECT_EQ(subject(), d->Caption().chopped(1));
    // The document's "\n" line ends arrive in the body as "\r\n".
    EXPECT_EQ(body(), QStringLiteral("Tom & Jerry #1\r\n100% ?=; Grüße!"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // No program for mail links: said, not silent.
    handlerThere = false;
    // Send is called directly here and takes the same path as the menu action.
    extras()->Send();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResString(944));
}

TEST_F(SendTest, LongTextIsAttachedOrShortenedWithNotice)
{
    // 400 lines of "line N & more\n" make 400 × 13 + 1090 digits = 6290 characters, which is far
    // more than the 2000-byte link can carry once it is encoded.
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("line %1 & more\n").arg(i);
    document(text);

    // With a mail program set, the text goes as an attached file and not as a link, so no link is
    // recorded.
    extras()->mailProgram = QStringLiteral("/usr/bin/xdg-email");
    extras()->Send();
    EXPECT_TRUE(links.isEmpty());
    ASSERT_EQ(mailArgs.size(), 1);
    const QStringList args = mailArgs[0];
    // The file's path follows "--attach". If "--attach" were the last argument, value() would give
    // an empty name and the open below would fail.
    const qsizetype at = args.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(at, 0);
    QFile attached(args.value(at + 1));
    ASSERT_TRUE(attached.open(QIODevice::ReadOnly));
    // The attached copy keeps the document's "\n" line ends, unlike the link body.
    EXPECT_EQ(QString::fromUtf8(attached.readAll()), text);
    // The copy in the shared temporary folder is the user's alone.
    EXPECT_EQ(modeOf(attached.fileName()), 0600);
    // The folder that holds the copy is 0700 as well, so no other user can list it or reach the
    // file through it.
    EXPECT_EQ(modeOf(QFileInfo(attached.fileName()).absolutePath()), 0700);
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--subject")) + 1), documents().first()->Caption());
    EXPECT_TRUE(prompts.messages.isEmpty());

    // With no mail program set, Send falls back to a mailto link.
    extras()->mailProgram.clear();
    extras()->Send();
    ASSERT_EQ(links.size(), 1);
    // The whole encoded link stays within 2000 bytes, so the body must be cut.
    EXPECT_LE(links[0].toEncoded().size(), 2000);
    // The body is a prefix of the CRLF form of the text: it is cut at the end and nothing in
    // between changes.
    EXPECT_TRUE(QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")).startsWith(body()));
    EXPECT_GT(body().size(), 300);
    ASSERT_EQ(prompts.messages.size(), 1);
    // The notice gives the number of characters that were kept in the body.
    EXPECT_EQ(prompts.messages[0].text, ResStringFormat(943, QString::number(body().size())));
}

TEST_F(SendTest, NothingWithoutADocument)
{
    // Every document is marked unchanged first, so no unsaved text can hold up closing them all.
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    w->CloseAll();
    settle();
    extras()->Send();
    EXPECT_TRUE(links.isEmpty());
    EXPECT_TRUE(mailArgs.isEmpty());
    // With no document open, the menu action is also disabled.
    EXPECT_FALSE(action("mnuFileSend")->isEnabled());
}

// A mail program that gives up is reported, and the copies handed to mail programs go when the
// program ends.
TEST_F(SendTest, AMailProgramThatGivesUpIsReportedAndCopiesGoAtTheEnd)
{
    // 400 × 6 + 1090 = 3490 characters, too long for a link to carry whole.
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    document(text);
    // A stand-in for xdg-email that finds no mail program: it ends with an error.
    extras()->mailProgram = QStandardPaths::findExecutable(QStringLiteral("false"));
    ASSERT_FALSE(extras()->mailProgram.isEmpty());
    // The hook still records the arguments, but now it really runs the program through
    // RunMailProgram, so its exit is observed.
    extras()->StartMailProgram = [this](const QStringList &args) {
        mailArgs << args;
        return extras()->RunMailProgram(args);
    };
    extras()->Send();
    ASSERT_EQ(mailArgs.size(), 1);
    const QString copy = mailArgs[0].value(mailArgs[0].indexOf(QStringLiteral("--attach")) + 1);
    // The copy must still exist after Send returns, while the program may still be running.
    EXPECT_TRUE(QFileInfo::exists(copy));
    // The report comes later, after the program exits, so the test polls for up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.isEmpty(); }, 30000));
    // The message carries the program's file name and its exit status "1".
    EXPECT_EQ(prompts.messages[0].text, ResStringFormatOrBuiltIn(960, QStringLiteral("false"), QStringLiteral("1")));

    // A program that cannot start at all is said at once.
    prompts.messages.clear();
    // A path that does not exist fails to start, and the report comes at once and synchronously
    // with text 944, the same as when no link handler is found.
    extras()->mailProgram = TestEnv::appDir() + QStringLiteral("no-such-mail-program");
    extras()->Send();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResString(944));

    for (frmProgramming *d : documents())
        d->SetChanged(false);
    w->close();
    w.reset();
    // Closing and destroying the window removes the whole folder that held the copy, not only the
    // file.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).absolutePath()));

    // What a run that ended abruptly left goes at the next start (no process has that number).
    QTemporaryDir left(QDir::tempPath() + QStringLiteral("/scrivolant-mail-999999999-XXXXXX"));
    // Automatic removal is turned off, so only the program's own startup cleanup can make the
    // folder disappear.
    left.setAutoRemove(false);
    // A file inside means the folder can only be removed together with its contents.
    TestEnv::writeFile(left.path() + QStringLiteral("/notes.txt"), "old copy");
    start();
    EXPECT_FALSE(QFileInfo::exists(left.path()));
}
