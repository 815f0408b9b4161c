// Helper process for the concurrency test: writes `count` keys of its own.
#include "Settings.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    for (int k = 0; k < a[2].toInt(); ++k)
        SaveSetting(AppName::F, "Writers", QString("w%1k%2").arg(a[1]).arg(k), QString::number(k));
    return 0;
}
