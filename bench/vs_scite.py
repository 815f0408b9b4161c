#!/usr/bin/env python3
"""Side by side with SciTE: start each program on the same generated files under one Xvfb,
interleaved, and print t_settle and peak memory with their ratios.

t_settle (the same for both): from the start of the process until its window is mapped with the
file's name in its title and the process has used no CPU for QUIET_MS (the moment the CPU time
stopped growing is taken). Peak memory: VmHWM of /proc/<pid>/status once settled. The CPU time
used until then (utime + stime) is printed too: it varies far less than wall times on a loaded
machine.

Usage: bench/vs_scite.py [--rounds N] [--exe build/bin/scrivolant] [--before other/scrivolant]
                         [--only empty,10mb,...]
--before runs a second build (an earlier commit) in the same interleaved rounds.
Needs: Xvfb, xdotool, SciTE (Debian: apt-get install scite xvfb xdotool).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUIET_MS = 300
POLL_S = 0.01
TIMEOUT_S = 45
FILES = ["empty", "10mb", "100mb", "oneline"]
LABELS = {"empty": "empty", "10mb": "10 MB C", "100mb": "100 MB C", "oneline": "one 10 MB line"}
CLK_TCK = os.sysconf("SC_CLK_TCK")


def need(tool, package):
    if not shutil.which(tool):
        sys.exit(f"{tool} is missing: apt-get install {package}")


def generate(folder):
    block = (b"// A comment line with some words in it\n"
             b"static int compute(const std::vector<int> &values, int factor) {\n"
             b"    int total = 0; /* running sum */\n"
             b"    for (size_t i = 0; i < values.size(); ++i) total += values[i] * factor + 0x1F;\n"
             b"    return total > 100 ? total : -1; // \"not enough\"\n}\n")
    paths = {}
    for name, size in (("empty", 0), ("10mb", 10 << 20), ("100mb", 100 << 20)):
        paths[name] = os.path.join(folder, f"{name}.c")
        with open(paths[name], "wb") as f:
            if size:
                f.write(block * (size // len(block) + 1))
    paths["oneline"] = os.path.join(folder, "oneline.c")
    with open(paths["oneline"], "wb") as f:
        f.write(b"int x = 1; " * ((10 << 20) // 11) + b"\n")
    for p in paths.values():  # into the page cache for both
        with open(p, "rb") as f:
            while f.read(1 << 24):
                pass
    return paths


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def titled_window(pid, name, env):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                       capture_output=True, text=True)
    for wid in r.stdout.split():
        t = subprocess.run(["xdotool", "getwindowname", wid], env=env, capture_output=True, text=True)
        if name in t.stdout:
            return True
    return False


def measure(cmd, env, name):
    """(t_settle s, VmHWM kB, CPU s) of one start, or the reason it did not settle (a string)."""
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        shown = False
        last_ticks, last_change = -1, t0
        while time.monotonic() - t0 < TIMEOUT_S:
            now = time.monotonic()
            if proc.poll() is not None:
                return f"ended with {proc.returncode}"
            try:
                ticks = cpu_ticks(proc.pid)
            except (FileNotFoundError, ProcessLookupError):
                return "gone"
            if ticks != last_ticks:
                last_ticks, last_change = ticks, now
            if not shown:
                shown = titled_window(proc.pid, name, env)
            elif now - last_change >= QUIET_MS / 1000:
                # The CPU count moves in ticks: the quiet stretch began within a tick of last_change.
                return last_change - t0, peak_kb(proc.pid), ticks / CLK_TCK
            time.sleep(POLL_S)
        return "timeout, " + ("never idle" if shown else "no window with the file's name")
    finally:
        proc.send_signal(signal.SIGKILL)
        proc.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--exe", default="build/bin/scrivolant")
    ap.add_argument("--only", default=",".join(FILES))
    ap.add_argument("--before", default="")
    args = ap.parse_args()
    need("Xvfb", "xvfb")
    need("xdotool", "xdotool")
    need("SciTE", "scite")
    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        sys.exit(f"{exe} is missing: build first (scripts/build)")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = tempfile.mkdtemp(prefix="vs_scite.")
    display = f":{os.getpid() % 400 + 500}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        paths = generate(work)
        base = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "SCRIVOLANT_"))}
        base.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS="disabled:", QTWEBENGINE_DISABLE_SANDBOX="1")
        for _ in range(100):
            if subprocess.run(["xdotool", "getdisplaygeometry"], env=base, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        appdir = os.path.join(work, "app")
        shutil.copytree(os.path.join(root, "data"), appdir)

        programs = ["scite", "scrivolant"] + (["before"] if args.before else [])
        binary = {"scrivolant": exe, "before": os.path.abspath(args.before) if args.before else ""}

        def env_for(program, run):
            home = os.path.join(work, f"home-{program}-{run}")
            os.makedirs(os.path.join(home, "config", "Scrivolant"))
            os.makedirs(os.path.join(home, "runtime"), mode=0o700)
            e = dict(base, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                     XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                     XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
            if program != "scite":
                # A returning user: no welcome page. The start counter is kept under the
                # executable's own name (a copy under another name counts its own starts).
                own = os.path.splitext(os.path.basename(binary[program]))[0].lower()
                for name in {"scrivolant", own}:
                    with open(os.path.join(home, "config", "Scrivolant", name + ".ini"), "wb") as f:
                        f.write(b"[Start Daten]\r\nAnzahl Starts=3\r\n")
                e["SCRIVOLANT_APPDIR"] = appdir
            return e

        load = open("/proc/loadavg").read().split()[:3]
        print(f"load before: {' '.join(load)}   rounds: {args.rounds}   quiet: {QUIET_MS} ms", flush=True)
        results = {f: {p: [] for p in programs} for f in FILES}
        run = 0
        for r in range(args.rounds):
            for f in args.only.split(","):
                shift = (r + FILES.index(f)) % len(programs)
                order = programs[shift:] + programs[:shift]
                for program in order:
                    run += 1
                    env = env_for(program, run)
                    cmd = ["SciTE", paths[f]] if program == "scite" else [binary[program], "--new-instance", paths[f]]
                    m = measure(cmd, env, os.path.basename(paths[f]))
                    shutil.rmtree(os.path.join(appdir, "AutoRecover"), ignore_errors=True)
                    if isinstance(m, tuple):
                        results[f][program].append(m)
                    print(f"  round {r + 1} {f:8} {program:10} "
                          + (f"{m[0]:.3f} s {m[1] / 1024:.0f} MB {m[2]:.2f} s CPU" if isinstance(m, tuple) else m), flush=True)
        load = open("/proc/loadavg").read().split()[:3]
        print(f"load after: {' '.join(load)}")
        before = " before | ratio before |" if args.before else ""
        print(f"\n| file | SciTE | Scrivolant | ratio time (memory) |{before}\n|---|---|---|---|"
              + ("---|---|" if args.before else ""))
        for f in args.only.split(","):
            s, v = results[f]["scite"], results[f]["scrivolant"]
            if not s or not v:
                print(f"| {LABELS[f]} | {len(s)} runs | {len(v)} runs | - |")
                continue
            st, sm = statistics.median(x[0] for x in s), statistics.median(x[1] for x in s) / 1024
            vt, vm = statistics.median(x[0] for x in v), statistics.median(x[1] for x in v) / 1024
            sc, vc = statistics.median(x[2] for x in s), statistics.median(x[2] for x in v)
            row = (f"| {LABELS[f]} | {st:.2f} s / {sm:.0f} MB ({sc:.2f} s CPU) | {vt:.2f} s / {vm:.0f} MB ({vc:.2f} s CPU) | "
                   f"{vt / st:.2f} ({vm / sm:.2f}) |")
            if args.before and results[f]["before"]:
                b = results[f]["before"]
                bt, bm = statistics.median(x[0] for x in b), statistics.median(x[1] for x in b) / 1024
                bc = statistics.median(x[2] for x in b)
                row += f" {bt:.2f} s / {bm:.0f} MB ({bc:.2f} s CPU) | {bt / st:.2f} ({bm / sm:.2f}) |"
            print(row)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
