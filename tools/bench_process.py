"""What a running process costs, read from /proc: CPU time, wake-ups and
peak memory, and the summaries the benchmark prints."""

import os
import select
import statistics
import subprocess
import time


def _threads(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return []


def _thread_counts(pid):
    """{tid: (name, on-CPU ns, voluntary switches)} for every thread now."""
    counts = {}
    for tid in _threads(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                switches = next(int(line.split()[1]) for line in f
                                if line.startswith("voluntary_ctxt_switches:"))
        except (FileNotFoundError, ProcessLookupError, StopIteration):
            continue
        counts[tid] = (name, cpu, switches)
    return counts


class Sample:
    """CPU share of one core and wake-ups per second over an interval. A
    wake-up is a thread leaving a sleep: it shows as a voluntary switch when
    the thread sleeps again."""

    def __init__(self, pid, seconds):
        before, t0 = _thread_counts(pid), time.monotonic()
        time.sleep(seconds)
        after, t1 = _thread_counts(pid), time.monotonic()
        elapsed = t1 - t0
        self.cpu = 0.0
        self.wakeups = 0.0
        self.wakeups_by_thread = {}
        self.cpu_by_thread = {}
        for tid, (name, cpu, switches) in after.items():
            _, cpu0, switches0 = before.get(tid, (name, 0, 0))
            share = (cpu - cpu0) / 1e9 / elapsed
            self.cpu += share
            rate = (switches - switches0) / elapsed
            self.wakeups += rate
            key = "main thread" if tid == str(pid) else name
            self.wakeups_by_thread[key] = self.wakeups_by_thread.get(key, 0.0) + rate
            self.cpu_by_thread[key] = self.cpu_by_thread.get(key, 0.0) + share


def status_kb(pid, field):
    """A field of /proc/PID/status in kB, 0 where it is missing."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """On-CPU time of every thread of the process so far."""
    total = 0
    for tid in _threads(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue
    return total / 1e9


def peak_rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
    except FileNotFoundError:
        pass
    return float("nan")


def spread(values, unit, digits=1):
    """'median (min .. max) unit' over repeated runs."""
    if not values:
        return "no runs"
    fmt = f"{{:.{digits}f}}"
    return (fmt.format(statistics.median(values)) + f" {unit} (" + fmt.format(min(values)) +
            " .. " + fmt.format(max(values)) + f", {len(values)} runs)")


def ratio(game, floor, goal=None):
    """The ratio of the medians, with the goal it should meet."""
    if not game or not floor:
        return "no ratio"
    g, f = statistics.median(game), statistics.median(floor)
    text = f"{g / f:.2f} x" if f > 0 else ("1 (both 0)" if g == 0 else "no floor")
    return text + (f" (goal <= {goal} x)" if goal else "")




def start_printing(desktop, argv, last=None, seconds=10.0, attempts=3):
    """Starts a program on the desktop and reads what it prints up to the
    line starting with `last` (or its first line); returns the program, those lines (split) and
    when it was started. A fresh window manager now and then never maps the
    first window it is given, and SDL waits for that for good: such a run is
    ended and started again."""
    for attempt in range(attempts):
        started = time.monotonic_ns()
        # Unbuffered, so no line waits unseen in a buffer while select() waits.
        p = desktop.start(argv, stdout=subprocess.PIPE, bufsize=0)
        deadline, lines = time.monotonic() + seconds, []
        while not (lines and (last is None or lines[-1][0] == last)):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([p.stdout], [], [], left)[0]:
                break
            line = p.stdout.readline().decode().split()
            if not line:
                break  # it ended
            lines.append(line)
        else:
            return p, lines, started
        p.kill()
        p.wait()
        p.stdout.close()
    raise RuntimeError(f"{os.path.basename(argv[0])} showed no window in {attempts} tries")
