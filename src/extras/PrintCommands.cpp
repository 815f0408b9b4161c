// Print, print preview and page set-up of the active document.
#include "OutputExtras.h"

#include "DocumentPrinter.h"
#include "EditControl.h"
#include "LoadSettings.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "Services.h"
#include "Settings.h"
#include "frmProgramming.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>

namespace {
frmProgramming *activeDocument()
{
    return Services::frame ? Services::frame->ActiveDocument() : nullptr;
}
}

bool OutputExtras::preparePrinter()
{
    // This runs before every print, preview and page set-up, so the stored settings are read fresh
    // each time.
    DocumentPrinter &printer = Printer();
    // The job's title, and the name the print dialog offers for a PDF file.
    if (frmProgramming *doc = activeDocument()) {
        QString name = doc->Caption();
        if (doc->Changed() && name.endsWith(QLatin1Char('*')))
            name.chop(1);
        // completeBaseName drops only the last extension, so "report.v2.txt" becomes "report.v2".
        // ".bashrc" has an empty base, so the whole name is used.
        const QString base = QFileInfo(name).completeBaseName();
        printer.setDocName(base.isEmpty() ? name : base);
    }
    printer.footerFormat = ResStringOr(941, QStringLiteral("Page %s"));
    QString error;
    // A false result stops the command before any dialog opens.
    if (printer.Apply(PrintSettings::Load(), &error))
        return true;
    Prompts::instance().message(parentWindow(), ResStringOr(945, QStringLiteral("The print margins leave no room for text on the page.")),
                                MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
    return false;
}

void OutputExtras::sayPrintFailed(const QString &why)
{
    Prompts::instance().message(parentWindow(), ResStringFormat(942, why), MsgStyle::Exclamation,
                                QStringLiteral("Scrivolant"));
}

void OutputExtras::Print()
{
    frmProgramming *doc = activeDocument();
    if (!doc || !preparePrinter())
        return;
    DocumentPrinter &printer = Printer();
    const bool hasSelection = doc->txtText->hasSelectedText();
    // A selection range chosen in an earlier print stays on the session printer. Without a
    // selection now, it is reset to all pages.
    if (printer.SelectionChosen() && !hasSelection)
        printer.setPrintRange(QPrinter::AllPages);
    if (!ChoosePrinter(&printer, hasSelection))
        return;
    QString error;
    // The range is read again after the dialog, which may have changed it.
    if (!printer.Print(doc->txtText, printer.SelectionChosen(), &error))
        sayPrintFailed(error);
}

void OutputExtras::PrintPreview()
{
    frmProgramming *doc = activeDocument();
    if (!doc || !preparePrinter())
        return;
    DocumentPrinter &printer = Printer();
    QPrintPreviewDialog dialog(&printer, parentWindow());
    dialog.setObjectName(QStringLiteral("frmPrintPreview"));
    // The title is the menu caption without "&" and "...", e.g. "Print Pre&view..." becomes "Print
    // Preview".
    dialog.setWindowTitle(QString(ResString(940)).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    if (QWidget *owner = parentWindow())
        dialog.resize(owner->size() * 0.85);
    // target turns null if the document is deleted, and repainting then prints nothing.
    QPointer<frmProgramming> target(doc);
    // Also what the dialog's own print button prints: the selection when its print dialog
    // chose the selection.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, target](QPrinter *p) {
        // The preview was built on this DocumentPrinter and hands the same printer back, so the
        // cast holds.
        auto *printer = static_cast<DocumentPrinter *>(p);
        QString error;
        if (target && !printer->Print(target->txtText, printer->SelectionChosen(), &error))
            sayPrintFailed(error);
    });
    ShowPreview(&dialog);
}

void OutputExtras::PageSetup()
{
    if (!activeDocument() || !preparePrinter())
        return;
    DocumentPrinter &printer = Printer();
    if (!ChoosePage(&printer))
        return;
    // The orientation and margins chosen become the print settings; the page size stays with
    // the printer for this session.
    const QPageLayout layout = printer.pageLayout();
    // MarginsFromMm starts from the current scale and may switch it to 2, whole millimetres, when
    // the margins are not whole units of it.
    int scale = printer.Settings().scale;
    double stops[4];
    PrintSettings::MarginsFromMm(layout.margins(QPageLayout::Millimeter), printer.resolution(), &scale, stops);
    Vars::PrScale1 = scale;
    Vars::PrStops1 = qint32(stops[0]);
    Vars::PrStops2 = qint32(stops[1]);
    Vars::PrStops3 = qint32(stops[2]);
    Vars::PrStops4 = qint32(stops[3]);
    // 2 means landscape and 1 means portrait, the values Load reads back as orientation.
    Vars::PrOrientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    SaveSettings(AppName::T, QStringLiteral("Druckeinstellungen"),
                 {{QStringLiteral("PrScale1"), QString::number(Vars::PrScale1)},
                  {QStringLiteral("PrStops1"), QString::number(Vars::PrStops1)},
                  {QStringLiteral("PrStops2"), QString::number(Vars::PrStops2)},
                  {QStringLiteral("PrStops3"), QString::number(Vars::PrStops3)},
                  {QStringLiteral("PrStops4"), QString::number(Vars::PrStops4)},
                  {QStringLiteral("PrOrientation"), QString::number(Vars::PrOrientation)}});
}
