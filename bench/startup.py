#!/usr/bin/env python3
# Start-up: the whole FM_Client process until its login window is shown,
# against the bare window program, runs interleaved; prints one row.
# Usage: startup.py CLIENT BARE WORKDIR PLATFORM-LABEL
# The caller chooses the platform through the environment (QT_QPA_PLATFORM,
# DISPLAY); the row also says which OpenGL or WebEngine libraries the client
# had mapped when it reached its login window.
import os
import statistics
import subprocess
import sys
import time

client, bare, cwd, label = sys.argv[1:5]
client, bare = os.path.realpath(client), os.path.realpath(bare)
times = {client: [], bare: []}
peaks = {client: [], bare: []}
for _ in range(11):
    for prog, args in ((client, ["--quit-at-login"]), (bare, [])):
        t0 = time.perf_counter()
        child = subprocess.Popen([prog] + args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # wait4 gives this one child's own peak resident set (KiB on Linux).
        _, status, usage = os.wait4(child.pid, 0)
        times[prog].append((time.perf_counter() - t0) * 1e3)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"startup.py: {prog} ended with status {child.returncode}")
        peaks[prog].append(usage.ru_maxrss / 1024)

# The heavy libraries a run maps on its way to the login window, read from
# its maps while it runs.
HEAVY = ("libQt6WebEngine", "libLLVM", "libGLX_mesa", "libEGL_mesa", "_dri.so", "libgallium")
child = subprocess.Popen([client, "--quit-at-login"], cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
mapped = set()
while child.poll() is None:
    try:
        with open(f"/proc/{child.pid}/maps") as f:
            for line in f:
                name = line.rsplit("/", 1)[-1].strip()
                if any(h in name for h in HEAVY):
                    mapped.add(name)
    except OSError:
        break
child.wait()

c, b = statistics.median(times[client]), statistics.median(times[bare])
cm, bm = statistics.median(peaks[client]), statistics.median(peaks[bare])
print(f"start-up to the login window shown (whole process, {label}): {c:.1f} ms,"
      f" floor {b:.1f} ms (bare Qt window), ratio {c / b:.1f}x (aim <= 1.6x);"
      f" peak memory {cm:.1f} MiB, floor {bm:.1f} MiB, ratio {cm / bm:.1f}x (aim <= 1.6x);"
      f" GL/WebEngine libraries mapped: {', '.join(sorted(mapped)) or 'none'}")
