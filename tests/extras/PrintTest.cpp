// Printing to PDF, read back with pdftotext: what is printed, where, how it wraps and pages.
#include "ExtrasProgram.h"
#include "LoadSettings.h"
#include "Settings.h"

#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>

namespace {
QString numberedLines(int n)
{
    QString text;
    for (int i = 1; i <= n; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}
}

class PrintTest : public ExtrasProgram
{
protected:
    // Every print in a test writes to this one path, so each check reads the latest output.
    QString pdf() const { return tmp.filePath(QStringLiteral("out.pdf")); }
    // The first word's box in points: left edge, top edge.
    QPointF firstWordAt()
    {
        // With -bbox pdftotext writes HTML with a word element per word carrying its box in
        // points; the first match gives the first listed word's left and top edges.
        const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf(), QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)")re"));
        const auto m = word.match(html);
        EXPECT_TRUE(m.hasMatch()) << html.toStdString();
        return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
};

TEST_F(PrintTest, WholeDocumentOrSelection)
{
    SKIP_WITHOUT_POPPLER();
    // Non-ASCII letters and HTML-special characters check that the printed text arrives unchanged.
    frmProgramming *d = document(QStringLiteral("First line\nSecond Grüße & <tags>\nThird line\n"));
    printTo(pdf());
    action("mnuFilePrint")->trigger();
    EXPECT_EQ(dialogShown, 1);
    // Without a selection the print dialog is not offered a selection range.
    EXPECT_FALSE(offeredSelection);
    QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("First line\nSecond Grüße & <tags>\nThird line"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << text.toStdString();

    // Only the selection: from inside the first line to inside the second.
    d->txtText->SetSelStart(6);
    // "First line\n" is 11 characters, so 14 from position 6 is "line\n" plus "Second Gr", ending
    // inside the second line.
    d->txtText->SetSelLength(14);
    printTo(pdf(), true);
    action("mnuFilePrint")->trigger();
    EXPECT_TRUE(offeredSelection);
    text = pdfText(pdf());
    EXPECT_TRUE(text.startsWith(QStringLiteral("line\nSecond Gr"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("First"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Third"))) << text.toStdString();
    // "üße" absent shows the print stops at the selection's end, not at the end of its line.
    EXPECT_FALSE(text.contains(QStringLiteral("üße"))) << text.toStdString();
}

TEST_F(PrintTest, LongLinesWrapAtThePageWidthAndPagesAreNumbered)
{
    SKIP_WITHOUT_POPPLER();
    QString words;
    // 120 words "word001 " to "word120 ", eight characters each: one 960-character line.
    for (int i = 1; i <= 120; ++i)
        words += QStringLiteral("word%1 ").arg(i, 3, 10, QLatin1Char('0'));
    document(words + QLatin1Char('\n') + numberedLines(300));
    printTo(pdf());
    extras()->Print();
    const QString text = pdfText(pdf());
    // Every word printed, in order, over several lines.
    const QString flat = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    EXPECT_TRUE(flat.startsWith(words.simplified())) << text.left(2000).toStdString();
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    // A first line break before a third of the 960 characters shows the long line was wrapped.
    EXPECT_LT(firstLineEnd, words.size() / 3) << "the long line was not wrapped";
    // Pages, each with its number in the footer, and no line lost between them.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].trimmed().endsWith(QStringLiteral("Page %1").arg(i + 1))) << pages[i].right(100).toStdString();
    for (int i = 1; i <= 300; ++i)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bline %1\\n").arg(i))), 1) << i;
}

TEST_F(PrintTest, NoDocumentOrEmptyTextPrintsNothing)
{
    document(QString());
    printTo(pdf());
    extras()->Print();
    EXPECT_FALSE(QFile::exists(pdf()));

    // Marked unchanged so CloseAll can close every document, which the next assertion needs.
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    w->CloseAll();
    settle();
    ASSERT_TRUE(documents().isEmpty());
    EXPECT_FALSE(action("mnuFilePrint")->isEnabled());
    // With no document, Print, PrintPreview and PageSetup each return without showing a dialog.
    dialogShown = 0;
    extras()->Print();
    extras()->PrintPreview();
    extras()->PageSetup();
    EXPECT_EQ(dialogShown, 0);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintTest, MarginsFromTheSettingsInTheirUnit)
{
    SKIP_WITHOUT_POPPLER();
    document(QStringLiteral("Margin\n"));
    // 72 points to the inch over 25.4 mm to the inch.
    const double pointsPerMm = 72 / 25.4;
    // Twips are 1440 to the inch: 1440 is 25.4 mm and 2880 is 50.8 mm.
    const struct { const char *scale, *left, *top; double leftMm, topMm; } cases[] = {
        {"1", "2", "2", 20, 20},       // the defaults: 2 cm
        {"2", "35", "50", 35, 50},     // millimetres
        {"4", "1440", "2880", 25.4, 50.8}, // twips
    };
    for (const auto &c : cases) {
        SaveSettings(AppName::T, QStringLiteral("Druckeinstellungen"),
                     {{QStringLiteral("PrScale1"), QLatin1String(c.scale)}, {QStringLiteral("PrStops1"), QLatin1String(c.left)},
                      {QStringLiteral("PrStops2"), QLatin1String(c.top)}});
        printTo(pdf());
        extras()->Print();
        const QPointF at = firstWordAt();
        // The 1.5-point tolerance allows for the word's box starting a little off the margin.
        EXPECT_NEAR(at.x(), c.leftMm * pointsPerMm, 1.5) << c.scale;
        // The top of the line box is at the margin; the word's box starts a little below it.
        EXPECT_GE(at.y(), c.topMm * pointsPerMm - 0.5) << c.scale;
        EXPECT_LT(at.y(), c.topMm * pointsPerMm + 6) << c.scale;
    }
    // Margins wider than the page: said, nothing printed.
    QFile::remove(pdf());
    // 15 cm for both left and right margins: 30 cm of margin together.
    SaveSettings(AppName::T, QStringLiteral("Druckeinstellungen"),
                 {{QStringLiteral("PrScale1"), QStringLiteral("1")}, {QStringLiteral("PrStops1"), QStringLiteral("15")},
                  {QStringLiteral("PrStops3"), QStringLiteral("15")}});
    extras()->Print();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResString(945));
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintTest, FontColourAndCopies)
{
    SKIP_WITHOUT_POPPLER();
    // Red (0x00BBGGRR) in colour, grey without colour.
    SaveSettings(AppName::T, QStringLiteral("PSchrift"),
                 {{QStringLiteral("PFont"), QStringLiteral("DejaVu Serif")}, {QStringLiteral("PSize"), QStringLiteral("30")},
                  {QStringLiteral("PBold"), QStringLiteral("True")}, {QStringLiteral("PColor"), QStringLiteral("255")}});
    document(QStringLiteral("Colour\n"));
    auto redPixels = [this] {
        // The page is rendered at 40 dpi to one PNG, and pixels clearly red (red above 150, green
        // and blue below 90) are counted.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf(), tmp.filePath(QStringLiteral("page"))});
        const QImage page(tmp.filePath(QStringLiteral("page.png")));
        EXPECT_FALSE(page.isNull());
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    // The third argument is the number of copies, the fourth chooses colour printing.
    printTo(pdf(), false, 1, true);
    extras()->Print();
    EXPECT_GT(redPixels(), 20);
    // pdffonts lists the PDF's fonts, so the stored family and bold weight show in the font name.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf()});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSerif-Bold"))) << fonts.toStdString();
    printTo(pdf(), false, 1, false);
    extras()->Print();
    EXPECT_EQ(redPixels(), 0);

    // Three copies in a PDF follow one another.
    printTo(pdf(), false, 3);
    extras()->Print();
    EXPECT_EQ(pdfText(pdf()).count(QStringLiteral("Colour")), 3);
}

TEST_F(PrintTest, PreviewShowsThePagesAndPageSetupStoresOrientationAndMargins)
{
    document(numberedLines(200));
    int pages = 0;
    // ShowPreview takes the dialog's place: it is shown and settled, updatePreview lays out the
    // pages, and the count is read before closing.
    extras()->ShowPreview = [&](QPrintPreviewDialog *dialog) {
        dialog->show();
        settle();
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        view->updatePreview();
        pages = view->pageCount();
        dialog->close();
    };
    extras()->PrintPreview();
    EXPECT_GE(pages, 3);

    // ChoosePage stands in for the page setup dialog; returning true accepts the landscape
    // orientation and margins set here.
    extras()->ChoosePage = [](QPrinter *p) {
        p->setPageOrientation(QPageLayout::Landscape);
        p->setPageMargins(QMarginsF(10, 25, 30, 15), QPageLayout::Millimeter);
        return true;
    };
    action("mnuFilePageSetup")->trigger();
    // Orientation 2 is landscape, kept both in Vars and in the stored settings.
    EXPECT_EQ(Vars::PrOrientation, 2);
    EXPECT_EQ(GetSetting(AppName::T, QStringLiteral("Druckeinstellungen"), QStringLiteral("PrOrientation")), "2");
    // 2.5 cm is no whole number of centimetres: the margins go to millimetres.
    EXPECT_EQ(GetSetting(AppName::T, QStringLiteral("Druckeinstellungen"), QStringLiteral("PrScale1")), "2");
    EXPECT_EQ(GetSetting(AppName::T, QStringLiteral("Druckeinstellungen"), QStringLiteral("PrStops2")), "25");
    EXPECT_EQ(Vars::PrStops3, 30);
    // Landscape pages hold fewer lines: more pages.
    int landscapePages = 0;
    extras()->ShowPreview = [&](QPrintPreviewDialog *dialog) {
        dialog->show();
        settle();
        landscapePages = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
        dialog->close();
    };
    extras()->PrintPreview();
    EXPECT_GT(landscapePages, pages);
}

TEST_F(PrintTest, AnUnusablePrinterIsSaid)
{
    document(QStringLiteral("text\n"));
    // The folder does not exist, so the PDF cannot be written and the message names the path.
    const QString unwritable = tmp.filePath(QStringLiteral("no such folder/out.pdf"));
    printTo(unwritable);
    extras()->Print();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResStringFormat(942, unwritable));
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(PrintTest, AVeryLongLineWrapsOnlyAtThePageWidth)
{
    SKIP_WITHOUT_POPPLER();
    // The screen shows lines this long in pieces; on paper only the page width breaks them.
    QString digits;
    // Longer than EditControl::kLongLine by 1000 characters, so the editor shows the line in
    // pieces.
    while (digits.size() < EditControl::kLongLine + 1000)
        digits += QStringLiteral("0123456789");
    frmProgramming *d = document(digits);
    ASSERT_TRUE(d->txtText->HasDisplayBreaks());
    d->txtText->SetSelStart(0);
    d->txtText->SetSelLength(3000);
    printTo(pdf(), true);
    extras()->Print();
    QStringList lines = pdfText(pdf()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Footers and form-feed lines are dropped so only the printed digits remain.
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("Page ")) || l == QStringLiteral("\f"); });
    ASSERT_GT(lines.size(), 5);
    // Joined lines equal the first 3000 digits: nothing is lost or added where lines break.
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char('\f')), digits.left(3000));
    // Every line but the last has the first line's length, so breaks fall only at the page width,
    // never at the editor's display breaks.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), lines[0].size()) << "line " << i << ": " << lines[i].toStdString();
}
