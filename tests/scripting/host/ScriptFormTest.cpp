/*
 * Exercises the script window that scripts fill with buttons, labels, text and edit boxes, combo
 * boxes, lists and timers: its template sizes, loading elements from a script, and clicks that run
 * the procedure named in an element's tag. Index 0 of each kind is a template, and control(kind,
 * index) returns null once an element is unloaded. The next run closes the window and unloads the
 * elements, while a click starts a run in a fresh engine that leaves the window loaded.
 */
#include "ScriptControl.h"
#include "ScriptForm.h"
#include "ScriptHostFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using ScriptWindow = ScriptHostFixture;

TEST_F(ScriptWindow, TemplatesAndClientSize)
{
    ScriptForm *f = w->Scripts().scriptForm();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Script Window"));
    // Sizes are compared within 15 units either way.
    EXPECT_NEAR(f->Width(), 4650, 15);
    EXPECT_NEAR(f->Height(), 3840, 15);
    // The list template is visible, while the button template is hidden and the timer template
    // disabled.
    ScriptControl *list = f->control(ScriptForm::kListBox, 0);
    EXPECT_TRUE(list->Visible());
    EXPECT_NEAR(list->Left(), 360, 15);
    EXPECT_NEAR(list->Top(), 2040, 15);
    EXPECT_NEAR(list->Width(), 1575, 15);
    EXPECT_NEAR(list->Height(), 1425, 15);
    EXPECT_EQ(f->control(ScriptForm::kButton, 0)->Text(), QStringLiteral("Button"));
    EXPECT_FALSE(f->control(ScriptForm::kButton, 0)->Visible());
    EXPECT_FALSE(f->control(ScriptForm::kTimer, 0)->Enabled());
    EXPECT_FALSE(f->isVisible());
}

TEST_F(ScriptWindow, LoadingPlacesCaptionsAndShowsTheWindowWithoutBlocking)
{
    // LoadButton 3, "Hello" gives the default caption Button 3 and Tag Hello, while the label
    // takes "A label" as its caption. The list holds one and two with index 1, so ListCount,
    // List(0) and Text give 2onetwo. The bare Caption reads the window's title.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n LoadButton 3, \"Hello\"\n LoadLabel 1, \"A label\", \"\"\n"
                                   " LoadTextbox 2, \"\"\n LoadEditbox 1, \"\"\n LoadCombobox 1, \"\"\n LoadListbox 1, \"\"\n"
                                   " Buttons(3).Left = 600: Buttons(3).Width = 1200\n ListBoxes(1).AddItem \"one\"\n"
                                   " ListBoxes(1).AddItem \"two\"\n ListBoxes(1).ListIndex = 1\n"
                                   " SetText Buttons(3).Caption & \"|\" & Labels(1).Caption & \"|\" & TextBoxes(2).Text & \"|\" & "
                                   "EditBoxes(1).Text & \"|\" & ComboBoxes(1).Text & \"|\" & ListBoxes(1).ListCount & "
                                   "ListBoxes(1).List(0) & ListBoxes(1).Text & \"|\" & Buttons(3).Tag & \"|\" & Caption\nEnd Sub")));
    EXPECT_EQ(edit()->Text(), QStringLiteral("Button 3|A label|Textbox 2|Editbox 1|Combobox 1|2onetwo|Hello|Script Window"));
    ScriptForm *f = w->Scripts().scriptForm();
    // Run has returned with the window still shown, so showing it does not wait for the user.
    EXPECT_TRUE(f->isVisible());
    ScriptControl *b = f->control(ScriptForm::kButton, 3);
    EXPECT_NEAR(b->Left(), 600, 15);
    // Top and Height keep their defaults, since only Left and Width were set.
    EXPECT_NEAR(b->Top(), 0, 15);
    EXPECT_NEAR(b->Width(), 1200, 15);
    EXPECT_NEAR(b->Height(), 200, 15);
    EXPECT_NEAR(f->control(ScriptForm::kListBox, 1)->Height(), 1425, 15); // the template's height
    // The next run from the editor closes the window and unloads the elements.
    ASSERT_TRUE(run(QStringLiteral("Sub Main\nEnd Sub")));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->control(ScriptForm::kButton, 3), nullptr);
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n x = Buttons(3).Caption\nEnd Sub")));
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("(ID 340)")));
}

TEST_F(ScriptWindow, ClicksRunTheTagInAFreshEngine)
{
    // Main sets the module-level n to 5, but each click runs Hello in a fresh engine where n
    // starts empty, so both clicks write hello1.
    ASSERT_TRUE(run(QStringLiteral("Dim n\nSub Main\n LoadButton 1, \"Hello\"\n LoadButton 2, \"\"\n LoadButton 3, \"Broken\"\n"
                                   " LoadListbox 1, \"Picked\"\n ListBoxes(1).AddItem \"red\"\n n = 5\nEnd Sub\n"
                                   "Sub Hello\n n = n + 1\n SetSelText \"hello\" & n & \";\"\nEnd Sub\n"
                                   "Sub Broken\n x = 1 / 0\nEnd Sub\n"
                                   "Sub Picked\n SetSelText ListBoxes(1).Text\nEnd Sub\n")));
    edit()->SetText(QString());
    ScriptForm *f = w->Scripts().scriptForm();
    auto *button = qobject_cast<QPushButton *>(f->control(ScriptForm::kButton, 1)->widget());
    ASSERT_TRUE(button);
    button->click();
    // settle() lets each click's run complete before the next click.
    settle();
    button->click();
    settle();
    EXPECT_EQ(edit()->Text(), QStringLiteral("hello1;hello1;"));
    // The window stays loaded after a click run.
    EXPECT_TRUE(f->isVisible());
    // A list click runs its procedure.
    auto *list = qobject_cast<QListWidget *>(f->control(ScriptForm::kListBox, 1)->widget());
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    settle();
    // The list's tag names Picked, which writes the selected item.
    EXPECT_TRUE(edit()->Text().endsWith(QStringLiteral("red")));
    // No procedure and a run-time error: the script error message, the window stays usable.
    for (int i : {2, 3}) {
        prompts.messages.clear();
        // Button 2 has an empty tag, so there is no procedure to run; button 3's Broken divides by
        // zero. Each shows one Script Error message.
        qobject_cast<QPushButton *>(f->control(ScriptForm::kButton, i)->widget())->click();
        settle();
        ASSERT_EQ(prompts.messages.size(), 1) << i;
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Script Error"));
    }
    // Button 1 is still loaded after the failed runs.
    EXPECT_TRUE(f->control(ScriptForm::kButton, 1));
}

// A click during a paused run starts a new run; the paused run ends without acting again.
TEST_F(ScriptWindow, AClickDuringWaitEndsThePausedRun)
{
    edit()->SetText(QString());
    // At 400 ms Main is paused in Wait 3; the click runs Clicked, and the paused run ends without
    // writing "after".
    QTimer::singleShot(400, [&] {
        auto *b = qobject_cast<QPushButton *>(w->Scripts().scriptForm()->control(ScriptForm::kButton, 1)->widget());
        b->click();
    });
    prompts.messages.clear();
    // run reports false for the ended run, although no message is shown.
    EXPECT_FALSE(run(QStringLiteral("Sub Main\n LoadButton 1, \"Clicked\"\n Wait 3\n SetSelText \"after\"\nEnd Sub\n"
                                    "Sub Clicked\n SetSelText \"clicked\"\nEnd Sub")));
    EXPECT_EQ(edit()->Text(), QStringLiteral("clicked"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}
