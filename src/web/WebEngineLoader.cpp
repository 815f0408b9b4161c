/*
 * Loads the optional browser-engine module once per process, setting its environment first. Engine
 * tries the module's places in order and keeps the engine from the first entry point it resolves.
 * It remembers the outcome in shared state, so later calls neither retry nor reload. Loaded only
 * reads that state.
 */
#include "WebEngineLoader.h"

#include "BrowserControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibrary>

#include <unistd.h>

namespace WebEngineLoader {

namespace {
BrowserEngine *g_engine = nullptr;
bool g_tried = false;
QString g_why;
}

void PrepareBeforeApplication()
{
    // Qt reads this attribute when the application object is made, so it must be set before that.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QList<QPair<QByteArray, QByteArray>> EngineEnvironment(bool root, const QString &platform, const QByteArray &sandboxVar,
                                                        const QByteArray &chromiumFlags)
{
    QList<QPair<QByteArray, QByteArray>> env;
    if (!root)
        return env;
    // A sandbox variable that is already set, whatever its value, is left alone.
    if (sandboxVar.isEmpty())
        env.append(qMakePair(QByteArray("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1")));
    if (platform == QLatin1String("offscreen") && !chromiumFlags.contains("--disable-gpu"))
        env.append(qMakePair(QByteArray("QTWEBENGINE_CHROMIUM_FLAGS"), (chromiumFlags + " --disable-gpu").trimmed()));
    return env;
}

BrowserEngine *Engine(QString *why)
{
    if (!g_tried) {
        g_tried = true;
        for (const auto &[name, value] : EngineEnvironment(::geteuid() == 0, QGuiApplication::platformName(),
                                                          qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                                                          qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")))
            qputenv(name.constData(), value);
        // Beside the executable in the build tree, in the library folder once installed.
        const QString exeDir = QCoreApplication::applicationDirPath();
        const QStringList places = {exeDir + QStringLiteral("/scrivolant_webengine"),
                                    QDir::cleanPath(exeDir + QStringLiteral("/../" SCRIVOLANT_ENGINE_INSTALL_DIR
                                                                            "/scrivolant_webengine"))};
        for (const QString &place : places) {
            // QLibrary's destructor does not unload the library, so the entry and the engine stay
            // valid after lib is gone.
            QLibrary lib(place);
            auto entry = reinterpret_cast<BrowserEngineEntry>(lib.resolve(SCRIVOLANT_BROWSER_ENGINE_ENTRY));
            if (entry) {
                g_engine = entry();
                break;
            }
            g_why = lib.errorString();
        }
    }
    if (why)
        *why = g_why;
    return g_engine;
}

bool Loaded() { return g_engine != nullptr; }

}
