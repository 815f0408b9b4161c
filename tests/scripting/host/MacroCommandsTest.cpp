// Macros that run the program's commands by name and move the caret and the selection.
#include "CommandNames.h"
#include "CommandRegistry.h"
#include "ScriptHostFixture.h"
#include "Services.h"

#include <QAction>
#include <QSet>

class MacroCommands : public ScriptHostFixture
{
protected:
    // The script error message of the last failed run ("" when none).
    QString failure() const
    {
        // Searches from the newest message back, so the latest failed run's message takes
        // precedence over older ones.
        for (qsizetype i = prompts.messages.size() - 1; i >= 0; --i)
            if (prompts.messages[i].title == QLatin1String("Script Error"))
                return prompts.messages[i].text;
        return QString();
    }
};

TEST_F(MacroCommands, EveryMenuEntryHasOneStableName)
{
    auto *registry = dynamic_cast<CommandRegistry *>(&w->Commands());
    ASSERT_TRUE(registry);
    QSet<QString> names;
    QSet<QString> objects;
    for (const auto &[name, action] : registry->NamedActions()) {
        // Names are compared in lower case because RunCommand accepts any case, so two names that
        // differ only in case could not both be reached.
        EXPECT_FALSE(names.contains(name.toLower())) << "two entries named " << name.toStdString();
        // Every name has a group before a dot, as in "Edit.DeleteLine".
        EXPECT_TRUE(name.contains(QLatin1Char('.'))) << name.toStdString();
        names.insert(name.toLower());
        // Collects the object names of the menu actions, which are matched below against the
        // table's object column.
        objects.insert(action->objectName());
    }
    // Every entry of the table exists in the menus, so a renamed entry cannot lose its name.
    for (const CommandNames::Entry &e : CommandNames::Table())
        if (!(e.flags & CommandNames::ArgumentsOnly)) {
            EXPECT_TRUE(objects.contains(e.object)) << e.object.toStdString();
        }
    // These names are used by scripts and by the recorder, so they must stay in the command
    // service's list.
    for (const char *n : {"Edit.DeleteLine", "Search.FindNext", "View.ToggleHiddenCharacters", "Edit.ToggleComment",
                          "File.New", "Tools.RecordMacro", "Search.ReplaceAll", "Edit.InsertText"})
        EXPECT_TRUE(Services::commands->CommandNames().contains(QLatin1String(n))) << n;
}

TEST_F(MacroCommands, RunCommandRunsMenuCommandsAndThoseWithArguments)
{
    edit()->SetText(QStringLiteral("one two\r\nthree Two\r\nfour\r\n"));
    // Trace: GoToLine 2 and DeleteLine remove "three Two"; the case-sensitive, whole-word replace
    // turns "two" into "2"; the regular expression selects "four", which UpperCase makes "FOUR";
    // "!" is inserted at the end of that line.
    ASSERT_TRUE(run(QStringLiteral(
        "Sub Main\n"
        "  RunCommand \"Search.GoToLine\", 2\n"
        "  RunCommand \"edit.deleteline\"\n"                        // any case
        "  Scrivolant.RunCommand \"Search.ReplaceAll\", \"two\", \"2\", \"MatchCase WholeWord\"\n"
        "  RunCommand \"Search.FindNext\", \"f\\w+\", \"RegExp\"\n"
        "  RunCommand \"Edit.UpperCase\"\n"
        "  MoveCaret \"LineEnd\"\n"
        "  RunCommand \"Edit.InsertText\", \"!\"\n"
        "  n = UBound(CommandNames) + 1\n"
        "  If n < 80 Then Err.Raise 5, , \"only \" & n & \" names\"\n"
        "End Sub\n")))
        << failure().toStdString();
    EXPECT_EQ(edit()->Text(), QStringLiteral("one 2\r\nFOUR!\r\n"));
}

TEST_F(MacroCommands, BadNamesArgumentsAndMissingDocumentsFailIntoTheScript)
{
    struct Case { const char *call; int number; const char *says; };
    const Case cases[] = {
        {"RunCommand \"Edit.NoSuchThing\"", 438, "Edit.NoSuchThing"},
        {"RunCommand \"Search.ReplaceAll\"", 5, "Search.ReplaceAll"},
        {"RunCommand \"Search.FindNext\", \"x\", \"Backwards\"", 5, "Backwards"},
        {"RunCommand \"Search.GoToLine\", 0", 5, "GoToLine"},
        {"RunCommand \"File.SaveWithEncoding\", \"EBCDIC\"", 5, "EBCDIC"},
        {"RunCommand \"Edit.UpperCase\", 1", 5, "no arguments"},
        {"MoveCaret \"Sideways\"", 5, "Sideways"},
        {"EditKey \"Hyper\"", 5, "Hyper"},
        {"SetCaret 0, 1", 5, ""},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so a case that shows no error cannot pass on an earlier case's
        // message.
        prompts.messages.clear();
        EXPECT_FALSE(run(QStringLiteral("Sub Main\n %1\nEnd Sub").arg(QLatin1String(c.call)))) << c.call;
        // The message carries the error number as "(ID n)" and a word naming the bad name or
        // argument; the empty text in the SetCaret case leaves only the number to check.
        EXPECT_TRUE(failure().contains(QStringLiteral("(ID %1)").arg(c.number))) << c.call << ": " << failure().toStdString();
        EXPECT_TRUE(failure().contains(QLatin1String(c.says))) << c.call << ": " << failure().toStdString();
    }
    for (frmProgramming *d : documents()) {
        // Marked unchanged before closing, so closing has no unsaved changes to ask about.
        d->SetChanged(false);
        w->CloseActive();
    }
    // Lets the closes finish before checking that no document is active.
    settle();
    ASSERT_EQ(w->ActiveDocument(), nullptr);
    for (const char *call : {"RunCommand \"Edit.DeleteLine\"", "RunCommand \"Search.ReplaceAll\", \"a\", \"b\"",
                             "x = CaretLine", "MoveCaret \"Left\""}) {
        prompts.messages.clear();
        EXPECT_FALSE(run(QStringLiteral("Sub Main\n %1\nEnd Sub").arg(QLatin1String(call)))) << call;
        // Each of these calls needs a document, so each fails with the same number, 91.
        EXPECT_TRUE(failure().contains(QStringLiteral("(ID 91)"))) << call << ": " << failure().toStdString();
    }
    // Commands without a document still run: a new document.
    EXPECT_TRUE(run(QStringLiteral("Sub Main\n RunCommand \"File.New\"\nEnd Sub")));
    EXPECT_NE(w->ActiveDocument(), nullptr);
}

TEST_F(MacroCommands, CaretAndSelectionByLineColumnAndUnits)
{
    // Columns count characters: "ä" and the tab are one each.
    edit()->SetText(QStringLiteral("\tälpha beta gamma\r\nsecond line\r\nthird"));
    ASSERT_TRUE(run(QStringLiteral(
        "Sub Main\n"
        "  SetCaret 1, 3\n"
        "  If CaretLine <> 1 Or CaretColumn <> 3 Then Err.Raise 5, , \"at \" & CaretLine & \",\" & CaretColumn\n"
        "  MoveCaret \"WordRight\", 2, True\n"
        "  If GetSelText <> \"lpha beta \" Then Err.Raise 5, , \"[\" & GetSelText & \"]\"\n"
        "  If AnchorColumn <> 3 Or CaretColumn <> 13 Then Err.Raise 5, , \"anchor \" & AnchorColumn\n"
        "  SetSelection 2, 8, 2, 1\n"
        "  If GetSelText <> \"second \" Or CaretColumn <> 1 Then Err.Raise 5, , \"[\" & GetSelText & \"]\"\n"
        "  MoveCaret \"LineEnd\"\n"
        "  EditKey \"Backspace\", 4\n"
        "  CaretLine = 99\n"                      // past the end: the last line, same column or its end
        "  If CaretLine <> 3 Or CaretColumn <> 6 Then Err.Raise 5, , \"end \" & CaretLine & \",\" & CaretColumn\n"
        "  MoveCaret \"DocumentStart\"\n"
        "  MoveCaret \"Down\", 1, True\n"
        "  EditKey \"Delete\"\n"
        "  SetCaret 1, 500\n"
        "  SetSelText \"<\"\n"
        "End Sub\n")))
        << failure().toStdString();
    EXPECT_EQ(edit()->Text(), QStringLiteral("second <\r\nthird"));
}
