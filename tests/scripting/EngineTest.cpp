// The engine's interface as the script host uses it: code, runs, evaluation, errors, stopping.
#include "Engine.h"
#include "Interp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// A host object whose Wait processes events like the editor's command object does.
class Waiter : public QObject
{
    Q_OBJECT
public:
    // Called at the start of every Wait, before any events are processed, so a test can act while
    // the script is paused inside a host call.
    std::function<void()> duringWait;
    // Holds the last value passed to Note; tests read it to see which script code ran.
    int log = 0;
    // Waits for ms milliseconds and processes events in slices of up to 10 ms, so timers such as a
    // stop request can fire while a script is inside this call.
    Q_INVOKABLE void Wait(int ms)
    {
        QElapsedTimer t;
        t.start();
        if (duringWait) duringWait();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Q_INVOKABLE void Note(int n) { log = n; }
};

TEST(Engine, SyntaxErrorsCarryNumberLineAndColumn)
{
    struct Case { const char *code; int number, line, column; };
    const Case cases[] = {
        {"Sub Main\n  If x Then\nEnd Sub", 1012, 3, 5},
        {"x = 1\ny = (2 + 3\n", 1006, 2, 11},
        {"x = \"abc", 1033, 1, 5},
        {"Sub Main\nEnd Function", 1016, 2, 5},
        {"x = 1 +* 2", 1023, 1, 8},
        {"Dim a\nDim a", 1041, 2, 5},
        {"x = 1 2", 1025, 1, 7},
    };
    for (const Case &c : cases) {
        // A new engine for each case, so each error comes from that case's code alone.
        vbs::Engine e;
        EXPECT_FALSE(e.addCode(c.code)) << c.code;
        EXPECT_TRUE(e.error().compile) << c.code;
        EXPECT_EQ(e.error().number, c.number) << c.code;
        EXPECT_EQ(e.error().line, c.line) << c.code;
        EXPECT_EQ(e.error().column, c.column) << c.code;
        // Every compile error names the same source text, whatever its number.
        EXPECT_EQ(e.error().source, "Microsoft VBScript compilation error");
    }
}

TEST(Engine, AcceptsWindowsLineEndsAndAByteOrderMark)
{
    vbs::Engine e;
    // The text starts with a byte order mark, uses CRLF line ends and continues a line with "_",
    // so a is 1 + 2 = 3.
    ASSERT_TRUE(e.addCode(QString(QChar(0xFEFF)) + "Dim a\r\na = 1 + _\r\n  2\r\n")) << e.error().description.toStdString();
    QString s;
    ASSERT_TRUE(e.evalToString("a", &s));
    EXPECT_EQ(s, "3");
    EXPECT_FALSE(e.addCode("x = 1\r\ny = (2\r\n"));
    EXPECT_EQ(e.error().line, 2);
}

TEST(Engine, RuntimeErrorsAndTheirCode)
{
    vbs::Engine e;
    ASSERT_TRUE(e.addCode("Sub Main\n  Dim x\n  x = 1 / 0\nEnd Sub"));
    EXPECT_FALSE(e.run("Main"));
    EXPECT_EQ(e.error().number, 11);
    EXPECT_EQ(e.error().description, "Division by zero");
    EXPECT_EQ(e.error().line, 3);
    // The HRESULT carries the error number in its low word: 11 is 0xB, which gives 0x800A000B.
    EXPECT_EQ(e.error().hresult(), qint32(0x800A000B));
    EXPECT_FALSE(e.error().compile);
    // a procedure the script lacks is a failure too
    EXPECT_FALSE(e.run("NoSuchProcedure"));
    EXPECT_EQ(e.error().number, 35);
    // Without Option Explicit an unknown name called as a procedure is a type mismatch
    ASSERT_TRUE(e.addCode("Sub CallsUnknown : Unknown 1 : End Sub"));
    EXPECT_FALSE(e.run("CallsUnknown"));
    EXPECT_EQ(e.error().number, 13);
}

TEST(Engine, EvalAndRunWithArguments)
{
    vbs::Engine e;
    QString s;
    ASSERT_TRUE(e.evalToString("3*4", &s));
    EXPECT_EQ(s, "12");
    // A failed evaluation reports a compile error the same way addCode does: "3*" has a missing
    // operand, and its number matches that of "x = 1 +* 2".
    EXPECT_FALSE(e.evalToString("3*", &s));
    EXPECT_EQ(e.error().number, 1023);
    ASSERT_TRUE(e.addCode("Function Add(a, b) : Add = a + b : End Function"));
    QVariant r;
    // The arguments go in as a list of variants, and the function's return value comes back
    // through r.
    ASSERT_TRUE(e.run("Add", {2, 40}, &r));
    EXPECT_EQ(r.toInt(), 42);
    // Code added earlier stays callable from eval; "&" turns the sum 3 into the string "3x".
    ASSERT_TRUE(e.eval("Add(1, 2) & \"x\"", &r));
    EXPECT_EQ(r.toString(), "3x");
    // Procedure lookup ignores case, so Add is found as "add".
    EXPECT_TRUE(e.hasProcedure("add"));
}

TEST(Engine, ResetDiscardsCodeObjectsAndRunsTerminate)
{
    vbs::Engine e;
    Waiter w;
    ASSERT_TRUE(e.addCode("Class C : Sub Class_Terminate : W.Note 7 : End Sub : End Class\n"
                          "Dim keep : Set keep = New C\nSub Main : End Sub"));
    // With false, scripts reach the object through its name, as in W.Note; the other tests pass
    // true and call its methods without the name.
    e.addObject("W", &w, false);
    ASSERT_TRUE(e.run("Main"));
    // reset destroys the global keep, and its Class_Terminate still reaches W.Note 7 before the
    // named object is dropped.
    e.reset();
    EXPECT_EQ(w.log, 7);
    // Main was discarded together with the rest of the code.
    EXPECT_FALSE(e.run("Main"));
    QString s;
    ASSERT_TRUE(e.evalToString("IsEmpty(keep)", &s));
    EXPECT_EQ(s, "True");
    EXPECT_FALSE(e.evalToString("W.Note(1)", &s)); // the named object is gone
}

TEST(Engine, EndlessLoopStopsWhenInterruptedFromAnotherThread)
{
    vbs::Engine e;
    // Interrupts from a second thread after 200 ms, while the main thread is inside the endless
    // loop.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        e.interrupt();
    });
    // addCode runs the top-level statements, so the loop starts here and addCode returns only once
    // the loop is stopped.
    EXPECT_FALSE(e.addCode("Do\n  x = x + 1\nLoop"));
    stopper.join();
    EXPECT_TRUE(e.error().stopped);
    // the next run is not affected by the old request
    EXPECT_TRUE(e.addCode("y = 1"));
}

TEST(Engine, StopFromTheUserInterfaceDuringAHostCall)
{
    vbs::Engine e;
    Waiter w;
    e.addObject("W", &w, true);
    QTimer::singleShot(50, [&] { e.interrupt(); });
    // Each Wait 20 runs W's event processing, which lets the 50 ms timer call interrupt.
    EXPECT_FALSE(e.addCode("Do\n  Wait 20\nLoop"));
    EXPECT_TRUE(e.error().stopped);
}

TEST(Engine, ResetDuringAHostCallEndsThePausedRun)
{
    vbs::Engine e;
    Waiter w;
    e.addObject("W", &w, true);
    bool nestedOk = false, clicked = false;
    // Acts only inside the first Wait; the clicked flag keeps any later call from resetting again.
    w.duringWait = [&] {
        if (clicked) return;
        clicked = true;
        // a click in the script window: a fresh engine state runs another procedure
        e.reset();
        e.addObject("W", &w, true);
        nestedOk = e.addCode("Sub Clicked : Note 2 : End Sub") && e.run("Clicked");
    };
    // The last line calls Main while the code is being added, so addCode returns only after the
    // paused run has ended.
    EXPECT_FALSE(e.addCode("Sub Main\n  Wait 1\n  Note 99\nEnd Sub\nMain"));
    EXPECT_TRUE(nestedOk);
    EXPECT_TRUE(e.error().stopped);
    EXPECT_EQ(w.log, 2); // the paused run did not go on to Note 99
    // The code added after the reset survives the end of the paused run.
    EXPECT_TRUE(e.run("Clicked"));
}

TEST(Engine, DialogsGoThroughHooks)
{
    vbs::Engine e;
    QString seen;
    // The hook receives the prompt, the buttons and the title; buttons arrive as vbYesNo +
    // vbQuestion, 4 + 32 = 36, and the returned 6 is vbYes.
    e.hooks().msgBox = [&](const QString &prompt, int buttons, const QString &title) {
        seen = prompt + "|" + QString::number(buttons) + "|" + title;
        return 6;
    };
    // Returns the default with "!" appended, so "abc" comes back as "abc!"; the bool argument is
    // not set.
    e.hooks().inputBox = [](const QString &, const QString &, const QString &def, bool &) { return def + "!"; };
    QString s;
    // MsgBox returns whatever the hook returns, so the comparison with vbYes is True.
    ASSERT_TRUE(e.evalToString("MsgBox(\"Sure?\", vbYesNo + vbQuestion, \"Ask\") = vbYes", &s));
    EXPECT_EQ(s, "True");
    EXPECT_EQ(seen, "Sure?|36|Ask");
    ASSERT_TRUE(e.evalToString("InputBox(\"Name\", \"T\", \"abc\")", &s));
    EXPECT_EQ(s, "abc!");
}

TEST(Engine, DebugOutputGoesToItsHookOrNowhere)
{
    vbs::Engine e;
    // without a hook Debug is there and silent
    ASSERT_TRUE(e.addCode("Debug.Write \"a\" : Debug.WriteLine \"b\", 1 : Debug.WriteLine"));
    QStringList seen;
    e.hooks().debugOutput = [&](const QString &text) { seen << text; };
    ASSERT_TRUE(e.addCode("Debug.Write \"a\" : Debug.WriteLine \"b\", 1 : Debug.WriteLine"));
    // Each Write or WriteLine call makes one hook call: WriteLine joins its arguments, "b" and 1,
    // into "b1" and adds a newline, and a bare WriteLine gives just "\n".
    EXPECT_EQ(seen, (QStringList{"a", "b1\n", "\n"}));
    // a script's own Debug wins over the built-in one
    ASSERT_TRUE(e.addCode("Dim Debug : Debug = 3"));
    EXPECT_EQ(seen.size(), 3);
}

TEST(Engine, LargeScriptsAndDeepRecursion)
{
    QString code;
    // Each line is over 50 characters long, so 20,000 lines pass a million characters; function
    // F%1 adds its own index to x.
    for (int i = 0; i < 20000; ++i) code += QString("Function F%1(x) : F%1 = x + %1 : End Function ' padding text\n").arg(i);
    // F19999(1) = 1 + 19999 = 20000.
    code += "Dim total : total = F19999(1)\n";
    ASSERT_GT(code.size(), 1000000);
    vbs::Engine e;
    ASSERT_TRUE(e.addCode(code)) << e.error().description.toStdString();
    QString s;
    ASSERT_TRUE(e.evalToString("total", &s));
    EXPECT_EQ(s, "20000");
    // R calls itself without end, so the run must fail with number 28 and the process must keep
    // running.
    EXPECT_FALSE(e.addCode("Function R(n) : R = R(n + 1) : End Function\nR 1"));
    EXPECT_EQ(e.error().number, 28);
    // deeply nested expressions are refused, not a crash
    EXPECT_FALSE(e.evalToString(QString(5000, '(') + "1" + QString(5000, ')'), &s));
    // The nested expression fails with the same number as the endless recursion.
    EXPECT_EQ(e.error().number, 28);
}

} // namespace

#include "EngineTest.moc"
