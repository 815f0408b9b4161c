// The stable names of the commands: the table first, else a name from the menu and the entry.
#include "CommandNames.h"

#include <QSet>
#include <gtest/gtest.h>

// The cases trace the lookup order. A table entry wins whatever the menu. Otherwise the name is
// built from the menu's category plus the object name, with its mnu prefix and any menu prefix
// removed. For example, mnuSpecialsSortAll under mnuSpecials gives Tools.SortAll, and an unknown
// menu gives Other. Entries like mnuRecent3 or an empty object get no name.
TEST(CommandNames, TableThenRuleThenNoneForEntriesMadeFromData)
{
    struct Case { const char *object, *menu, *name; };
    const Case cases[] = {
        {"mnuEditDelLine", "mnuEdit", "Edit.DeleteLine"},      // the table, whatever the menu
        {"cmdRedo", "mnuEdit", "Edit.Redo"},
        {"mnuEditDuplicateLine", "mnuEdit", "Edit.DuplicateLine"}, // unknown: category and the rest
        {"mnuSpecialsSortAll", "mnuSpecials", "Tools.SortAll"},    // the menu's own prefix goes too
        {"mnuFoldAll", "mnuView", "View.FoldAll"},
        {"mnuThing", "mnuNoSuchMenu", "Other.Thing"},
        {"mnuEdit", "mnuEdit", ""},                                // nothing left
        {"mnuRecent3", "mnuFile", ""},                             // made from data
        {"mnuLanguage12", "mnuDeveloper", ""},
        {"mnuToolsMacrosItem0", "mnuSpecials", ""},
        {"", "mnuFile", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandNames::NameOf(QLatin1String(c.object), QLatin1String(c.menu)), QLatin1String(c.name)) << c.object;
    // Find ignores case: search.replaceall finds the entry and returns its canonical spelling.
    ASSERT_NE(CommandNames::Find(QStringLiteral("search.replaceall")), nullptr);
    EXPECT_EQ(CommandNames::Find(QStringLiteral("search.replaceall"))->name, QStringLiteral("Search.ReplaceAll"));
    EXPECT_EQ(CommandNames::Find(QStringLiteral("Edit.Nothing")), nullptr);
    // Edit commands need an open document, while Window commands do not.
    EXPECT_TRUE(CommandNames::CategoryNeedsDocument(QStringLiteral("Edit.FoldAll")));
    EXPECT_FALSE(CommandNames::CategoryNeedsDocument(QStringLiteral("Window.Split")));
}

TEST(CommandNames, NamesAndEntriesAreUnique)
{
    QSet<QString> names, objects;
    for (const CommandNames::Entry &e : CommandNames::Table()) {
        // Names are compared in lower case because Find matches them without regard to case;
        // entries with no object may repeat.
        EXPECT_FALSE(names.contains(e.name.toLower())) << e.name.toStdString();
        names.insert(e.name.toLower());
        if (!e.object.isEmpty()) {
            EXPECT_FALSE(objects.contains(e.object)) << e.object.toStdString();
            objects.insert(e.object);
        }
        // Exactly one dot, which separates the category from the command.
        EXPECT_EQ(e.name.count(QLatin1Char('.')), 1) << e.name.toStdString();
    }
}

TEST(CommandNames, SearchOptionsReadAndWritten)
{
    CommandNames::SearchOptions o;
    QString bad;
    // Options may be separated by spaces or commas, written in any case and with extra blanks;
    // formatting writes them back in a fixed order with canonical spelling.
    ASSERT_TRUE(CommandNames::ParseSearchOptions(QStringLiteral(" regexp,MATCHCASE  inSelection "), &o, &bad));
    EXPECT_TRUE(o.regExp && o.matchCase && o.inSelection && !o.wholeWord);
    EXPECT_EQ(CommandNames::FormatSearchOptions(o), QStringLiteral("MatchCase RegExp InSelection"));
    // An empty string parses successfully and clears every option.
    ASSERT_TRUE(CommandNames::ParseSearchOptions(QString(), &o, &bad));
    EXPECT_EQ(CommandNames::FormatSearchOptions(o), QString());
    // An unknown word makes the parse fail, and that word is handed back through bad.
    EXPECT_FALSE(CommandNames::ParseSearchOptions(QStringLiteral("WholeWord Backwards"), &o, &bad));
    EXPECT_EQ(bad, QStringLiteral("Backwards"));
}
