/*
 * Drives the projects sheet of the side panel through its toolbar buttons, tree and boxes. Tests
 * queue answers for the program's save, open and message prompts before the click that asks for
 * them. The fixture starts the program and shows sheet 1 so the sheet is built. It makes the
 * properties dialog return Rejected at once unless a test sets its own hook, and TearDown clears
 * that hook so it cannot reach later tests. The tree's first top-level item is the project, with
 * the members as its children in file order.
 */
#include "Documents.h"
#include "PanelTestSupport.h"
#include "ProjectSheet.h"
#include "ResStrings.h"
#include "frmProjectProps.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

namespace {
class ProjectTest : public PanelProgram
{
protected:
    void SetUp() override
    {
        PanelProgram::SetUp();
        start();
        panel()->ShowSheet(1);
        settle();
        base = dir.path() + QLatin1Char('/');
        // The properties dialog is left as it is unless a test answers otherwise.
        frmProjectProps::ExecHook = [](frmProjectProps &) { return int(QDialog::Rejected); };
    }
    void TearDown() override
    {
        frmProjectProps::ExecHook = nullptr;
        PanelProgram::TearDown();
    }
    ProjectSheet *sheet() const { return panel()->Projects(); }
    // The project node; each member is one of its children.
    QTreeWidgetItem *root() const { return sheet()->Tree()->topLevelItem(0); }
    QStringList memberTitles() const
    {
        QStringList t;
        for (int i = 0; i < root()->childCount(); ++i)
            t << root()->child(i)->text(0);
        return t;
    }
    // Runs the named toolbar action as a click would.
    void click(const char *key) { sheet()->Button(QLatin1String(key))->trigger(); }
    // A new project with the given members, through the toolbar.
    QString makeProject(const QStringList &members)
    {
        const QString project = base + "work.svp";
        // The save prompt for NewProj takes this answer; queued answers are used in order, one per
        // prompt.
        prompts.saveAnswers << project;
        click("NewProj");
        for (const QString &m : members) {
            // The open prompt answers with a list of files, here one per addition.
            prompts.openAnswers << QStringList{m};
            click("AddEllipsis");
        }
        return project;
    }

    QTemporaryDir dir;
    QString base;
};
} // namespace

TEST_F(ProjectTest, BeforeAnyProjectTheBoxesShowTheirNamesAndTheButtonsWait)
{
    EXPECT_EQ(root()->text(0), "Project");
    EXPECT_EQ(sheet()->TitleBox()->text(), "(Title)");
    EXPECT_EQ(sheet()->PathBox()->text(), "(File Path)");
    EXPECT_EQ(sheet()->DescriptionBox()->text(), "(Description)");
    EXPECT_TRUE(sheet()->Button("OpenProj")->isEnabled());
    EXPECT_TRUE(sheet()->Button("NewProj")->isEnabled());
    // These need an open project.
    for (const char *key : {"Props", "Add", "AddEllipsis", "Remove"})
        EXPECT_FALSE(sheet()->Button(key)->isEnabled()) << key;
    EXPECT_EQ(sheet()->Button("OpenProj")->toolTip(), "Open project file");
    EXPECT_EQ(sheet()->Button("Remove")->toolTip(), "Remove the selected item");
    // Clicking the path box's own text opens nothing.
    QTest::mouseClick(sheet()->PathBox(), Qt::LeftButton);
    EXPECT_EQ(documents().size(), 1);
}

TEST_F(ProjectTest, CreateAddEditSaveAndReopen)
{
    const QString a = TestEnv::writeFile(base + "docs/a.txt", "a\n");
    const QString b = TestEnv::writeFile(base + "b,c.txt", "b\n");
    // The second addition is edited in the dialog: new title, empty description.
    int dialogs = 0;
    // Only the second dialog is accepted, so the first member keeps its default title and
    // description.
    frmProjectProps::ExecHook = [&](frmProjectProps &d) {
        ++dialogs;
        if (dialogs == 2) {
            EXPECT_EQ(d.txtPath->text(), b);
            EXPECT_EQ(d.txtTitle->text(), "b,c.txt");
            d.txtTitle->setText("Projekt");
            d.txtDescription->setPlainText(QString());
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    const QString project = makeProject({a, b});
    EXPECT_EQ(dialogs, 2); // each addition opens the properties
    EXPECT_EQ(sheet()->ProjectName(), project);
    EXPECT_EQ(memberTitles(), (QStringList{"a.txt", "Projekt"}));
    EXPECT_TRUE(sheet()->Button("Remove")->isEnabled());
    const QString text = QString::fromUtf8(TestEnv::readFile(project));
    // The default description and the one emptied in the dialog.
    EXPECT_EQ(text.count("description=\"(No description)\""), 2) << text.toStdString();
    // The member below the project's folder is stored relative to it.
    EXPECT_TRUE(text.contains("path=\"docs/a.txt\"")) << text.toStdString();

    // Another project, then this one again from its file.
    prompts.saveAnswers << base + "other.svp";
    click("NewProj");
    // A new project empties the tree.
    EXPECT_TRUE(memberTitles().isEmpty());
    prompts.openAnswers << QStringList{project};
    click("OpenProj");
    EXPECT_EQ(memberTitles(), (QStringList{"a.txt", "Projekt"}));
    EXPECT_TRUE(root()->isExpanded());
    // The member's key is "File" with its 0-based position.
    EXPECT_EQ(root()->child(1)->data(0, Qt::UserRole + 3).toString(), "File1");

    sheet()->SelectNode(root()->child(1));
    EXPECT_EQ(sheet()->TitleBox()->text(), "Projekt");
    EXPECT_EQ(sheet()->PathBox()->text(), b);
    EXPECT_EQ(sheet()->PathBox()->toolTip(), b);
    EXPECT_EQ(sheet()->DescriptionBox()->text(), "(No description)");
    // Selecting the project node empties the title box.
    sheet()->SelectNode(root());
    EXPECT_EQ(sheet()->TitleBox()->text(), "");

    // The path is a link: a click opens the member.
    sheet()->SelectNode(root()->child(0));
    // A click on the path box opens the selected member.
    QTest::mouseClick(sheet()->PathBox(), Qt::LeftButton);
    settle();
    EXPECT_EQ(w->ActiveDocument()->CurFilename(), a);
}

TEST_F(ProjectTest, NewProjectNamedWithoutExtensionGetsTheProjectExtension)
{
    // Typed without an extension: ".svp" is added, and only that file is made.
    prompts.saveAnswers << base + "myproj";
    click("NewProj");
    EXPECT_EQ(prompts.saveTitles.last(), ResString(850));
    EXPECT_EQ(sheet()->ProjectName(), base + "myproj.svp");
    EXPECT_TRUE(QFileInfo(base + "myproj.svp").isFile());
    EXPECT_FALSE(QFileInfo::exists(base + "myproj"));

    // A name with its own extension stays as typed.
    prompts.saveAnswers << base + "other.project";
    click("NewProj");
    EXPECT_EQ(sheet()->ProjectName(), base + "other.project");

    // The name with the added extension exists: asked first, and No keeps that project whole.
    const QString taken = makeProject({base + "1.txt"});
    const QByteArray before = TestEnv::readFile(taken);
    // chopped(4) removes ".svp", so the typed name gets the extension added back and meets the
    // existing work.svp.
    const QString typed = taken.chopped(4);
    // A different project is opened first so that keeping or replacing work.svp can be told apart.
    prompts.saveAnswers << base + "myproj.svp";
    click("NewProj");
    // No is queued before the click, for the question it raises.
    prompts.messageAnswers << MsgResult::No;
    prompts.saveAnswers << typed;
    const int asked = prompts.messages.size();
    click("NewProj");
    ASSERT_EQ(prompts.messages.size(), asked + 1);
    EXPECT_TRUE(prompts.messages.last().text.contains("work.svp"));
    // No leaves both work.svp and the open project as they were.
    EXPECT_EQ(TestEnv::readFile(taken), before);
    EXPECT_EQ(sheet()->ProjectName(), base + "myproj.svp");
    // Yes replaces work.svp with a new, empty project.
    prompts.messageAnswers << MsgResult::Yes;
    prompts.saveAnswers << typed;
    click("NewProj");
    EXPECT_EQ(sheet()->ProjectName(), taken);
    EXPECT_TRUE(memberTitles().isEmpty());
}

TEST_F(ProjectTest, RemoveRenumbersAndKeepsTheLastMember)
{
    const QString project = makeProject({base + "1.txt", base + "2.txt", base + "3.txt"});
    sheet()->SelectNode(root()->child(0));
    click("Remove");
    EXPECT_EQ(memberTitles(), (QStringList{"2.txt", "3.txt"}));
    // Positions are renumbered after a removal.
    EXPECT_EQ(root()->child(0)->data(0, Qt::UserRole + 3).toString(), "File0");
    sheet()->SelectNode(root()->child(1));
    // Removes 3.txt, leaving 2.txt alone.
    click("Remove");
    // Removing the last member is refused with a message, and the file stays the same.
    const QByteArray before = TestEnv::readFile(project);
    sheet()->SelectNode(root()->child(0));
    click("Remove");
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last().text, "A project must have at least one member.");
    EXPECT_EQ(prompts.messages.last().title, "Last File");
    EXPECT_EQ(memberTitles(), QStringList{"2.txt"});
    EXPECT_EQ(TestEnv::readFile(project), before);
}

// Every dialog cancelled: the open project and its file stay exactly as they were.
TEST_F(ProjectTest, CancellingAnyDialogChangesNothing)
{
    const QString project = makeProject({base + "1.txt"});
    const QByteArray before = TestEnv::readFile(project);
    // An empty answer cancels the save prompt, an empty list the open prompt.
    prompts.saveAnswers << QString();
    click("NewProj");
    prompts.openAnswers << QStringList();
    click("OpenProj");
    prompts.openAnswers << QStringList();
    click("AddEllipsis");
    // "Add" with a never-saved document asks for a file as "..." does.
    const int asked = prompts.openAsked;
    prompts.openAnswers << QStringList();
    click("Add");
    EXPECT_EQ(prompts.openAsked, asked + 1);
    sheet()->SelectNode(root()->child(0));
    click("Props"); // the dialog is cancelled
    EXPECT_EQ(sheet()->ProjectName(), project);
    EXPECT_EQ(memberTitles(), QStringList{"1.txt"});
    EXPECT_EQ(TestEnv::readFile(project), before);
}

TEST_F(ProjectTest, AddTakesTheActiveDocumentsFile)
{
    const QString file = TestEnv::writeFile(base + "open.txt", "o\n");
    // The opened file becomes the active document.
    w->docs().OpenNewFile(file);
    settle();
    // No members, so AddEllipsis is never clicked.
    makeProject({});
    const int asked = prompts.openAsked;
    click("Add");
    // Add took the active document's file without asking.
    EXPECT_EQ(prompts.openAsked, asked);
    EXPECT_EQ(memberTitles(), QStringList{"open.txt"});
}

// A file that is no project: a clear message naming it, the open project stays, no file changes.
TEST_F(ProjectTest, AMalformedProjectFileIsNamedAndChangesNothing)
{
    const QString project = makeProject({base + "1.txt"});
    // A cut-off project file.
    const QString broken = TestEnv::writeFile(base + "broken.svp", "<project><files><file path=");
    prompts.openAnswers << QStringList{broken};
    const int before = int(prompts.messages.size());
    click("OpenProj");
    ASSERT_EQ(prompts.messages.size(), before + 1);
    EXPECT_TRUE(prompts.messages.last().text.contains(broken));
    // The message names the file and gives the not-a-project text.
    EXPECT_TRUE(prompts.messages.last().text.contains(ResString(914)));
    EXPECT_EQ(sheet()->ProjectName(), project);
    EXPECT_EQ(memberTitles(), QStringList{"1.txt"});
    // Opening does not write to the broken file.
    EXPECT_EQ(TestEnv::readFile(broken), "<project><files><file path=");

    // The open project's file spoilt by another program: an addition is refused, not written.
    TestEnv::writeFile(project, "not xml");
    prompts.openAnswers << QStringList{base + "2.txt"};
    click("AddEllipsis");
    // The refusal names the spoilt project file.
    EXPECT_TRUE(prompts.messages.last().text.contains(project));
    EXPECT_EQ(TestEnv::readFile(project), "not xml");
}

// Members whose files are gone are shown greyed and said to be missing when clicked; no empty
// document opens for them.
TEST_F(ProjectTest, MissingMembersAreShownAndSaidToBeMissing)
{
    const QString here = TestEnv::writeFile(base + "here.txt", "h\n");
    const QString gone = base + "gone.txt";
    // gone.txt is never written, so that member is missing.
    makeProject({here, gone});
    // Members are checked in the background; the test waits until that is done.
    ASSERT_TRUE(waitFor([&] { return sheet()->MembersChecked(); }));
    EXPECT_FALSE(ProjectSheet::IsMissing(root()->child(0)));
    EXPECT_TRUE(ProjectSheet::IsMissing(root()->child(1)));
    EXPECT_TRUE(root()->child(1)->toolTip(0).contains(gone));

    sheet()->SelectNode(root()->child(1));
    const int before = int(prompts.messages.size());
    QTest::mouseClick(sheet()->PathBox(), Qt::LeftButton);
    settle();
    ASSERT_EQ(prompts.messages.size(), before + 1);
    // The message names the missing file's path.
    EXPECT_EQ(prompts.messages.last().text, ResStringFormat(918, gone));
    // Only the start's document is open: no empty document was made for the missing file.
    EXPECT_EQ(documents().size(), 1);
}
