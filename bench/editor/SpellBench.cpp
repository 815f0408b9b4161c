// Spelling's cost in a 100 MB plain-text file, with and without it, side by side in one run
// (interleaved rounds, so load on the machine meets both): opening and the first check,
// typing (per key, spelling only restarts its pause timer), the check of the visible lines
// after a pause with new and with known words, and a jump to the middle of the file.
// Needs an installed en_US (or any) Hunspell dictionary.
#include "EditControl.h"
#include "SpellCheckView.h"
#include "SpellChecker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
double ms(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    std::vector<double> open, key, keyMax, check, checkKnown, jump;
};

void round(const QString &path, bool spelling, Figures &f)
{
    auto control = std::make_unique<EditControl>();
    control->resize(1000, 800);
    control->show();
    QElapsedTimer t;
    t.start();
    control->OpenFile(path);
    SpellCheckView *view = spelling ? new SpellCheckView(control.get()) : nullptr;
    QApplication::processEvents();
    if (view)
        view->CheckNow();
    f.open.push_back(ms(t));

    // Typing at the end of the text: each key goes through the event path and the repaint.
    control->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    std::vector<double> keys;
    const QString typed = QStringLiteral("Somee nwe wordz typped at the end of the text ");
    for (QChar c : typed) {
        t.restart();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control.get(), &press);
        QApplication::processEvents();
        keys.push_back(ms(t));
    }
    f.key.push_back(median(keys));
    f.keyMax.push_back(*std::max_element(keys.begin(), keys.end()));

    // The pause: the visible lines are checked (new words), then again (known words).
    if (view) {
        t.restart();
        view->CheckNow();
        f.check.push_back(ms(t));
        control->SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0, -3);
        t.restart();
        view->CheckNow();
        f.checkKnown.push_back(ms(t));
    }
    // A jump to the middle: scrolling, painting and (with spelling) its check.
    t.restart();
    control->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, control->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) / 2);
    QApplication::processEvents();
    if (view)
        view->CheckNow();
    f.jump.push_back(ms(t));
}

void report(const char *what, const std::vector<double> &with, const std::vector<double> &without)
{
    const double a = median(with), b = median(without);
    if (without.empty())
        std::printf("%-34s %10.3f ms\n", what, a);
    else
        std::printf("%-34s %10.3f ms  without %10.3f ms  ratio %.2f\n", what, a, b, b > 0 ? a / b : 0.0);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList names = Spelling::instance().DictionaryNames();
    if (names.isEmpty()) {
        std::fprintf(stderr, "no Hunspell dictionary installed\n");
        return 1;
    }
    const qint64 size = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 100) << 20;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prose.txt"));
    {
        const QByteArray block = "The quick brown fox jumps over the lazy dog while teh speling errrors apear here and there.\n"
                                 "Another line of ordinary English words, with numbers like 42 and names such as Berlin.\n";
        QByteArray text;
        text.reserve(size + block.size());
        while (text.size() < size)
            text += block;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return 1;
    }
    std::printf("dictionary %s, file %lld MB, %d rounds\n", qPrintable(Spelling::instance().DefaultDictionary()),
                size >> 20, rounds);
    // Loading a dictionary happens once, at the first check that needs it.
    for (const QString &name : names) {
        QElapsedTimer t;
        t.start();
        Spelling::instance().Checker(name);
        std::printf("load dictionary %-24s %10.3f ms\n", qPrintable(name), ms(t));
    }
    Figures with, without;
    for (int i = 0; i < rounds; ++i) {
        round(path, true, with);
        round(path, false, without);
    }
    report("open + first check", with.open, without.open);
    report("key (median)", with.key, without.key);
    report("key (slowest)", with.keyMax, without.keyMax);
    report("check after pause, new words", with.check, {});
    report("check after pause, known words", with.checkKnown, {});
    report("jump to the middle (+ check)", with.jump, without.jump);
    return 0;
}
