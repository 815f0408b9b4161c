// Find in Files from Start to the complete result list, against `rg` alone printing the same
// matches, interleaved in one run on a generated tree with a warm page cache.
//
//   bench_findinfiles [--dir D] [--files N] [--mb M] [--rounds R]
//
// The tree (default 50,000 files, 500 MB under /tmp/scrivolant-fif-bench) is made once and
// reused while its parameters match.
#include "ResultsModel.h"
#include "SearchEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {
struct Params {
    QString dir = QStringLiteral("/tmp/scrivolant-fif-bench");
    int files = 50000;
    int mb = 500;
    int rounds = 5;
};

void makeTree(const Params &p)
{
    const QString stamp = QStringLiteral("%1 files %2 MB v1").arg(p.files).arg(p.mb);
    QFile marker(p.dir + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::ReadOnly) && marker.readAll() == stamp.toUtf8())
        return;
    std::printf("writing %d files, %d MB to %s ...\n", p.files, p.mb, qPrintable(p.dir));
    std::fflush(stdout);
    QDir(p.dir).removeRecursively();
    static const char *words[] = {"alpha", "beta", "gamma", "delta", "return", "value", "index", "count",
                                  "static", "const", "struct", "buffer", "length", "string", "number", "result"};
    QRandomGenerator rng(42);
    const qint64 perFile = qint64(p.mb) * 1024 * 1024 / p.files;
    for (int i = 0; i < p.files; ++i) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(p.dir).arg(i / 1000).arg(i / 100 % 10);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QByteArray text;
        text.reserve(perFile + 100);
        int line = 0;
        while (text.size() < perFile) {
            for (int w = 0; w < 8; ++w) {
                text += words[rng.bounded(16)];
                text += ' ';
            }
            // About one line in 2,000 holds the word looked for: some 17,000 matches in 500 MB.
            if (rng.bounded(2000) == 0)
                text += QByteArray("needle") + QByteArray::number(line);
            text += ";\n";
            ++line;
        }
        QFile f(QStringLiteral("%1/f%2.c").arg(folder).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            std::exit(1);
        }
    }
    marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
    marker.write(stamp.toUtf8());
}

// rg alone, its matches read through a pipe (rg stops early when its output is /dev/null).
double timeRg(const FindInFilesOptions &o, qint64 *lines)
{
    QStringList args = RipgrepArguments(o);
    args.removeAll(QStringLiteral("--json"));
    QElapsedTimer t;
    t.start();
    QProcess rg;
    rg.start(QStringLiteral("rg"), args);
    qint64 n = 0;
    while (rg.state() != QProcess::NotRunning || rg.bytesAvailable() > 0) {
        rg.waitForReadyRead(100);
        n += rg.readAllStandardOutput().count('\n');
    }
    *lines = n;
    return t.nsecsElapsed() / 1e9;
}

// The program's engine, from Start until the last file is in the results model.
double timeEngine(const FindInFilesOptions &o, qint64 *matches)
{
    SearchEngine engine;
    ResultsModel model;
    QEventLoop loop;
    QObject::connect(&engine, &SearchEngine::Found, &model, &ResultsModel::Append);
    QObject::connect(&engine, &SearchEngine::Finished, &loop, [&](const SearchSummary &s) {
        *matches = s.matches;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    engine.Start(o, {});
    loop.exec();
    return t.nsecsElapsed() / 1e9;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Params p;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--dir")) p.dir = a[i + 1];
        else if (a[i] == QLatin1String("--files")) p.files = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--mb")) p.mb = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--rounds")) p.rounds = a[i + 1].toInt();
    }
    if (a.contains(QLatin1String("--help")) || p.files <= 0 || p.mb <= 0 || p.rounds <= 0) {
        std::printf("bench_findinfiles [--dir D] [--files N] [--mb M] [--rounds R]\n");
        return 0;
    }
    makeTree(p);
    struct Case { const char *name; FindInFilesOptions o; };
    FindInFilesOptions literal;
    literal.folder = p.dir;
    literal.pattern = QStringLiteral("needle");
    FindInFilesOptions regex = literal;
    regex.regex = true;
    regex.pattern = QStringLiteral("\\bneedle\\d+7\\b");
    const Case cases[] = {{"literal", literal}, {"regex", regex}};
    for (const Case &c : cases) {
        qint64 lines = 0, matches = 0;
        timeRg(c.o, &lines); // warms the page cache
        QList<double> rg, engine;
        // The order alternates, so neither side always runs second.
        for (int r = 0; r < p.rounds; ++r) {
            if (r % 2 == 0) {
                rg.append(timeRg(c.o, &lines));
                engine.append(timeEngine(c.o, &matches));
            } else {
                engine.append(timeEngine(c.o, &matches));
                rg.append(timeRg(c.o, &lines));
            }
        }
        std::printf("%-8s rg alone %.3f s (%lld lines printed), engine to the full list %.3f s (%lld matches): "
                    "ratio %.2f (medians of %d interleaved rounds; best %.3f / %.3f)\n",
                    c.name, median(rg), lines, median(engine), matches, median(engine) / median(rg), p.rounds,
                    *std::min_element(rg.begin(), rg.end()), *std::min_element(engine.begin(), engine.end()));
    }
    return 0;
}
