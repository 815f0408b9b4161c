// Folding and several carets on big texts, with and without folding side by side (interleaved
// rounds, so that the load of a shared machine falls on both):
//   opening a 100 MB C file to the first painted screen, fold all and unfold all on it just
//   opened (nothing styled below the screen), a keystroke at its end, fold all and fold to level
//   2 after styling everything, and one key typed with 1,000 carets.
// Usage: editor_navigation_bench [megabytes=100] [rounds=3] [open]  ("open": only the opening,
// alternating folding off and on)
#include "EditControl.h"
#include "LanguageScheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
QByteArray cText(qint64 bytes)
{
    const QByteArray block =
        "// A comment line with some words in it\n"
        "// and a second one, so that comments fold too\n"
        "static int compute(const int *values, int n, int factor) {\n"
        "    int total = 0; /* running sum */\n"
        "    for (int i = 0; i < n; ++i) {\n"
        "        total += values[i] * factor + 0x1F;\n"
        "    }\n"
        "    return total > 100 ? total : -1; // \"not enough\"\n"
        "}\n";
    QByteArray out;
    out.reserve(bytes + block.size());
    while (out.size() < bytes) out += block;
    return out;
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Shown and exposed, so that repaint() paints (and styles what it shows).
void showNow(QWidget &w)
{
    w.show();
    QElapsedTimer t;
    t.start();
    while ((!w.windowHandle() || !w.windowHandle()->isExposed()) && t.elapsed() < 5000) QApplication::processEvents();
}

// Open and paint the first screen.
double openMs(EditControl &c, const QString &path)
{
    QElapsedTimer t;
    t.start();
    c.SetLanguage(QStringLiteral("C"));
    if (!c.OpenFile(path)) std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    c.repaint();
    return ms(t);
}

// Worst and mean of `keys` keystrokes at the end of the text, each with its repaint.
std::pair<double, double> typingMs(EditControl &c, int keys)
{
    c.ExecuteCmd(191);
    c.repaint();
    double worst = 0, total = 0;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&c, &press);
        // What painting styles: from the edit to the end of the screen.
        c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, c.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), -1L);
        c.repaint();
        const double m = ms(t);
        worst = std::max(worst, i ? m : 0.0); // the first moves the buffer's gap to the end
        total += m;
    }
    return {worst, total / keys};
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int mb = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    RegisterLanguageFile(QStringLiteral(SCRIVOLANT_SOURCE_DIR "/data/Proglanguages/C.xml"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.c"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(cText(qint64(mb) << 20));
    }
    if (argc > 3 && QByteArray(argv[3]) == "open") {
        for (int r = 0; r < 2 * rounds; ++r) {
            const bool folding = (r % 4 == 1 || r % 4 == 2); // off on on off ...
            EditControl c;
            c.resize(1000, 700);
            showNow(c);
            c.SetFolding(folding);
            std::printf("folding %-3s: open+paint %7.1f ms\n", folding ? "on" : "off", openMs(c, path));
            std::fflush(stdout);
        }
        return 0;
    }
    for (int r = 0; r < rounds; ++r) {
        for (bool folding : {false, true}) {
            EditControl c;
            c.resize(1000, 700);
            showNow(c);
            c.SetFolding(folding);
            const double open = openMs(c, path);
            QElapsedTimer t;
            t.start();
            if (folding) c.FoldAll(true);
            c.repaint();
            const double foldFresh = ms(t);
            t.start();
            if (folding) c.FoldAll(false);
            c.repaint();
            const double unfoldAll = ms(t);
            std::printf("round %d folding %-3s: open+paint %7.1f ms  fold all when opened %7.1f ms, unfold all %7.1f ms\n", r,
                        folding ? "on" : "off", open, foldFresh, unfoldAll);
            const auto [worst, mean] = typingMs(c, 30);
            t.start();
            c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
            const double styleAll = ms(t);
            t.start();
            if (folding) c.FoldAll(true);
            c.repaint();
            const double foldAll = ms(t);
            t.start();
            if (folding) c.FoldToLevel(2);
            c.repaint();
            std::printf("round %d folding %-3s: key mean %5.2f ms worst %6.2f ms  style all %7.1f ms"
                        "  then fold all %7.1f ms, to level 2 %7.1f ms\n", r, folding ? "on" : "off", mean, worst,
                        styleAll, foldAll, ms(t));
            std::fflush(stdout);
        }
    }
    // One key with 1,000 carets (and 10,000 lines of text).
    EditControl c;
    c.resize(1000, 700);
    showNow(c);
    c.SetLanguage(QStringLiteral("C"));
    c.SetText(QString::fromLatin1(cText(10000 * 60)));
    c.SendScintilla(QsciScintillaBase::SCI_SETSELECTION, 0L, 0L);
    for (int line = 1; line < 1000; ++line) {
        const long pos = c.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line) * 5);
        c.SendScintilla(QsciScintillaBase::SCI_ADDSELECTION, pos, pos);
    }
    c.repaint();
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(&c, &press);
        c.repaint();
        const double key = ms(t);
        t.start();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(&c, &end);
        c.repaint();
        std::printf("%d carets: one typed key %.1f ms, End %.1f ms\n", c.SelectionCount(), key, ms(t));
    }
    return 0;
}
