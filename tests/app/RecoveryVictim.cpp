// Helper process for the crash tests: starts the program as the command line would (with the
// program arguments that follow), changes a document, waits for its recovery file and then:
//   text <file> ...  puts the file's text into the new document and kills itself;
//   open <file> ...  opens the file as a document, adds a line and kills itself;
//   stay <file> ...  like "text", then prints "ready" and runs on until it is killed.
#include "BackupFiles.h"
#include "EditControl.h"
#include "FileStream.h"
#include "Documents.h"
#include "Startup.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args[1];
    const QString file = args[2];
    frmMain *w = StartProgram(args.mid(3), QDir::currentPath());
    if (!w)
        return 5;
    frmProgramming *doc = nullptr;
    if (mode == QLatin1String("open")) {
        doc = w->docs().OpenNewFile(file);
        if (doc)
            doc->txtText->SetText(doc->txtText->Text() + QString::fromUtf8("Zeile \u00e9\u20ac\r\n"));
    } else {
        // The new document of the start (a first start puts the welcome page in front of it).
        for (QWidget *c : w->ChildWindows())
            if (auto *d = qobject_cast<frmProgramming *>(c))
                doc = d;
        if (doc)
            doc->txtText->SetText(ReadFile(file).value_or(QString()));
    }
    if (!doc)
        return 3;
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [poll, mode] {
        if (QDir(BackupFiles::RecoveryFolder()).entryList(QDir::Files).isEmpty())
            return;
        if (mode != QLatin1String("stay"))
            std::raise(SIGKILL);
        poll->stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll->start(20);
    QTimer::singleShot(mode == QLatin1String("stay") ? 120000 : 20000, &app, [] { std::exit(4); });
    return app.exec();
}
