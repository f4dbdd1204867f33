"""Driver of bench/large_document.sh: makes the documents, runs both sides
interleaved and prints the best times and the worst ratios. The edit ratio
takes the time until the page on screen shows the edit."""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_document import make_document  # noqa: E402

programs, fixture = sys.argv[1], sys.argv[2]
quorvix = os.path.join(programs, "quorvix")
edit_program = os.path.join(programs, "large_document_edit")
rounds = int(os.environ.get("ROUNDS", "5"))
sizes = [1, 1000, 10000]


def private_env(folder):
    env = dict(os.environ)
    env.update(HOME=folder, TMPDIR=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    return env


def first_page(doc, env_base):
    """Seconds from process start to the first page painted, and the
    resident size in MB once it is shown."""
    folder = tempfile.mkdtemp(prefix="quorvix-bench-")
    env = private_env(folder)
    env.update(env_base)
    env["QUORVIX_REPORT_FIRST_PAGE"] = "1"
    start = time.perf_counter()
    proc = subprocess.Popen([quorvix, doc], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    try:
        seen = None
        buffered = b""
        deadline = start + 60
        while seen is None and time.perf_counter() < deadline:
            ready, _, _ = select.select([proc.stderr], [], [], 0.5)
            if not ready:
                if proc.poll() is not None:
                    break
                continue
            chunk = os.read(proc.stderr.fileno(), 4096)
            if not chunk:
                break
            buffered += chunk
            if b"first page painted" in buffered:
                seen = time.perf_counter() - start
        if seen is None:
            raise RuntimeError("quorvix did not report its first page for %s" % doc)
        time.sleep(0.5)  # the neighbours rendered ahead count too
        rss_kb = 0
        with open("/proc/%d/status" % proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    rss_kb = int(line.split()[1])
        return seen, rss_kb / 1024.0
    finally:
        proc.terminate()
        proc.wait()
        shutil.rmtree(folder, ignore_errors=True)


def timed(command, env=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return time.perf_counter() - start


def pdftoppm(doc, scratch):
    return timed(["pdftoppm", "-r", "96", "-f", "1", "-l", "1", doc, os.path.join(scratch, "page")])


def our_edit(doc, env_base):
    """Seconds until the page shows the edit, and until it is rendered again
    from the document."""
    folder = tempfile.mkdtemp(prefix="quorvix-bench-")
    env = private_env(folder)
    env.update(env_base)
    try:
        out = subprocess.run([edit_program, doc], check=True, capture_output=True, text=True, env=env).stdout
        times = dict(line.split() for line in out.splitlines() if line.endswith(tuple("0123456789")))
        if "shown-ms" not in times or "edit-ms" not in times:
            raise RuntimeError("no edit time for %s" % doc)
        return int(times["shown-ms"]) / 1000.0, int(times["edit-ms"]) / 1000.0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def qpdf_edit(doc, scratch):
    out = os.path.join(scratch, "overlaid.pdf")
    start = time.perf_counter()
    subprocess.run(["qpdf", doc, "--overlay", fixture, "--from=1", "--to=1", "--", out], check=True)
    shutil.copyfile(out, os.path.join(scratch, "copy.pdf"))
    return time.perf_counter() - start


def start_display():
    """A display of its own under Xvfb, as a person's would be; offscreen
    when there is no Xvfb."""
    if not shutil.which("Xvfb"):
        return None, {"QT_QPA_PLATFORM": "offscreen"}
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return xvfb, {"DISPLAY": ":" + number.decode().strip(), "QT_QPA_PLATFORM": "xcb"}


def start_session_bus():
    """The session's message bus a person's desktop has: without one, every
    start of the program would first start a bus helper of its own. None
    when the machine has no bus daemon."""
    if not shutil.which("dbus-daemon"):
        return None, {}
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.terminate()
        bus.wait()
        return None, {}
    return bus, {"DBUS_SESSION_BUS_ADDRESS": address}


def main():
    work = tempfile.mkdtemp(prefix="large-document-")
    xvfb = None
    bus = None
    try:
        docs = {n: make_document(work, n, fixture) for n in sizes}
        xvfb, display = start_display()
        bus, session = start_session_bus()
        display.update(session)
        best = {n: {"ours": 1e9, "pdftoppm": 1e9, "edit": 1e9, "rendered": 1e9, "qpdf": 1e9, "mb": 0.0}
                for n in sizes}
        for round_ in range(rounds):
            for n in sizes:
                doc = docs[n]
                # Each side goes first in turn, so neither always meets a
                # cold or a warm cache.
                pairs = [("ours", lambda: first_page(doc, display)), ("pdftoppm", lambda: pdftoppm(doc, work))]
                edits = [("edit", lambda: our_edit(doc, display)), ("qpdf", lambda: qpdf_edit(doc, work))]
                if round_ % 2:
                    pairs.reverse()
                    edits.reverse()
                for name, run in pairs + edits:
                    result = run()
                    if name == "ours":
                        seconds, mb = result
                        best[n]["mb"] = max(best[n]["mb"], mb)
                    elif name == "edit":
                        seconds, rendered = result
                        best[n]["rendered"] = min(best[n]["rendered"], rendered)
                    else:
                        seconds = result
                    best[n][name] = min(best[n][name], seconds)
        worst = [0.0, 0.0, 0.0]
        for n in sizes:
            b = best[n]
            first = b["ours"] / b["pdftoppm"]
            edit = b["edit"] / b["qpdf"]
            print("%5d pages, %6.1f MB: first page %.3f s (pdftoppm %.3f s, %.2fx); edit shown %.3f s, rendered %.3f s"
                  " (qpdf+copy %.3f s, %.2fx); memory %.0f MB" %
                  (n, os.path.getsize(docs[n]) / 1e6, b["ours"], b["pdftoppm"], first, b["edit"], b["rendered"],
                   b["qpdf"], edit, b["mb"]))
            worst = [max(worst[0], first), max(worst[1], edit), max(worst[2], b["mb"])]
        print("ratios: first-page %.2f edit %.2f memory-mb %.0f" % tuple(worst))
    finally:
        for process in (bus, xvfb):
            if process:
                process.terminate()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
