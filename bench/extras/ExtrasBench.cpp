// Printing a large document to PDF and importing a long word-processor document, offscreen.
#include "DocumentPrinter.h"
#include "EditControl.h"
#include "LanguageScheme.h"
#include "WordImport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {
// Points at the temporary folder made in main, which lives until main returns; the PDF and the
// Word files of every benchmark go there.
QTemporaryDir *g_dir = nullptr;

// Each line carries its own number, so n = 10000 gives 10,000 distinct lines of C-like code.
QString lines(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("    for (int i = 0; i < count; ++i) { total += values[i] * 2; } // line %1\n").arg(i);
    return text;
}

void BM_PrintToPdf(benchmark::State &state)
{
    EditControl editor;
    editor.SetText(lines(int(state.range(0))));
    DocumentPrinter printer;
    printer.Apply(PrintSettings(), nullptr);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(g_dir->filePath(QStringLiteral("bench.pdf")));
    // Every iteration writes the same bench.pdf again, so the size read afterwards is that of the
    // last print.
    for (auto _ : state) {
        QString error;
        if (!printer.Print(&editor, false, &error))
            state.SkipWithError("print failed");
    }
    state.counters["pdf_kB"] = double(QFile(printer.outputFileName()).size()) / 1024;
}
BENCHMARK(BM_PrintToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A .docx of about `pages` pages (45 paragraphs a page), made once by LibreOffice.
QString makeDocx(int pages)
{
    const QString docx = g_dir->filePath(QStringLiteral("source.docx"));
    // The folder is shared by all runs of the process, so the document is converted only on the
    // first call and reused afterwards.
    if (QFile::exists(docx))
        return docx;
    QFile txt(g_dir->filePath(QStringLiteral("source.txt")));
    txt.open(QIODevice::WriteOnly);
    for (int i = 0; i < pages * 45; ++i)
        txt.write(QStringLiteral("Paragraph %1: the quick brown fox jumps over the lazy dog, Grüße & more.\n").arg(i).toUtf8());
    txt.close();
    QProcess p;
    // LibreOffice gets its own profile inside the temporary folder, as a file URL, and writes
    // source.docx next to source.txt.
    p.start(WordConverter::FindOffice(),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(g_dir->filePath(QStringLiteral("profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx"), QStringLiteral("--outdir"),
             g_dir->path(), txt.fileName()});
    // Waits up to 300,000 ms, five minutes; the path is returned even if no file was made, and
    // Convert then reports the failure.
    p.waitForFinished(300000);
    return docx;
}

void BM_ImportDocx(benchmark::State &state)
{
    WordConverter converter;
    if (converter.program.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed (scripts/install-deps --with-office)");
        return;
    }
    const QString docx = makeDocx(int(state.range(0)));
    for (auto _ : state) {
        const WordConverter::Result r = converter.Convert(docx);
        if (!r.ok)
            state.SkipWithError(r.error.toUtf8().constData());
        // The conversion to text with LF line ends is part of the timed work; DoNotOptimize keeps
        // its result from being dropped.
        benchmark::DoNotOptimize(WordConverter::DocumentText(r.text, LineEnding::Lf));
    }
}
BENCHMARK(BM_ImportDocx)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    // Set before the QApplication below, since the platform plugin is chosen when the application
    // is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
