// Feeds arbitrary text to the engine: the first byte picks compiling a script or evaluating an
// expression. A watchdog stops inputs that loop, as the host's Stop command would.
#include "Engine.h"
#include "Interp.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace {
std::atomic<vbs::Engine *> g_engine{nullptr};
std::atomic<int64_t> g_started{0};

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void watchdog()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int64_t s = g_started.load();
        vbs::Engine *e = g_engine.load();
        if (e && s && nowMs() - s > 300) e->interrupt();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool watching = (std::thread(watchdog).detach(), true);
    (void)watching;
    if (size == 0 || size > 20000) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    vbs::Engine engine;
    engine.interp().maxDepth = 150; // sanitizer frames are large
    g_engine = &engine;
    g_started = nowMs();
    if (data[0] & 1) {
        engine.addCode(text);
        engine.run(QStringLiteral("Main"));
    } else {
        QString out;
        engine.evalToString(text, &out);
    }
    g_started = 0;
    g_engine = nullptr;
    return 0;
}
