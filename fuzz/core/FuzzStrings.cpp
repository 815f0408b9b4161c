// Feeds arbitrary bytes to the interface string loader, the token reader and the command-line
// parser. None of them may crash, hang or read out of bounds.
#include "CommandLine.h"
#include "ResStrings.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + "/fuzz.svl";
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    int errorLine = 0;
    LoadStringTableQuiet(path, &errorLine);

    const QString text = QString::fromUtf8(bytes);
    for (int i = 0; i < 4; ++i)
        GetParameter(text, i);
    FirstParameter(text);
    ParseCommandLine(text);
    SplitText(text, u";");
    return 0;
}
