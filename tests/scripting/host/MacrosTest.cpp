#include "Macros.h"
#include "ScriptHostFixture.h"

#include <QDir>
#include <QMenu>

class MacroList : public ::testing::Test {};

TEST_F(MacroList, OnlyExactExtensionWithoutItAndOneEmptyEntry)
{
    const QString dir = TestEnv::appDir() + QStringLiteral("macrolist/");
    QDir(dir).removeRecursively();
    EXPECT_TRUE(Macros::Names(dir).isEmpty()); // missing folder
    QDir().mkpath(dir);
    EXPECT_EQ(Macros::Names(dir), QStringList{QString()});
    TestEnv::writeFile(dir + QStringLiteral("b.svm"), "");
    TestEnv::writeFile(dir + QStringLiteral("a.svm"), "");
    TestEnv::writeFile(dir + QStringLiteral("UPPER.SVM"), "");
    TestEnv::writeFile(dir + QStringLiteral("note.svm.txt"), "");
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
    emit tools->aboutToShow();
    QStringList captions;
    QAction *mine = nullptr;
    for (QAction *a : macros->actions()) {
        captions << a->text();
        if (a->text() == QLatin1String("zz test"))
            mine = a;
    }
    EXPECT_EQ(captions, Macros::Names());
    EXPECT_EQ(macros->actions().first()->objectName(), QStringLiteral("mnuToolsMacrosItem0"));
    ASSERT_TRUE(mine);
    mine->trigger();
    EXPECT_EQ(edit()->Text(), QStringLiteral("from menu"));
    // Rebuilding does not add entries twice.
    emit tools->aboutToShow();
    EXPECT_EQ(macros->actions().size(), captions.size());
    QFile::remove(dir + QStringLiteral("zz test.svm"));
}
