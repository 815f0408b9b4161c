#pragma once
// The real main window with the output extras, and the PDF readers of poppler-utils.
#include "DocumentPrinter.h"
#include "Documents.h"
#include "EditControl.h"
#include "OutputExtras.h"
#include "ResStrings.h"
#include "RunningProgram.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class ExtrasProgram : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        // Not the first start: the welcome page would open as the active window.
        SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("1"));
        start();
        ASSERT_NE(extras(), nullptr);
    }
    OutputExtras *extras() const { return w->findChild<OutputExtras *>(QStringLiteral("OutputExtras")); }
    QAction *action(const char *name) const { return w->actionNamed(QLatin1String(name)); }
    frmProgramming *document(const QString &text)
    {
        frmProgramming *d = documents().isEmpty() ? w->docs().LoadNewDoc() : documents().first();
        d->txtText->SetText(text);
        d->SetChanged(false);
        settle();
        return d;
    }
    // The print dialog answers: into this PDF, all pages or the selection, so many copies.
    void printTo(const QString &pdf, bool selection = false, int copies = 1, bool colour = true)
    {
        dialogShown = 0;
        extras()->ChoosePrinter = [=, this](QPrinter *p, bool hasSelection) {
            ++dialogShown;
            offeredSelection = hasSelection;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
            p->setCopyCount(copies);
            p->setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale);
            return true;
        };
    }
    static bool havePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The text of the PDF, pages separated by form feeds.
    static QString pdfText(const QString &pdf) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}); }

    QTemporaryDir tmp;
    int dialogShown = 0;
    bool offeredSelection = false;
};

#define SKIP_WITHOUT_POPPLER()                                                                           \
    if (!havePoppler())                                                                                   \
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: scripts/install-deps installs it"
