/*
 * Tests drive script text through the running program's script host, using the fixture's `run`
 * helper, and check the effects on the active document, the windows, files, the clipboard and the
 * prompts it records. Each run goes through `ExecuteScript`, and a failing run shows exactly one
 * "Script Error" message whose text ends with " (ID n)". The document-free members keep working
 * when no document is open. The Stop and close tests schedule their action on a timer before the
 * blocking `run` call, so the action fires while the script is still executing. The timing tests
 * use generous bounds and measure elapsed milliseconds or nanoseconds.
 */
#include "ScriptHostFixture.h"
#include "ScriptForm.h"
#include "frmTooltip.h"
#include "Engine.h"
#include "LocalHttpServer.h"
#include "ResStrings.h"
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

using Host = ScriptHostFixture;

TEST_F(Host, CommandObjectMembersWorkWithAndWithoutTheName)
{
    ASSERT_TRUE(doc());
    // After `SetText`, the selection sits at the start, so the later `SetSelText` inserts "<1,1>"
    // ahead of "ALPHA BETA!". The same member is reached both bare and through the `Scrivolant`
    // prefix.
    edit()->SetText(QStringLiteral("alpha beta"));
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n"
                                   "  t = Scrivolant.GetText()\n"
                                   "  SetText UCase(t) & \"!\"\n"
                                   "  SetSelText \"<\" & GetWindowCount() & \",\" & Scrivolant.WindowCount & \">\"\n"
                                   "End Sub\n")));
    // "<1,1>" shows that `GetWindowCount()` and `Scrivolant.WindowCount` both see the single open
    // document.
    EXPECT_EQ(edit()->Text(), QStringLiteral("<1,1>ALPHA BETA!"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Host, FailuresShowTheScriptErrorMessageWithTheNumber)
{
    // `proc` is the procedure to call, and `ends` is the tail the message text must end with. ")"
    // accepts any ID for errors whose number is not pinned down.
    struct Case { const char *script; const char *proc; const char *ends; };
    const Case cases[] = {
        {"Sub Main\n x = \"a\" * 2\nEnd Sub", "Main", "(ID 13)"},                  // type mismatch
        {"Sub Main\n If Then\nEnd Sub", "Main", ")"},                               // syntax error
        {"Sub Other\nEnd Sub", "Main", ")"},                                        // no such procedure
        {"", "Main", ")"},                                                          // empty script
        {"Sub Main\n LoadButton 1, \"\"\n LoadButton 1, \"\"\nEnd Sub", "Main", "Object already loaded (ID 360)"}, // loaded twice
        {"Sub Main\n LoadButton 0, \"\"\nEnd Sub", "Main", "Object already loaded (ID 360)"}, // the template
        {"Sub Main\n LoadButton -2, \"\"\nEnd Sub", "Main", "Control array element doesn't exist (ID 340)"},
        {"Sub Main\n LoadButton 70000, \"\"\nEnd Sub", "Main", "(ID 6)"},
        {"Sub Main\n Wait 100000\nEnd Sub", "Main", "(ID 6)"},                      // Integer argument
    };
    for (const Case &c : cases) {
        // The prompt log is cleared for each case so that the size check counts only this run's
        // message.
        prompts.messages.clear();
        EXPECT_FALSE(run(QString::fromLatin1(c.script), QString::fromLatin1(c.proc))) << c.script;
        ASSERT_EQ(prompts.messages.size(), 1) << c.script;
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Script Error"));
        EXPECT_EQ(prompts.messages[0].style, MsgStyle::Exclamation);
        EXPECT_TRUE(prompts.messages[0].text.endsWith(QString::fromLatin1(c.ends))) << prompts.messages[0].text.toStdString();
        // Whatever the tail, every script error message carries its number in the " (ID " form.
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral(" (ID "))) << c.script;
    }
}

TEST_F(Host, UndeclaredVariablesAreNotCapturedByTheWindowsQtMembers)
{
    // The script window's own members are global; those its Qt base classes bring are not.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n x = 1: y = 2: pos = 3: font = 4: close = 5\n"
                                   " SetText x + y + pos + font + close & Caption\nEnd Sub")));
    // 1+2+3+4+5 = 15, then `& Caption` appends the script window's caption. So the names pos, font
    // and close act as fresh variables, while Caption still reaches the window.
    EXPECT_EQ(edit()->Text(), QStringLiteral("15Script Window"));
}

TEST_F(Host, TextChangesBeforeAFailureStayAndThePointerIsRestored)
{
    edit()->SetText(QStringLiteral("x"));
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n Hourglass\n SetText \"changed\"\n Err.Raise 5\nEnd Sub")));
    EXPECT_EQ(edit()->Text(), QStringLiteral("changed"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Host, MembersNeedingADocumentFailIntoTheScript)
{
    // Changes are cleared first so that `CloseActive` does not stop to ask about saving.
    for (frmProgramming *d : documents()) {
        d->SetChanged(false);
        w->CloseActive();
    }
    settle();
    ASSERT_EQ(w->ActiveDocument(), nullptr);
    // Each call is wrapped so its own error number is caught and raised again. A member that
    // wrongly succeeded would show "no error" instead of a Script Error, which the title check
    // catches.
    for (const char *call : {"GetText", "SetText \"a\"", "GetSelText", "SetSelText \"a\"", "x = GetFilename",
                             "x = CurrentFilehWnd", "CloseCurrent"}) {
        prompts.messages.clear();
        EXPECT_FALSE(run(QStringLiteral("Sub Main\n On Error Resume Next\n %1\n e = Err.Number\n On Error GoTo 0\n"
                                        " If e = 0 Then MsgBox \"no error\" Else Err.Raise e\nEnd Sub").arg(QLatin1String(call))))
            << call;
        ASSERT_EQ(prompts.messages.size(), 1) << call;
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Script Error")) << call;
    }
    // Members that need no document still work.
    EXPECT_TRUE(run(QStringLiteral("Sub Main\n If MainhWnd <= 0 Or GetWindowCount <> 0 Then Err.Raise 5\nEnd Sub")));
}

TEST_F(Host, DocumentsAndWindowsFromScripts)
{
    const QString path = file(QStringLiteral("in.txt"), "from disk\n");
    // The run starts from the fixture's one document and adds two new documents plus the opened
    // file, four in all, with the opened file left active.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n NewDoc\n NewDoc \"\", \"preset\"\n OpenDoc \"%1\"\nEnd Sub").arg(path)));
    EXPECT_EQ(documents().size(), 4);
    EXPECT_EQ(edit()->Text(), QStringLiteral("from disk\n"));
    // `CurrentFilehWnd` must be a positive handle distinct from `MainhWnd`. Then `CloseCurrent`
    // removes the opened file, leaving three documents.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n If GetFilename <> \"%1\" Then Err.Raise 5\n"
                                   " h = CurrentFilehWnd\n If h <= 0 Or h = MainhWnd Then Err.Raise 6\n"
                                   " CloseCurrent\nEnd Sub").arg(path)));
    EXPECT_EQ(documents().size(), 3);
    // Index 2 is the document created by `NewDoc` with the preset text.
    w->ActivateChild(documents()[2]);
    EXPECT_EQ(edit()->Text(), QStringLiteral("preset"));
    // A changed document asks; Cancel keeps it.
    edit()->SetText(QStringLiteral("unsaved"));
    doc()->SetChanged(true);
    // Answers are queued for whichever prompts the close raises. Since the document is still there
    // afterwards, the close was abandoned.
    prompts.choiceAnswers << 2;
    prompts.messageAnswers << MsgResult::Cancel;
    EXPECT_TRUE(run(QStringLiteral("Sub Main\n CloseCurrent\nEnd Sub")));
    settle();
    EXPECT_EQ(documents().size(), 3);
    EXPECT_EQ(edit()->Text(), QStringLiteral("unsaved"));
    // OpenDoc without a name shows the open dialog.
    prompts.openAnswers << QStringList{path};
    EXPECT_TRUE(run(QStringLiteral("Sub Main\n OpenDoc\nEnd Sub")));
    EXPECT_EQ(documents().size(), 4);
}

// A script that opens a large file (read in the background) goes on with its whole text.
TEST_F(Host, AScriptOpeningALargeFileGoesOnWithItsWholeText)
{
    // Repeating an 11-byte line until the size passes `kBackgroundLoadSize` by 1000 forces the
    // background read path.
    QByteArray bytes;
    while (bytes.size() < frmProgramming::kBackgroundLoadSize + 1000)
        bytes += "0123456789\n";
    const QString path = file(QStringLiteral("large.txt"), bytes);
    // The text is ASCII, so `Len` counts one character per byte. Equality therefore means
    // `OpenDoc` returned only after the whole file had loaded.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n OpenDoc \"%1\"\n If Len(GetText) <> %2 Then Err.Raise 5\nEnd Sub")
                        .arg(path)
                        .arg(bytes.size())))
        << lastMessage().toStdString();
    EXPECT_FALSE(doc()->Loading());
}

TEST_F(Host, FilesFromScripts)
{
    const QString dir = TestEnv::appDir() + QStringLiteral("files/");
    QDir().mkpath(dir);
    const QString target = dir + QStringLiteral("out.txt");
    // The same target is written and read back. Reading the folder itself, a missing file, and the
    // endless device /dev/zero must each yield an empty string without raising.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n WriteToFile \"%1\", \"line1\" & vbCrLf & \"line2\"\n"
                                   " SetText ReadInFile(\"%1\")\n"
                                   " If ReadInFile(\"%2\") <> \"\" Or ReadInFile(\"%2missing\") <> \"\" Then Err.Raise 5\n"
                                   " If ReadInFile(\"/dev/zero\") <> \"\" Then Err.Raise 6\n"
                                   "End Sub")
                        .arg(target, dir)));
    // The vbCrLf written by the script comes back unchanged in the document text.
    EXPECT_EQ(edit()->Text(), QStringLiteral("line1\r\nline2"));
    // Writing into a missing folder fails into the script and leaves nothing behind.
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n WriteToFile \"%1nope/x.txt\", \"a\"\nEnd Sub").arg(dir)));
    // The missing-folder write fails with ID 75. The next check shows that `WriteToFile` does not
    // create the folder.
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("(ID 75)"))) << lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("nope")));
}

TEST_F(Host, ClipboardObjectOnlyWithItsName)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n SetText Clipboard.GetText()\n Clipboard.Clear\n"
                                   " Clipboard.SetText \"put\"\n If Not Clipboard.GetFormat(1) Then Err.Raise 5\nEnd Sub")));
    EXPECT_EQ(edit()->Text(), QStringLiteral("clip"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("put"));
    // Without the `Clipboard.` prefix, `GetFormat` is not found, so the run fails.
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n GetFormat 1\nEnd Sub")));
}

TEST_F(Host, EveryRunStartsFromAFreshEngine)
{
    // If globals survived between runs, counter would read 2 after the second run. Text "1" shows
    // that each run starts with an empty engine.
    ASSERT_TRUE(run(QStringLiteral("Dim counter\nSub Main\n counter = counter + 1\n SetText CStr(counter)\nEnd Sub")));
    ASSERT_TRUE(run(QStringLiteral("Dim counter\nSub Main\n counter = counter + 1\n SetText CStr(counter)\nEnd Sub")));
    EXPECT_EQ(edit()->Text(), QStringLiteral("1"));
}

TEST_F(Host, WaitKeepsTheProgramRunningAndHalfSecondRules)
{
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(20);
    QElapsedTimer clock;
    clock.start();
    // `Wait 0` and `Wait -1` must return almost at once, within 1100 ms for both together.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n Wait 0\n Wait -1\nEnd Sub")));
    EXPECT_LE(clock.elapsed(), 1100);
    clock.restart();
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n Wait 1\nEnd Sub")));
    // `Wait 1` lasts between 450 and 1700 ms. The 20 ms ticker counting past 5 proves the event
    // loop kept running during the pause.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LE(clock.elapsed(), 1700);
    EXPECT_GT(ticks, 5); // events ran during the pause
}

// Stop during an endless loop and during a long Wait: the run ends quickly, says nothing, and
// the stopped run never touches the document again.
TEST_F(Host, StopEndsEndlessLoopsAndPausedRunsQuickly)
{
    // The three bodies are a busy loop, a long pause followed by an edit, and a loop of zero
    // waits. Each body must end when the engine is reset.
    for (const char *body : {"Do\n  n = n + 1\n Loop", "Wait 30000\n SetText \"after wait\"",
                             "Do\n Wait 0\n Loop"}) {
        edit()->SetText(QStringLiteral("kept"));
        QElapsedTimer clock;
        qint64 stoppedAt = -1;
        // The timer fires 300 ms into the run. The clock starts at the reset, so `stoppedAt`
        // measures only the time from Stop to the return of `run`.
        QTimer::singleShot(300, [&] {
            clock.start();
            w->Scripts().ResetScriptEngine();
        });
        prompts.messages.clear();
        EXPECT_FALSE(run(QStringLiteral("Sub Main\n %1\nEnd Sub").arg(QLatin1String(body)))) << body;
        stoppedAt = clock.elapsed();
        // Far below the 30 s pause and the endless loop, with room for a busy machine.
        EXPECT_LT(stoppedAt, 2000) << body;
        EXPECT_TRUE(prompts.messages.isEmpty()) << body;
        // The text stays "kept", so the `SetText` after the interrupted `Wait` never ran.
        EXPECT_EQ(edit()->Text(), QStringLiteral("kept")) << body;
    }
}

TEST_F(Host, ClosingTheProgramEndsALoopingScript)
{
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    // Documents are marked unchanged so that `close()` does not ask about saving while the loop is
    // still running.
    QTimer::singleShot(200, [&] { w->close(); });
    QElapsedTimer clock;
    clock.start();
    // Closing at 200 ms must end the endless loop, so `run` returns false well within 600 ms of
    // the start.
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n Do\n Loop\nEnd Sub")));
    EXPECT_LT(clock.elapsed(), 600);
    // At most ten `settle` rounds are allowed for the program to finish shutting down after the
    // script ends.
    for (int i = 0; i < 10 && !w->Ended(); ++i)
        settle();
    EXPECT_TRUE(w->Ended());
}

TEST_F(Host, EvaluateLineWritesTheResultOnANewLine)
{
    struct Case { const char *line; const char *result; };
    // `Len("abc") & GetWindowCount` evaluates to "3" & "1", giving "31". The incomplete "3*" and
    // the `Clipboard` call yield an empty result line and show no message.
    const Case cases[] = {{"3*4", "3*4\n12"}, {"3*", "3*\n"}, {"Len(\"abc\") & GetWindowCount", "Len(\"abc\") & GetWindowCount\n31"},
                          {"Clipboard.GetText()", "Clipboard.GetText()\n"}};
    for (const Case &c : cases) {
        // An LF line ending makes the expected text contain a single "\n" between the line and its
        // result.
        edit()->SetLineEnd(LineEnding::Lf);
        edit()->SetText(QString::fromLatin1(c.line));
        edit()->SetSelStart(0);
        w->actionNamed(QStringLiteral("mnuToolsEvaluateLine"))->trigger();
        EXPECT_EQ(edit()->Text(), QString::fromLatin1(c.result)) << c.line;
        EXPECT_EQ(edit()->GetSel(false).EndLineNo, 1) << c.line;
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(w->actionNamed(QStringLiteral("mnuToolsEvaluateLine"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
}

TEST_F(Host, ManySmallEditsAndAHugeTextAreFastAndUndoable)
{
    QElapsedTimer clock;
    clock.start();
    // 100000 inserts of "x" plus LF give 200000 characters.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n For i = 1 To 100000\n  SetSelText \"x\" & vbLf\n Next\nEnd Sub")));
    const qint64 small = clock.elapsed();
    EXPECT_EQ(edit()->Text().size(), 200000);
    clock.restart();
    // 10 MB in lines of 100 characters.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n SetText Replace(Space(100000), \" \", String(98, \"y\") & vbCrLf)\nEnd Sub")));
    const qint64 big = clock.elapsed();
    // `Space(100000)` has each space replaced by 98 "y" plus CRLF, 100 characters each, giving
    // 10000000 characters.
    EXPECT_EQ(edit()->Text().size(), 10000000);
    edit()->Undo();
    // A single Undo returns to the 200000 characters left by the first run.
    EXPECT_EQ(edit()->Text().size(), 200000); // one step undoes the whole SetText
    std::printf("100000 x SetSelText: %lld ms, SetText of 10 MB: %lld ms\n", small, big);
    // About 0.9 s and 0.1 s on an idle machine; the bound leaves room for a loaded test machine
    // and still catches work that grows with the text on every call.
    EXPECT_LT(small, 5000);
    EXPECT_LT(big, 5000);
}

// GetWebFileContents reads web addresses within the download limits (here 2 MB and 0.5 s without
// data); anything else fails into the script with the reason, and the window goes on meanwhile.
TEST_F(Host, GetWebFileContentsReadsWithinLimitsAndFailsWithTheReason)
{
    LocalHttpServer server;
    server.routes["/page.txt"] = {200, "text/plain", "Hello \xc3\xa4"};
    server.routes["/endless"] = {200, "text/plain", {}, false, true};
    server.routes["/silent"] = {200, "text/plain", {}, true};
    ScriptHost &host = w->Scripts();
    host.webTimeoutMs = 500;
    host.webLimitBytes = 2 << 20;
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n SetText GetWebFileContents(\"%1\")\nEnd Sub").arg(server.url("/page.txt"))));
    EXPECT_EQ(edit()->Text(), QStringLiteral("Hello ä"));

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // `argument` is the script text passed to `GetWebFileContents`, `address` is how the message
    // names it, and `reason` is the expected explanation. An empty reason, used for the closed
    // port, lets the system's own wording follow the prefix.
    const struct { QString argument, address, reason; } cases[] = {
        {'"' + server.url("/endless") + '"', server.url("/endless"), ResStringFormat(975, QLocale().formattedDataSize(2 << 20, 0))},
        {'"' + server.url("/silent") + '"', server.url("/silent"), ResStringFormat(976, QStringLiteral("0.5"))},
        {"\"file:///etc/passwd\"", "file:///etc/passwd", ResString(974)},
        {"\"ftp://127.0.0.1/x\"", "ftp://127.0.0.1/x", ResString(974)},
        {"Null", "", ResString(974)},
        {"\"http://127.0.0.1:9/none\"", "http://127.0.0.1:9/none", QString()}, // the system's words
    };
    for (const auto &c : cases) {
        ticks = 0;
        ASSERT_TRUE(run(QStringLiteral("Sub Main\n On Error Resume Next\n x = GetWebFileContents(%1)\n"
                                       " SetText Err.Number & \"|\" & Err.Description & \"|\" & Len(x)\nEnd Sub").arg(c.argument)));
        const QString text = edit()->Text();
        // Every failure raises 75, with a description built from message 973 that holds the
        // address and the reason.
        EXPECT_TRUE(text.startsWith(QStringLiteral("75|") + ResStringFormat(973, c.address, c.reason))) << text.toStdString();
        // The trailing "|0" shows that x stayed empty after the failed call.
        EXPECT_TRUE(text.endsWith(QStringLiteral("|0"))) << text.toStdString();
        // A reason must always follow the colon, even when it comes from the system.
        EXPECT_FALSE(text.contains(QStringLiteral(": |"))) << "no reason given";
        if (c.address.contains(QLatin1String("silent")))
            EXPECT_GT(ticks, 5); // events ran during the wait
    }
    // Without On Error the run stops with the script error message and its reason.
    prompts.messages.clear();
    // Without `On Error`, the size-limit failure becomes the single Script Error message, ending
    // in "(ID 75)".
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n x = GetWebFileContents(\"%1\")\nEnd Sub").arg(server.url("/endless"))));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(ResStringFormat(975, QLocale().formattedDataSize(2 << 20, 0))))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(prompts.messages[0].text.endsWith(QStringLiteral("(ID 75)")));
}

TEST_F(Host, TipBoxAndStartupMacro)
{
    // `Beep` runs after the tip box without failing the run. Only the tip box's headline and text
    // are checked.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n ShowTipBox \"the text\", \"Head\"\n Beep\nEnd Sub")));
    ASSERT_TRUE(w->TipBox());
    EXPECT_EQ(w->TipBox()->Headline(), QStringLiteral("Head"));
    EXPECT_EQ(w->TipBox()->Text(), QStringLiteral("the text"));
}

class StartupMacro : public RunningProgram {};

TEST_F(StartupMacro, RunsTheConfiguredScriptAfterTheNewDocument)
{
    // The file name contains a space and uses CRLF line endings, like a script saved in the
    // Scripts folder.
    TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("Scripts/hello start.svm"),
                       "Sub Main\r\n SetText \"started \" & GetWindowCount\r\nEnd Sub\r\n");
    // The setting is saved before `start()`, since the macro is read while the program starts.
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"), QStringLiteral("hello start.svm"));
    start();
    ASSERT_EQ(documents().size(), 1);
    // "started 1" shows the macro ran once the first new document existed, which was the only
    // window at that moment.
    EXPECT_EQ(documents()[0]->txtText->Text(), QStringLiteral("started 1"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(StartupMacro, AMissingScriptEndsWithTheScriptError)
{
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"), QStringLiteral("gone.svm"));
    start();
    // A missing macro file yields exactly one message, with the Script Error title.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Script Error"));
}

// The price of keeping the window alive during a loop: the same loop in a bare engine and
// through the host, which lets events run 25 times a second.
TEST_F(Host, PollingCostsLittle)
{
    // The loop runs 3000000 iterations of cheap arithmetic, long enough for the host's periodic
    // event processing to show up in the timing.
    const QString loop = QStringLiteral("Sub Main\n For i = 1 To 3000000\n  n = n + i Mod 7\n Next\nEnd Sub");
    // The two runs take turns, so a burst of load on the shared machine meets both; the best of
    // each counts.
    qint64 bare = std::numeric_limits<qint64>::max();
    qint64 hosted = bare;
    auto time = [](const std::function<void()> &f) {
        QElapsedTimer c;
        c.start();
        f();
        return c.nsecsElapsed();
    };
    // Seven alternating rounds are run, and the fastest of each kind is kept. The hosted run must
    // take less than twice the bare engine's time.
    for (int i = 0; i < 7; ++i) {
        bare = std::min(bare, time([&] {
                            vbs::Engine e;
                            ASSERT_TRUE(e.addCode(loop));
                            ASSERT_TRUE(e.run(QStringLiteral("Main")));
                        }));
        // The bare round runs the same loop in its own `vbs::Engine`, which has no window or
        // document. The hosted round goes through the program's host.
        hosted = std::min(hosted, time([&] { ASSERT_TRUE(run(loop)); }));
    }
    std::printf("loop: bare %.1f ms, hosted %.1f ms (%+.1f %%)\n", bare / 1e6, hosted / 1e6,
                100.0 * (hosted - bare) / bare);
    // Loose: timings on a shared test machine scatter widely.
    EXPECT_LT(hosted, bare * 2);
}
