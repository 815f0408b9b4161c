// Find and Replace in Files in the running program: the dialog, the results panel with F4,
// Shift+F4 and Enter as real keys, open documents' unsaved text, replacing in buffers and files,
// and the macro command.
#include "Documents.h"
#include "EditControl.h"
#include "FindInFilesCommands.h"
#include "FindResultsPanel.h"
#include "ResStrings.h"
#include "ResultsModel.h"
#include "RunningProgram.h"
#include "ScriptTools.h"
#include "Services.h"
#include "WaitUntil.h"
#include "frmFindInFiles.h"
#include "frmReplacePreview.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {
// Writes two files under a temporary root with three "needle" matches between them, starts the
// program, and finds its Find in Files commands and their results panel.
class FindInFilesWindow : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        one = TestEnv::writeFile(root + "/one.txt", "needle one\nnothing\nneedle two\n");
        two = TestEnv::writeFile(root + "/sub/two.txt", "x needle three\n");
        start();
        cmds = w->findChild<FindInFilesCommands *>();
        ASSERT_NE(cmds, nullptr);
        panel = cmds->Panel();
        w->activateWindow();
        // Key clicks go to the focused widget, so the window has to be active before any test
        // sends keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    qint64 run(const QString &pattern, const QString &options = QString())
    {
        // No file patterns are given, and the returned count is compared with the number of
        // matches.
        return Services::search->RunFindInFiles(root, pattern, QString(), options);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Keys go to whichever widget holds focus, or to the window when none does, and settle()
        // follows each key so its effects have happened before the next check.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key(k), m);
        settle();
    }
    // The active document's file, selected line (from 0) and selected text.
    std::tuple<QString, int, QString> where() const
    {
        frmProgramming *d = w->ActiveDocument();
        // With no active document the result is an empty tuple, which matches no expected entry.
        if (!d)
            return {};
        return {QFileInfo(d->CurFilename()).fileName(), d->txtText->GetSel(true).StartLineNo, d->txtText->SelText()};
    }
    // The results in the order they arrived (rg searches files in parallel).
    QStringList order() const
    {
        // Tests find a file's row by name through this list, because its position changes from run
        // to run.
        QStringList files;
        for (const FileHit &f : panel->Model().Files())
            files << QFileInfo(f.path).fileName();
        return files;
    }

    QTemporaryDir tmp;
    QString root, one, two;
    FindInFilesCommands *cmds = nullptr;
    FindResultsPanel *panel = nullptr;
};
} // namespace

TEST_F(FindInFilesWindow, F4AndShiftF4StepThroughTheResultsAcrossFiles)
{
    ASSERT_EQ(run("needle"), 3);
    EXPECT_TRUE(panel->isVisible());
    // The summary begins with text 15 filled with 3 matches and 2 files.
    EXPECT_TRUE(panel->SummaryText().startsWith(ResStringFormatOrBuiltIn(15, "3", "2"))) << panel->SummaryText().toStdString();
    // Every result once, in the list's order, then around to the first again.
    QList<std::tuple<QString, int>> expected;
    // The expected order is read from the model, because the order of files is not fixed; model
    // lines count from 1, and where() counts from 0.
    for (const FileHit &f : panel->Model().Files())
        for (const LineHit &l : f.lines)
            expected.append({QFileInfo(f.path).fileName(), l.line - 1});
    ASSERT_EQ(expected.size(), 3);
    w->ActiveDocument()->txtText->setFocus();
    // Four presses over three results: the fourth press (i % 3 == 0) wraps around to the first
    // result again.
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_F4);
        const auto [file, line, text] = where();
        EXPECT_EQ(std::make_tuple(file, line), expected[i % 3]) << i;
        EXPECT_EQ(text, "needle") << i;
    }
    // Shift+F4 after the wrap to the first result steps back to the last one.
    key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(std::make_tuple(std::get<0>(where()), std::get<1>(where())), expected[2]);
}

TEST_F(FindInFilesWindow, EnterInTheResultsOpensTheFileAtTheMatch)
{
    ASSERT_EQ(run("needle"), 3);
    const int row = int(order().indexOf("two.txt"));
    ASSERT_GE(row, 0);
    QTreeView *view = panel->View();
    view->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == view; }, 10000));
    // LineIndex(row, 0) is the first matched line under the two.txt row.
    view->setCurrentIndex(panel->Model().LineIndex(row, 0));
    key(Qt::Key_Return);
    EXPECT_EQ(where(), std::make_tuple(QString("two.txt"), 0, QString("needle")));
    // "x needle three" puts the match after two characters, at column 2.
    EXPECT_EQ(w->ActiveDocument()->txtText->GetSel(true).StartColNo, 2);
}

TEST_F(FindInFilesWindow, OpenDocumentsAreSearchedAndReplacedInTheirBuffer)
{
    frmProgramming *doc = w->docs().OpenNewFile(one);
    ASSERT_NE(doc, nullptr);
    // The buffer differs from the disk: it has a needle on each of its four lines.
    doc->txtText->SetText("unsaved needle\nneedle\nneedle\nneedle\n");
    // Emptying the undo history and clearing the changed flag means the Undo and Changed() checks
    // below can only reflect the replace.
    doc->txtText->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    doc->SetChanged(false);
    // Five matches are four from the buffer plus the one in two.txt; one.txt's text on disk is not
    // searched while it is open.
    ASSERT_EQ(run("needle"), 5);

    // Replace: the preview is accepted as it is; the report comes through the prompts.
    QTimer accept;
    // The preview is modal, so the click has to come from a timer that is started before Replace
    // is called. It polls every 10 ms and stops once it has clicked.
    accept.setInterval(10);
    QObject::connect(&accept, &QTimer::timeout, [&accept] {
        QWidget *m = QApplication::activeModalWidget();
        if (auto *ok = m ? m->findChild<QPushButton *>("cmdReplace") : nullptr) {
            accept.stop();
            ok->click();
        }
    });
    accept.start();
    FindInFilesOptions o = panel->LastOptions();
    cmds->Replace(o, "pin");
    ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.isEmpty(); }, 60000));
    // Report 42 gives five replacements in two files.
    EXPECT_TRUE(prompts.messages.last().text.startsWith(ResStringFormatOrBuiltIn(42, "5", "2")))
        << prompts.messages.last().text.toStdString();
    EXPECT_EQ(doc->txtText->Text(), "unsaved pin\npin\npin\npin\n");
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(TestEnv::readFile(one), "needle one\nnothing\nneedle two\n"); // the disk is the document's to save
    EXPECT_EQ(TestEnv::readFile(two), "x pin three\n");
    // A single Undo brings back all four lines, so the buffer's replacements form one undo step.
    doc->txtText->Undo();
    EXPECT_EQ(doc->txtText->Text(), "unsaved needle\nneedle\nneedle\nneedle\n");
}

TEST_F(FindInFilesWindow, TheDialogStartsInTheDocumentsFolderAndRemembersIt)
{
    // Opening a file from root/sub makes that folder the dialog's starting folder.
    w->docs().OpenNewFile(two);
    key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto *dialog = w->findChild<frmFindInFiles *>();
    ASSERT_NE(dialog, nullptr);
    auto *folder = dialog->findChild<QComboBox *>("cboFolder");
    EXPECT_EQ(folder->currentText(), root + "/sub");
    folder->setEditText(root);
    dialog->findChild<QComboBox *>("cboFindInFiles")->setEditText("needle");
    // "!two*" leaves out two.txt, even though the folder now includes sub.
    dialog->findChild<QComboBox *>("cboFilePatterns")->setEditText("*.txt;!two*");
    dialog->findChild<QPushButton *>("cmdFindAll")->click();
    // The search runs asynchronously, so the test waits for the engine to stop before reading the
    // results.
    ASSERT_TRUE(WaitUntil([&] { return !panel->Engine().Running(); }, 60000));
    EXPECT_EQ(order(), QStringList{"one.txt"});
    settle();
    EXPECT_TRUE(History("Folder").startsWith(root));
    EXPECT_TRUE(History("Patterns").startsWith("*.txt;!two*"));
}

TEST_F(FindInFilesWindow, AMacroSearchesAndGetsTheCount)
{
    // The first call gives no letters and ignores case, so it finds 3. The second call passes "C",
    // and the lowercase "needle" in the files then gives 0. The text "3/0" shows that both the
    // qualified and the bare calls returned counts.
    TestEnv::writeFile(TestEnv::appDir() + "Scripts/fif test.svm",
                       QString("Sub Main\r\n  n = Scrivolant.FindInFiles(\"%1\", \"NEEDLE\", \"*.txt\", \"\")\r\n"
                               "  m = FindInFiles(\"%1\", \"NEEDLE\", \"*.txt\", \"C\")\r\n"
                               "  SetText CStr(n) & \"/\" & CStr(m)\r\nEnd Sub\r\n")
                           .arg(root)
                           .toUtf8());
    w->scriptTools().RunMacro("fif test");
    ASSERT_TRUE(WaitUntil([&] { return w->ActiveDocument() && w->ActiveDocument()->txtText->Text() == "3/0"; }, 60000))
        << w->ActiveDocument()->txtText->Text().toStdString();
}

TEST_F(FindInFilesWindow, EscapeInTheMainWindowStopsASearchAtOnce)
{
    // A stand-in for rg that never ends.
    const QString fake = TestEnv::writeFile(root + "/fake-rg", "#!/bin/sh\nexec sleep 300\n");
    // The script only sleeps, so the search would run for five minutes unless it is stopped.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString saved = SearchEngine::Program();
    // SearchEngine::Program() returns an assignable reference, so the path swap affects every
    // later start until it is restored.
    SearchEngine::Program() = fake;
    FindInFilesOptions o;
    o.folder = root;
    o.pattern = "needle";
    cmds->Find(o);
    settle();
    EXPECT_TRUE(panel->Engine().Running());
    w->ActiveDocument()->txtText->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == w->ActiveDocument()->txtText; }, 10000));
    // Escape is sent while the editor, not the panel, holds focus.
    key(Qt::Key_Escape);
    SearchEngine::Program() = saved;
    EXPECT_FALSE(panel->Engine().Running());
    // The summary ends with text 17, and the stop button is disabled again.
    EXPECT_TRUE(panel->SummaryText().endsWith(ResStringOrBuiltIn(17))) << panel->SummaryText().toStdString();
    EXPECT_FALSE(panel->findChild<QPushButton *>("cmdStopSearch")->isEnabled());
}

TEST_F(FindInFilesWindow, ThePreviewOffersEveryMatchOfALineOnItsOwn)
{
    ASSERT_EQ(run("needle"), 3);
    TestEnv::writeFile(root + "/three.txt", "needle, needle and needle\n");
    // three.txt adds three matches on one line, bringing the total to 6.
    ASSERT_EQ(run("needle"), 6);
    const FindInFilesOptions o = panel->LastOptions();
    frmReplacePreview preview(w.get(), panel->Model().Files(), o, "pin");
    auto *tree = preview.findChild<QTreeWidget *>("tvwReplacePreview");
    ASSERT_NE(tree, nullptr);
    const int three = int(order().indexOf("three.txt"));
    ASSERT_GE(three, 0);
    // The preview lists files in the model's order, so the row is found through order().
    QTreeWidgetItem *line = tree->topLevelItem(three)->child(0);
    ASSERT_EQ(line->childCount(), 3);
    // The line item shows every replacement at once, while each child shows only its own
    // replacement.
    EXPECT_EQ(line->text(0), "1: pin, pin and pin");
    EXPECT_EQ(line->child(1)->text(0), "needle, pin and needle");
    line->child(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(line->checkState(0), Qt::PartiallyChecked);
    const int one = int(order().indexOf("one.txt"));
    tree->topLevelItem(one)->setCheckState(0, Qt::Unchecked);
    const QList<FileHit> chosen = preview.Chosen();
    // The fully unchecked one.txt is left out, and a partly checked line still counts.
    ASSERT_EQ(chosen.size(), 2); // one.txt left out, two.txt and three.txt
    for (const FileHit &f : chosen)
        if (f.path.endsWith("three.txt")) {
            ASSERT_EQ(f.lines.size(), 1);
            ASSERT_EQ(f.lines[0].spans.size(), 2);
            EXPECT_EQ(f.lines[0].spans[0].start, 0);
            // In "needle, needle and needle" the matches start at 0, 8 and 19; unchecking the one
            // at 8 leaves 0 and 19.
            EXPECT_EQ(f.lines[0].spans[1].start, 19);
        }
}
