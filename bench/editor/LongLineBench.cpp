// A 10 MB file of one line (minified JSON-like text) in an editing control: open it to the first
// painted screen, type 100 characters in the middle of the line (each key painted), search for
// text near the end and for text that crosses a display piece, replace all, save, and check that
// the saved file is the original plus exactly what was typed. Prints one line per step.
// Usage: editor_longline_bench [megabytes]
#include "EditControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {
double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void typeKey(EditControl &c, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&c, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&c, &release);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    QTemporaryDir dir;
    const QString in = dir.filePath("oneline.json"), out = dir.filePath("saved.json");
    QByteArray bytes;
    bytes.reserve(megabytes * 1000000 + 100);
    for (int i = 0; bytes.size() < megabytes * 1000000; ++i)
        bytes += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"item " + QByteArray::number(i) + "\",\"ok\":true},";
    bytes += "{\"needle\":1}]";
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    }
    std::printf("file: one line of %lld bytes\n", static_cast<long long>(bytes.size()));

    QElapsedTimer total;
    total.start();
    QElapsedTimer t;
    t.start();
    EditControl c;
    c.resize(1000, 700);
    if (!c.OpenFile(in)) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(c.LastError()));
        return 1;
    }
    c.show();
    c.repaint();
    app.processEvents();
    std::printf("open to the first painted screen: %.0f ms (%d line, shown in %ld pieces)\n", ms(t), c.LineCount(),
                c.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));

    t.restart();
    const int col = int(bytes.size() / 2);
    c.SetSel({0, col, 0, col}, true);
    c.repaint();
    app.processEvents();
    std::printf("go to the middle of the line: %.1f ms\n", ms(t));

    t.restart();
    double worst = 0;
    const QString typed = QStringLiteral("0123456789").repeated(10);
    for (QChar ch : typed) {
        QElapsedTimer k;
        k.start();
        typeKey(c, ch);
        c.GetSel(true); // what the status bar asks after every key
        app.processEvents(); // the change is painted as the window system asks
        worst = qMax(worst, ms(k));
    }
    app.processEvents();
    std::printf("type 100 characters in the middle, each painted: %.0f ms (%.1f ms per key, worst %.1f ms)\n", ms(t),
                ms(t) / 100, worst);

    t.restart();
    c.SetSel({0, 0, 0, 0}, false);
    c.FindText = QStringLiteral("\"needle\"");
    const bool found = c.FindNext(false);
    c.repaint();
    std::printf("find text at the end of the line: %.0f ms (%s, column %d)\n", ms(t), found ? "found" : "NOT FOUND",
                c.GetSel(true).StartColNo + 1);

    // A piece ends every 4 KB or so: this text crosses the end of the first one.
    const QByteArray across = bytes.mid(4090, 12);
    t.restart();
    c.SetSel({0, 0, 0, 0}, false);
    c.FindText = QString::fromUtf8(across);
    const bool foundAcross = c.FindNext(false);
    std::printf("find text that crosses a display piece: %.0f ms (%s)\n", ms(t),
                foundAcross && c.SelText() == c.FindText ? "found" : "NOT FOUND");

    t.restart();
    c.FindText = QStringLiteral("\"ok\":true");
    c.ReplText = QStringLiteral("\"ok\":1");
    const int replaced = c.ReplaceAll(false);
    std::printf("replace all (%d matches): %.0f ms\n", replaced, ms(t));
    t.restart();
    c.Undo();
    std::printf("undo the replace all: %.0f ms\n", ms(t));

    t.restart();
    const bool saved = c.SaveToFile(out);
    std::printf("save: %.0f ms\n", ms(t));
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    QByteArray expected = bytes;
    expected.insert(col, typed.toUtf8());
    const bool identical = saved && f.readAll() == expected;
    std::printf("saved file is the original plus the typed text: %s\n", identical ? "yes" : "NO");
    std::printf("all the steps above: %.0f ms\n", ms(total));
    return identical && found && foundAcross ? 0 : 1;
}
