// Helper process for the crash test: starts the program, puts the text of the file named on its
// command line into the new document, waits for the recovery file and kills itself.
#include "BackupFiles.h"
#include "EditControl.h"
#include "FileStream.h"
#include "Startup.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QTimer>
#include <csignal>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString text = ReadFile(QString::fromLocal8Bit(argv[1])).value_or(QString());
    frmMain *w = Main(QString());
    frmProgramming *doc = w->ActiveDocument();
    if (!doc)
        return 3;
    doc->txtText->SetText(text);
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [] {
        if (BackupFiles::HasRecoveryFiles())
            std::raise(SIGKILL);
    });
    poll->start(20);
    QTimer::singleShot(20000, &app, [] { std::exit(4); });
    return app.exec();
}
