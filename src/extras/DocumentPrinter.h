#pragma once
#include "PrintSettings.h"

#include <Qsci/qsciprinter.h>

class QsciScintilla;

// The printer of documents: QScintilla's printer, which lays out the text with the document's
// own styles (syntax colours when the printer prints in colour), here with the print font of
// the settings, the margins of the settings, lines wrapped at the page width and the page
// number in the footer.
class DocumentPrinter : public QsciPrinter
{
public:
    DocumentPrinter();

    // Takes the settings: margins, resolution, orientation, font and colour for the next print.
    // False, with the reason, when the margins leave no room on the page.
    bool Apply(const PrintSettings &settings, QString *error);
    const PrintSettings &Settings() const { return m_settings; }

    // Prints the editor's whole text, or its selection. Copies on a real printer are separate
    // jobs; in a PDF they follow one another in the file. An empty text (or selection) prints
    // nothing and is no failure. False, with the reason, when the printer could not be used.
    bool Print(QsciScintilla *editor, bool selectionOnly, QString *error);

    // The print dialog chose the selection (QScintilla's printRange hides QPrinter's).
    bool SelectionChosen() const { return QPrinter::printRange() == QPrinter::Selection; }

    // The footer text of a page; "%s" stands for the number.
    QString footerFormat = QStringLiteral("%s");

    void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;

private:
    bool printOnce(class QsciScintillaBase *view, QString *error);
    PrintSettings m_settings;
};
