#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class BrowserEngine;

namespace WebEngineLoader {
// Before the application object exists: the one setting the engine needs that early (its
// graphics context is shared with the windows). Loads nothing.
void PrepareBeforeApplication();

// The environment the engine needs, as (name, value) pairs to set. The engine's sandbox cannot
// run as root: only then it is switched off, and on the offscreen platform (tests, CI) the GPU is
// left out too. A normal user's run gets nothing: the sandbox stays on.
QList<QPair<QByteArray, QByteArray>> EngineEnvironment(bool root, const QString &platform, const QByteArray &sandboxVar,
                                                        const QByteArray &chromiumFlags);

// Loads the engine module at the first call; nullptr (with the reason in `why`) when it cannot
// be loaded.
BrowserEngine *Engine(QString *why = nullptr);
// True once the module has been loaded in this process.
bool Loaded();
}
