/*
 * Tests the new-document dialog in a running program. The general tab makes an empty document in
 * the chosen language. The templates tab makes an untitled document from every shipped template
 * file, with the caret where its marker was. An empty category keeps OK disabled, and saving as a
 * template starts in the templates folder. newest() picks up the document each step has just made.
 */
#include "Configuration.h"
#include "Documents.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "Templates.h"
#include "frmNewDoc.h"
#include "frmTooltip.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {
class NewDocument : public RunningProgram
{
protected:
    // The last entry of documents() is taken as the one made most recently; null when there are
    // none.
    frmProgramming *newest() const { return documents().isEmpty() ? nullptr : documents().last(); }
};

QListWidgetItem *itemNamed(QListWidget *list, const QString &text)
{
    // Returns the first exact match, or null so that ASSERT_TRUE can report a missing entry.
    const auto hits = list->findItems(text, Qt::MatchExactly);
    return hits.isEmpty() ? nullptr : hits.first();
}
} // namespace

TEST_F(NewDocument, GeneralTabMakesEmptyDocumentsOfTheChosenLanguage)
{
    start();
    {
        frmNewDoc d(*w, w.get());
        // The first entry is plain text, shown under resource string 635.
        EXPECT_EQ(d.lvDocuments->item(0)->text(), ResString(635));
        EXPECT_EQ(frmNewDoc::IconKeyOf(d.lvDocuments->item(0)), "TextFile");
        ASSERT_TRUE(itemNamed(d.lvDocuments, QStringLiteral("C++")));
        EXPECT_EQ(frmNewDoc::IconKeyOf(itemNamed(d.lvDocuments, QStringLiteral("C++"))), "CPPFile");
        // Languages without an icon of their own share the language-file key.
        EXPECT_EQ(frmNewDoc::IconKeyOf(itemNamed(d.lvDocuments, QStringLiteral("Perl"))), "langfile");
        EXPECT_TRUE(d.cmdOK->isEnabled());
        // The template pane stays hidden while the general tab is shown.
        EXPECT_TRUE(d.picTemplates->isHidden());
        d.lvDocuments->setCurrentItem(itemNamed(d.lvDocuments, QStringLiteral("Python")));
        d.cmdOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(newest());
    EXPECT_EQ(newest()->Language(), "Python");
    {
        frmNewDoc d(*w, w.get());
        // Row 0 is the plain-text entry; Ok() is called directly here instead of through the
        // button.
        d.lvDocuments->setCurrentRow(0);
        d.Ok();
    }
    EXPECT_EQ(newest()->Language(), "") << "plain text has no language";
    // Three in all: the document open after start plus the two made here.
    EXPECT_EQ(documents().size(), 3);
}

TEST_F(NewDocument, EveryShippedTemplateMakesAnUntitledDocumentWithTheCaretAtItsMarker)
{
    start();
    // At least five categories are expected; every file in each one is tried.
    const QList<TemplateCategory> categories = TemplateCategories();
    ASSERT_GE(categories.size(), 5);
    int made = 0;
    for (const TemplateCategory &c : categories) {
        for (const TemplateFile &f : TemplateFiles(c.path)) {
            // The bytes are read before anything else, so the save at the end can prove the
            // template file was not written.
            const QByteArray before = TestEnv::readFile(f.path);
            frmNewDoc d(*w, w.get());
            // Tab 1 is the templates tab.
            d.SelectTab(1);
            ASSERT_TRUE(d.ChooseCategory(c.name));
            EXPECT_TRUE(d.cmdOK->isEnabled());
            QListWidgetItem *item = itemNamed(d.lvTemplateFiles, f.caption);
            ASSERT_TRUE(item) << f.caption.toStdString();
            d.lvTemplateFiles->setCurrentItem(item);
            d.cmdOK->click();
            frmProgramming *doc = newest();
            ASSERT_TRUE(doc);
            ++made;
            EXPECT_EQ(doc->CurFilename(), "") << f.path.toStdString();
            // The caption begins with the untitled-document text, resource 260.
            EXPECT_TRUE(doc->Caption().startsWith(ResString(260))) << doc->Caption().toStdString();
            const QString text = doc->txtText->Text();
            EXPECT_FALSE(text.contains(QLatin1String(kCursorMarker))) << f.path.toStdString();
            const QString expected = QString::fromUtf8(before);
            const qsizetype marker = expected.indexOf(QLatin1String(kCursorMarker));
            // The document text is the template with the marker removed and nothing else changed.
            EXPECT_EQ(text, QString(expected).remove(QLatin1String(kCursorMarker)));
            // The caret stands where the marker was.
            const SelRange r = doc->txtText->GetSel(true);
            // The caret line is the number of newlines before the marker, and its column is the
            // length after the last one. For "ab\ncd" before the marker, split gives two pieces,
            // so the line is 1 and the column is 2.
            const QStringList lines = expected.left(marker).split(QLatin1Char('\n'));
            EXPECT_EQ(r.EndLineNo, lines.size() - 1) << f.path.toStdString();
            EXPECT_EQ(r.EndColNo, lines.last().size()) << f.path.toStdString();
            // Saving asks for a name; the template stays as it was.
            prompts.saveAnswers = {QString()};
            // The empty answer cancels the name prompt, so nothing is saved anywhere.
            doc->Save();
            EXPECT_EQ(TestEnv::readFile(f.path), before);
        }
    }
    // At least eleven templates must have been made across all categories.
    EXPECT_GE(made, 11);
}

TEST_F(NewDocument, EmptyCategoryShowsTheHintAndKeepsOkDisabled)
{
    // The empty category is made in the shared templates folder before the program starts.
    QDir().mkpath(TemplatesFolder() + QStringLiteral("Empty category"));
    start();
    frmNewDoc d(*w, w.get());
    EXPECT_EQ(d.lvTemplateDirs->currentItem(), nullptr);
    d.SelectTab(1);
    // With no category chosen, the hint label is shown.
    EXPECT_FALSE(d.picLabel->isHidden());
    EXPECT_FALSE(d.cmdOK->isEnabled()) << "no category chosen yet";
    ASSERT_TRUE(d.ChooseCategory(QStringLiteral("Empty category")));
    EXPECT_FALSE(d.picLabel->isHidden());
    // For an empty category the hint carries text 644.
    EXPECT_EQ(d.Label1->text(), ResStringFormat(644));
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // OK follows the tab: it is enabled on the general tab and disabled again on the templates tab
    // while no file can be chosen.
    d.SelectTab(0);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    d.SelectTab(1);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    // Ctrl+Tab turns the tabs.
    d.show();
    QApplication::setActiveWindow(&d);
    QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.TabStrip1->currentIndex(), 0);
    d.reject();
    // Removed again because the other tests read the same templates folder.
    QDir(TemplatesFolder() + QStringLiteral("Empty category")).removeRecursively();
}

TEST_F(NewDocument, SaveAsTemplateStartsInTheTemplatesFolderAndTipsAboutTheMarker)
{
    start();
    Configuration *config = w->findChild<Configuration *>();
    ASSERT_TRUE(config);
    frmProgramming *doc = documents().value(0);
    ASSERT_TRUE(doc);
    // Text without the cursor marker, which brings up the tip once it is saved.
    doc->txtText->SetText(QStringLiteral("no marker here"));
    const QString target = TemplatesFolder() + QStringLiteral("Web/Mine.txt");
    prompts.saveAnswers = {target};
    config->SaveAsTemplate();
    // Exactly one save prompt appeared, and its suggested path lies inside the templates folder.
    ASSERT_EQ(prompts.saveSuggested.size(), 1);
    EXPECT_TRUE(prompts.saveSuggested[0].startsWith(TemplatesFolder())) << prompts.saveSuggested[0].toStdString();
    EXPECT_EQ(TestEnv::readFile(target), "no marker here");
    ASSERT_TRUE(w->TipBox());
    EXPECT_TRUE(w->TipBox()->isVisible());

    // With the marker there is no tip.
    w->TipBox()->hide();
    doc->txtText->SetText(QStringLiteral("start {|} here"));
    prompts.saveAnswers = {TemplatesFolder() + QStringLiteral("Web/Mine2.txt")};
    config->SaveAsTemplate();
    EXPECT_FALSE(w->TipBox()->isVisible());
    // Both saved templates are removed so the Web category is left as the other tests expect it.
    QFile::remove(target);
    QFile::remove(TemplatesFolder() + QStringLiteral("Web/Mine2.txt"));

    // A document with a file name elsewhere starts in the Templates folder too, under its name.
    const QString own = TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("docs/elsewhere/Letter.txt"), "x {|}");
    // A document opened from a file outside the templates folder.
    frmProgramming *named = w->docs().OpenNewFile(own);
    ASSERT_TRUE(named);
    prompts.saveAnswers = {QString()};
    config->SaveAsTemplate();
    // The suggestion keeps only the file name and places it at the top of the templates folder.
    // Cancelling leaves the document's own file name unchanged.
    EXPECT_EQ(prompts.saveSuggested.last(), TemplatesFolder() + QStringLiteral("Letter.txt"));
    EXPECT_EQ(named->CurFilename(), own);
}
