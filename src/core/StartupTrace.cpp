#include "StartupTrace.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ctime>
#include <unistd.h>

namespace {
// Started while the program's statics are made, before main; what the loader took before that
// comes from the kernel's start time of the process (in clock ticks, usually 10 ms).
struct Clock {
    QElapsedTimer timer;
    double before = 0; // ms from the process start to the timer's start
    double last = 0;
    bool on = false;
    Clock()
    {
        timer.start();
        const char *v = std::getenv("SCRIVOLANT_TRACE_STARTUP");
        on = v && *v && std::strcmp(v, "0") != 0;
        if (on)
            before = loaderShare();
    }
    static double loaderShare()
    {
        FILE *f = std::fopen("/proc/self/stat", "r");
        if (!f)
            return 0;
        char buf[1024];
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        // Field 22 (start time); the name in field 2 may hold blanks, so count after its ")".
        const char *p = std::strrchr(buf, ')');
        for (int field = 2; p && field < 22; ++field)
            p = std::strchr(p + 1, ' ');
        if (!p)
            return 0;
        const double startTicks = std::strtod(p + 1, nullptr);
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
        const double ms = nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
        return ms > 0 && ms < 10000 ? ms : 0;
    }
};

Clock &traceClock()
{
    static Clock c;
    return c;
}
// Made before main, so the timer starts with the program and not with the first mark.
[[maybe_unused]] const Clock &early = traceClock();
} // namespace

bool StartupTrace::Enabled() { return traceClock().on; }

double StartupTrace::SinceStart()
{
    const Clock &c = traceClock();
    return c.before + double(c.timer.nsecsElapsed()) / 1e6;
}

void StartupTrace::Mark(const char *step)
{
    Clock &c = traceClock();
    if (!c.on)
        return;
    // A file read on a worker thread marks its steps too.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    const double now = SinceStart();
    std::fprintf(stderr, "scrivolant-trace %8.1f ms (+%6.1f) %s\n", now, now - c.last, step);
    std::fflush(stderr);
    c.last = now;
}
