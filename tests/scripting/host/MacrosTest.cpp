/*
 * Checks the macro folder listing, the Tools menu's macros submenu built from it, and the shipped
 * macros run on small documents. The listing test uses a scratch folder under the application
 * directory. The others use ScriptHostFixture, where w is the main window, edit() the active
 * document's editing control and run() executes script text, while prompts answers dialogs from
 * queued lists and records the messages shown. The menu test adds a file to the real macro folder
 * and deletes it at the end.
 */
#include "Macros.h"
#include "ScriptHostFixture.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include "ScriptControl.h"
#include "ScriptForm.h"

class MacroList : public ::testing::Test {};

TEST_F(MacroList, OnlyExactExtensionWithoutItAndOneEmptyEntry)
{
    const QString dir = TestEnv::appDir() + QStringLiteral("macrolist/");
    // Deleting the folder first makes the absent-folder case real and drops files left by an
    // earlier run.
    QDir(dir).removeRecursively();
    EXPECT_TRUE(Macros::Names(dir).isEmpty()); // missing folder
    QDir().mkpath(dir);
    // A folder that exists but holds no macros gives one empty string rather than an empty list.
    EXPECT_EQ(Macros::Names(dir), QStringList{QString()});
    TestEnv::writeFile(dir + QStringLiteral("b.svm"), "");
    TestEnv::writeFile(dir + QStringLiteral("a.svm"), "");
    // UPPER.SVM and note.svm.txt must be left out: the extension has to be exactly .svm and end
    // the name.
    TestEnv::writeFile(dir + QStringLiteral("UPPER.SVM"), "");
    TestEnv::writeFile(dir + QStringLiteral("note.svm.txt"), "");
    // Names drop the extension and come back sorted, so b, written first, still follows a, and the
    // empty entry is gone once macros exist.
    EXPECT_EQ(Macros::Names(dir), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

using MacrosMenu = ScriptHostFixture;

TEST_F(MacrosMenu, RebuiltWhenTheToolsMenuOpensAndRunsTheChosenMacro)
{
    const QString dir = Macros::Folder();
    TestEnv::writeFile(dir + QStringLiteral("zz test.svm"), "Sub Main\r\n SetText \"from menu\"\r\nEnd Sub\r\n");
    QMenu *tools = w->menuNamed(QStringLiteral("mnuSpecials"));
    QMenu *macros = w->menuNamed(QStringLiteral("mnuToolsMacros"));
    ASSERT_TRUE(tools && macros);
    // The submenu is refilled when the Tools menu is about to show, so emitting that signal
    // rebuilds it without opening a menu.
    emit tools->aboutToShow();
    QStringList captions;
    QAction *mine = nullptr;
    // The Stop entry heading the menu shows only while a macro runs.
    for (QAction *a : macros->actions()) {
        // Hidden actions are skipped, which leaves out the Stop entry and its separator while no
        // macro runs.
        if (!a->isVisible())
            continue;
        captions << a->text();
        if (a->text() == QLatin1String("zz test"))
            mine = a;
    }
    // The visible captions must equal the folder listing in order, the new file included under its
    // name without extension.
    EXPECT_EQ(captions, Macros::Names());
    EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("mnuToolsMacrosItem0"))->text(), captions.value(0));
    ASSERT_TRUE(mine);
    mine->trigger();
    // The run completes before trigger returns, so the text can be checked at once.
    EXPECT_EQ(edit()->Text(), QStringLiteral("from menu"));
    // Rebuilding does not add entries twice.
    emit tools->aboutToShow();
    // A second rebuild replaces the entries instead of appending, so the count stays the visible
    // captions plus the two hidden actions.
    EXPECT_EQ(macros->actions().size(), captions.size() + 2); // and the hidden Stop entry and its line
    QFile::remove(dir + QStringLiteral("zz test.svm"));
}

// Each shipped macro run through the host on a small document.
using ShippedMacros = ScriptHostFixture;

TEST_F(ShippedMacros, EditTheDocumentAsTheyPromise)
{
    // Each case gives a macro name without .svm, the starting text, whether everything is selected
    // first, the answers queued for its input prompts in order, and the expected text.
    struct Case {
        const char *macro;
        const char *text;
        bool selectAll;
        QStringList answers;
        const char *expected;
    };
    // Sorting drops repeats and keeps the line ends it found, with or without a final break. Ten
    // numbered lines are padded to two digits, " 1: " to "10: ". An empty answer cancels the tag
    // prompt and leaves "keep" alone; $1 to $3 are the pattern's groups, so 2024-01-31 becomes
    // 31.01.2024.
    const Case cases[] = {
        {"Sort lines and remove duplicates", "pear\nApple\npear\nbanana\nApple\n", false, {}, "Apple\nbanana\npear\n"},
        {"Sort lines and remove duplicates", "b\r\na\r\nb", true, {}, "a\r\nb"},
        {"Wrap selection in HTML tag", "bold", true, {QStringLiteral("a href=\"x.html\"")}, "<a href=\"x.html\">bold</a>"},
        {"Wrap selection in HTML tag", "keep", true, {QString()}, "keep"}, // cancelled
        {"Number lines", "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\n", false, {},
         " 1: one\n 2: two\n 3: three\n 4: four\n 5: five\n 6: six\n 7: seven\n 8: eight\n 9: nine\n10: ten\n"},
        {"Regular expression replace", "2024-01-31 and 1999-12-01", false,
         {QStringLiteral("(\\d+)-(\\d+)-(\\d+)"), QStringLiteral("$3.$2.$1")}, "31.01.2024 and 01.12.1999"},
        // ^ and $ at every line, whatever ends the lines.
        {"Regular expression replace", "one\r\ntwo\r\n\r\nsix", false, {QStringLiteral("^(\\w*)$"), QStringLiteral("<$1>")},
         "<one>\r\n<two>\r\n<>\r\n<six>"},
        {"Regular expression replace", "one\rtwo", false, {QStringLiteral("o$"), QStringLiteral("0")}, "one\rtw0"},
    };
    for (const Case &c : cases) {
        prompts.messages.clear();
        prompts.inputAnswers = c.answers;
        edit()->SetText(QString::fromUtf8(c.text));
        if (c.selectAll)
            edit()->selectAll();
        // The macro's text is read from the shipped file; run reports false when the script fails.
        EXPECT_TRUE(run(Macros::Text(QString::fromLatin1(c.macro) + QStringLiteral(".svm")))) << c.macro;
        EXPECT_EQ(edit()->Text(), QString::fromUtf8(c.expected)) << c.macro;
        for (const auto &m : prompts.messages)
            EXPECT_NE(m.title, QStringLiteral("Script Error")) << c.macro << ": " << m.text.toStdString();
    }
}

TEST_F(ShippedMacros, WordFrequencyOpensANewDocument)
{
    // Words are counted regardless of case, with punctuation between them, so Der, der and Der
    // make one entry of 3.
    edit()->SetText(QStringLiteral("Der Bär und der Hund. Der Bär!"));
    const int before = int(documents().size());
    ASSERT_TRUE(run(Macros::Text(QStringLiteral("Word frequency.svm"))));
    // The result goes into a newly opened document, which edit() then reads.
    ASSERT_EQ(int(documents().size()), before + 1);
    const QString out = edit()->Text();
    EXPECT_TRUE(out.contains(QStringLiteral("7 words, 4 different"))) << out.toStdString();
    // Entries are ordered by count, then by word, so hund precedes und; each line is count, tab,
    // word and CRLF.
    EXPECT_TRUE(out.contains(QStringLiteral("3\tder\r\n2\tbär\r\n1\thund\r\n1\tund\r\n"))) << out.toStdString();
}

TEST_F(ShippedMacros, ScriptWindowDemoBuildsAWindowWhoseClicksWriteIntoTheDocument)
{
    edit()->SetText(QString());
    ASSERT_TRUE(run(Macros::Text(QStringLiteral("Script window demo.svm"))));
    ScriptForm *f = w->Scripts().scriptForm();
    ASSERT_TRUE(f->isVisible());
    auto *insert = qobject_cast<QPushButton *>(f->control(ScriptForm::kButton, 1)->widget());
    auto *remember = qobject_cast<QPushButton *>(f->control(ScriptForm::kButton, 2)->widget());
    ASSERT_TRUE(insert && remember);
    EXPECT_EQ(insert->text(), QStringLiteral("Insert"));
    insert->click();
    // settle() lets the run started by the click complete before the text is checked.
    settle();
    EXPECT_EQ(edit()->Text(), QStringLiteral("Hello world"));
    f->control(ScriptForm::kTextBox, 1)->SetText(QStringLiteral("<hr>"));
    remember->click();
    settle();
    auto *list = qobject_cast<QListWidget *>(f->control(ScriptForm::kListBox, 1)->widget());
    // The demo fills the list with three entries, and the remembered <hr> becomes the fourth, at
    // row 3.
    ASSERT_EQ(list->count(), 4);
    list->setCurrentRow(3);
    // Selecting the row runs nothing by itself; the itemClicked signal starts the list's
    // procedure, which adds the chosen entry after Hello world.
    emit list->itemClicked(list->item(3));
    settle();
    EXPECT_EQ(edit()->Text(), QStringLiteral("Hello world<hr>"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << lastMessage().toStdString();
}
