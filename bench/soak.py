#!/usr/bin/env python3
"""The soak's driver and judge; bench/soak.sh starts the program and calls it twice.

    soak.py drive  --work DIR --pid PID --display :N --minutes M --seed S
    soak.py report --work DIR --exit-status STATUS --drive-status N

drive: while the program runs in developer mode, saves data/script.txt and a shader of the
work folder's copy in turn, broken and mended alternately, and after each save waits for the
reload's log line and then for the error panel to come (broken) or go (mended) in a grab of
the window; presses the developer keys at random moments from a seeded generator; keeps the
demo clock short of the end time with J; samples memory, GL objects and the log every 10 s
into samples.csv. What it did goes to drive.json.

report: reads drive.json, samples.csv and the log, prints the figures and the verdict (also
into summary.txt) and exits 0 on a pass, 1 on a fail.
"""
import argparse
import collections
import json
import os
import random
import re
import subprocess
import sys
import time

SAMPLE_S = 10
SCRIPT = "data/script.txt"
SHADER = "data/shaders/feedback.fs"
SHADER_NAME = "feedback"
WIDTH, HEIGHT = 640, 360
# The demo ends at 199 s of demo time. The clock follows the music, not the frames, so a stalled
# frame (a reload on a loaded machine takes seconds) still moves it: J (back to the jump time,
# 15 s) is pressed from 160 s on, and Right only below 150 s.
KEEP_BELOW_MS = 160000
RIGHT_BELOW_MS = 150000
# How long a reload's log line and then the panel's change may take on a busy machine running
# software GL at a frame or two a second.
CHECK_LIMIT_S = 180
STARTUP_LIMIT_S = 900
# Flat means: the line fitted over the samples after the warm-up rises by no more than these.
# The reloads (one every 10 s or so: script, shaders and scene restarts) are where a leak would
# sit: a render target of this window (640x360 RGBA, 900 KB) lost per reload is about 5 MB/min,
# a 10 KB block lost per reload about 60 KB/min. Developer mode keeps every frame's time by
# design (16 bytes a frame: 10 KB/min at 10 fps). The allocator and the driver's caches step
# the resident size up and down by tens of MB, and hold a level for many minutes: an hour's
# resident sizes sat between 510 and 563 MB in steps of 4 to 16 MB with no leak under them.
# So the fine bound is for the heap in use (what malloc has handed out and not had back, which
# the program writes beside its GL counts), and the resident size gets the bound it can
# resolve, a tenth of one render target per reload. Both are judged by the Theil-Sen line (the
# median of the slopes between every two samples), which a few steps do not move while a
# steady leak moves it fully; the least-squares line is reported beside it. Short runs cannot
# tell a leak from a step: memory is judged only over MEMORY_MIN_FIT_MIN minutes or more after
# the warm-up. Where the program cannot say its heap, the resident size gets the fine bound.
HEAP_SLOPE_KB_PER_MIN = 50.0
RSS_SLOPE_KB_PER_MIN = 500.0
MEMORY_MIN_FIT_MIN = 20.0
# GL objects are whole and their count has no noise: one object lost every ten minutes is
# 0.1/min; a steady run is 0.
GL_SLOPE_PER_MIN = 0.1
WARMUP_MIN = 5.0
# How long a save waits after the last reload key (see Driver.last_load).
RELOAD_KEY_SETTLE_S = 12.0

GL_KINDS = ["textures", "programs", "shaders", "buffers", "framebuffers", "renderbuffers"]
CSV_FIELDS = ["elapsed_s", "demo_ms", "rss_kb", "heap_kb"] + GL_KINDS + ["highest_name", "program_real_ms",
                                                               "log_bytes", "log_lines", "new_lines"]
STAMP = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d     ")


# ---------------------------------------------------------------- the program seen from outside

def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def read_gl_stats(path):
    """The program's one-line file: real=MS demo=MS textures=N ... highest=N."""
    try:
        with open(path) as f:
            line = f.readline()
    except OSError:
        return None
    fields = dict(part.split("=", 1) for part in line.split() if "=" in part)
    try:
        return {key: int(value) for key, value in fields.items()}
    except ValueError:
        return None


def grab(display, fmt="rawvideo", out="-"):
    args = ["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-draw_mouse", "0", "-video_size", f"{WIDTH}x{HEIGHT}",
            "-i", f"{display}+0,0", "-frames:v", "1"]
    args += ["-f", "rawvideo", "-pix_fmt", "rgb24", out] if fmt == "rawvideo" else [out]
    result = subprocess.run(args, capture_output=True, timeout=120)
    return result.stdout if result.returncode == 0 else None


def panel_shown(rgb):
    """The error panel's accent strip: its orange (237, 115, 77) at 0.9 over the picture, a few
    pixels from the left edge, with the panel's dark box beside it, row after row. The scenes
    have copper lines of their own, but never this colour against this dark for 20 rows."""
    if not rgb or len(rgb) < WIDTH * HEIGHT * 3:
        return None

    def px(x, y):
        i = (y * WIDTH + x) * 3
        return rgb[i], rgb[i + 1], rgb[i + 2]

    for x in range(3, 16):
        run = 0
        for y in range(HEIGHT):
            r, g, b = px(x, y)
            box = px(x + 3, y)
            if 200 <= r <= 245 and 90 <= g <= 140 and 55 <= b <= 110 and max(box) <= 70:
                run += 1
                if run >= 20:
                    return True
            else:
                run = 0
    return False


class LogTail:
    """The log's new whole lines since the last look."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""

    def new_lines(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return []
        self.offset += len(data)
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        return [line.decode("utf-8", "replace") for line in lines]


def message(line):
    """The text after the stamp, and whether there was one."""
    if STAMP.match(line):
        return line[24:], True
    return line, False


# ---------------------------------------------------------------- drive

class Save:
    def __init__(self, index, path, broken, style, before, at):
        self.index, self.path, self.broken, self.style = index, path, broken, style
        self.before = before        # "file changed" lines of this path before the save
        self.at = at
        self.wall = time.strftime("%H:%M:%S", time.gmtime())
        self.state = "reload"       # then "panel", then "done"
        self.reload_after = None    # seconds from the save to its reload line
        self.panel_after = None     # seconds from the reload line to the panel's change
        self.failure = None
        self.next_grab = 0.0

    def record(self):
        return {"index": self.index, "utc": self.wall, "path": self.path, "broken": self.broken, "style": self.style,
                "reload_after_s": self.reload_after, "panel_after_s": self.panel_after,
                "failure": self.failure}


class Driver:
    def __init__(self, args):
        self.work = args.work
        self.pid = args.pid
        self.display = args.display
        self.minutes = args.minutes
        self.rng = random.Random(args.seed)
        self.env = dict(os.environ, DISPLAY=args.display)
        self.log = LogTail(os.path.join(self.work, "log.txt"))
        self.stats_path = os.path.join(self.work, "gl-stats.txt")
        self.base = {SCRIPT: self.read(SCRIPT), SHADER: self.read(SHADER)}
        self.reload_lines = collections.Counter()
        # Every reload (a key's, a save's, the start-up's) writes one "loadShaders()" line; a save
        # waits until the reloads asked for so far have all happened, so none of them reads its
        # file. Each ask counts from what was seen, so a reload nobody asked for (the start-up's)
        # cannot stand in for one that is still on its way.
        self.loads_seen = 0
        self.loads_asked = 0
        self.load_waits = 0
        # A key held over two frames reloads twice (J: once before its jump, once after), so a
        # save also waits until the reloads have been quiet for a while. Under load a frame takes
        # a second or more and the frames take the key events one at a time, so a key can stay
        # held for several frames: in one hour a key's third reload came 3 s after its second
        # and read the save written in between. A save therefore also waits a while after the
        # last reload key.
        self.last_load = 0.0
        self.last_reload_key = -RELOAD_KEY_SETTLE_S
        self.log_lines = 0
        self.new_lines = 0
        self.saves = []
        self.pending = None
        self.keys = collections.Counter()
        self.key_failures = 0
        self.marks = 0
        self.paused = False
        self.unpause_at = None
        self.samples = None
        self.t0 = None
        self.notes = []
        self.saved_shots = set()

    def path(self, rel):
        return os.path.join(self.work, rel)

    def read(self, rel):
        with open(self.path(rel)) as f:
            return f.read()

    def pump_log(self):
        for line in self.log.new_lines():
            self.log_lines += 1
            self.new_lines += 1
            text, _ = message(line)
            if text.startswith("file changed: "):
                self.reload_lines[text[len("file changed: "):].split(",", 1)[0]] += 1
            elif text == "loadShaders()":
                self.loads_seen += 1
                self.last_load = time.monotonic()

    def elapsed(self):
        return time.monotonic() - self.t0

    # -- keys
    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=60)
        if result.returncode != 0:
            self.key_failures += 1
        return result.returncode == 0

    def press(self, key, label=None):
        self.keys[label or key] += 1
        if key in ("F1", "F2", "J"):
            self.last_reload_key = time.monotonic()
        if self.xdotool("key", key) and key in ("F1", "F2", "J"):
            self.ask_load()

    def ask_load(self):
        self.loads_asked = max(self.loads_asked, self.loads_seen) + 1

    def mark(self):
        # Enter held and let go: one timing mark in the log.
        self.keys["Enter"] += 1
        if self.xdotool("keydown", "Return"):
            time.sleep(self.rng.uniform(0.3, 1.5))
            self.xdotool("keyup", "Return")
            self.marks += 1

    def random_key(self, demo_ms, save_due):
        # The frames take the key events one at a time, so a reload key is read a while after
        # it was pressed: one between a save and its reload line would read the new file first
        # and put its errors before the line that says the file changed. A save that is due
        # waits for the reload keys to settle, so none is pressed meanwhile.
        reload_ok = not save_due and (self.pending is None or self.pending.state != "reload")
        choices = [("Left", 2), ("shift+Left", 1), ("Enter", 2)]
        if reload_ok:
            choices += [("F1", 2), ("F2", 1), ("J", 1)]
        if demo_ms is not None and demo_ms < RIGHT_BELOW_MS:
            choices += [("Right", 1), ("shift+Right", 1)]
        if not self.paused:
            choices += [("space", 1)]
        keys, weights = zip(*choices)
        key = self.rng.choices(keys, weights)[0]
        if key == "Enter":
            self.mark()
        elif key == "space":
            self.press("space")
            self.paused = True
            self.unpause_at = time.monotonic() + self.rng.uniform(2, 8)
        else:
            self.press(key)

    # -- saves
    def save(self):
        index = len(self.saves)
        # Script broken, script mended, shader broken, shader mended, and again.
        rel = SCRIPT if index % 4 < 2 else SHADER
        broken = index % 2 == 0
        base = self.base[rel]
        if rel == SCRIPT:
            extra = f"\nsoakbroken {index}\n{{\n\tvalue = {index}\n}}\n" if broken else f"\n# soak edit {index}\n"
        else:
            extra = f"\nsoak broken {index};\n" if broken else f"\n// soak edit {index}\n"
        style = self.rng.choice(["in place", "by rename"])
        target = self.path(rel)
        if style == "in place":
            with open(target, "w") as f:
                f.write(base + extra)
        else:
            # An editor's atomic save: a file of another name renamed over it.
            temp = target + ".soak-new"
            with open(temp, "w") as f:
                f.write(base + extra)
            os.replace(temp, target)
        self.ask_load()
        self.pending = Save(index, rel, broken, style, self.reload_lines[rel], time.monotonic())
        self.saves.append(self.pending)

    def check(self, save):
        now = time.monotonic()
        if save.state == "reload":
            if self.reload_lines[save.path] > save.before:
                save.reload_after = round(now - save.at, 2)
                save.state = "panel"
                save.reload_seen = now
            elif now - save.at > CHECK_LIMIT_S:
                save.failure = "no reload line"
                save.state = "done"
            return
        if save.state == "panel" and now >= save.next_grab:
            save.next_grab = now + 1.0
            shown = panel_shown(grab(self.display))
            if shown is None:
                self.notes.append(f"save {save.index}: a grab of the window failed")
            elif shown == save.broken:
                save.panel_after = round(now - save.reload_seen, 2)
                save.state = "done"
                name = "panel-shown.png" if save.broken else "panel-cleared.png"
                if name not in self.saved_shots:
                    grab(self.display, "png", os.path.join(self.work, name))
                    self.saved_shots.add(name)
            elif now - save.reload_seen > CHECK_LIMIT_S:
                save.failure = "panel not shown" if save.broken else "panel not cleared"
                save.state = "done"

    # -- samples
    def sample(self, out):
        stats = read_gl_stats(self.stats_path) or {}
        try:
            log_bytes = os.path.getsize(self.path("log.txt"))
        except OSError:
            log_bytes = 0
        heap = stats.get("heap", -1)
        row = [round(self.elapsed(), 1), stats.get("demo", ""), rss_kb(self.pid) or "", heap if heap >= 0 else ""]
        row += [stats.get(kind, "") for kind in GL_KINDS]
        row += [stats.get("highest", ""), stats.get("real", ""), log_bytes, self.log_lines, self.new_lines]
        out.write(",".join(str(value) for value in row) + "\n")
        out.flush()
        self.new_lines = 0
        return stats

    def run(self):
        started = time.monotonic()
        while read_gl_stats(self.stats_path) is None:
            if not alive(self.pid) or time.monotonic() - started > STARTUP_LIMIT_S:
                self.notes.append("the program never drew its first frame")
                return self.finish(False, started)
            time.sleep(1)
        self.startup_s = round(time.monotonic() - started, 1)
        self.t0 = time.monotonic()
        end = self.t0 + self.minutes * 60
        next_sample = self.t0
        next_save = self.t0 + self.rng.uniform(5, 10)
        next_key = self.t0 + self.rng.uniform(2, 8)
        last_jump = 0.0
        demo_ms = None
        self.highest_demo_ms = 0
        self.stalls = 0
        last_real = None
        with open(self.path("samples.csv"), "w") as out:
            out.write(",".join(CSV_FIELDS) + "\n")
            while True:
                now = time.monotonic()
                if not alive(self.pid):
                    self.notes.append(f"the program ended after {round(self.elapsed())} s")
                    return self.finish(False, started)
                # Past the end, only a save whose check is under way is finished.
                if now >= end and (self.pending is None or self.pending.state == "done"):
                    break
                self.pump_log()
                stats = read_gl_stats(self.stats_path)
                if stats:
                    demo_ms = stats.get("demo")
                    self.highest_demo_ms = max(self.highest_demo_ms, demo_ms or 0)
                if now >= next_sample:
                    sampled = self.sample(out)
                    if last_real is not None and sampled.get("real") == last_real:
                        self.stalls += 1
                    last_real = sampled.get("real")
                    next_sample += SAMPLE_S
                if self.pending is not None:
                    self.check(self.pending)
                    if self.pending.state == "done":
                        self.pending = None
                        next_save = time.monotonic() + self.rng.uniform(3, 8)
                elif now >= next_save and now < end:
                    if (self.loads_seen >= self.loads_asked and now - self.last_load >= 3.0
                            and now - self.last_reload_key >= RELOAD_KEY_SETTLE_S):
                        self.save()
                    elif now - next_save > CHECK_LIMIT_S:
                        # A key's reload that never came; counted, and the saves go on.
                        self.load_waits += 1
                        self.loads_asked = self.loads_seen
                reload_ok = self.pending is None or self.pending.state != "reload"
                if demo_ms is not None and demo_ms >= KEEP_BELOW_MS and reload_ok and now - last_jump > 15:
                    self.press("J", "J (keep-alive)")
                    last_jump = now
                elif self.unpause_at is not None and now >= self.unpause_at:
                    self.press("space")
                    self.paused = False
                    self.unpause_at = None
                elif now >= next_key and now < end:
                    self.random_key(demo_ms, self.pending is None and now >= next_save)
                    next_key = time.monotonic() + self.rng.uniform(2, 10)
                time.sleep(0.5)
            if self.paused:
                self.press("space")
                self.paused = False
            time.sleep(2)
            self.pump_log()
            self.sample(out)
        # Alive: the process, and its frame loop, which rewrites the stats file every second.
        first = (read_gl_stats(self.stats_path) or {}).get("real")
        time.sleep(5)
        second = (read_gl_stats(self.stats_path) or {}).get("real")
        looping = alive(self.pid) and first is not None and second is not None and second != first
        if not looping:
            self.notes.append("at the end the frame loop did not move within 5 s")
        return self.finish(looping, started)

    def finish(self, alive_at_end, started):
        if self.pending is not None and self.pending.state != "done":
            self.pending.failure = self.pending.failure or "the run ended before its check"
        record = {
            "minutes": self.minutes,
            "driven_s": round(self.elapsed(), 1) if self.t0 else 0,
            "startup_s": getattr(self, "startup_s", None),
            "alive_at_end": alive_at_end,
            "saves": [save.record() for save in self.saves],
            "keys": dict(self.keys),
            "key_failures": self.key_failures,
            "marks_pressed": self.marks,
            "highest_demo_ms": getattr(self, "highest_demo_ms", 0),
            "stalled_samples": getattr(self, "stalls", 0),
            "key_reloads_missing": self.load_waits,
            "notes": self.notes,
        }
        with open(self.path("drive.json"), "w") as f:
            json.dump(record, f, indent=1)
        return 0 if alive_at_end else 1


# ---------------------------------------------------------------- report

RELOAD = [re.compile(p) for p in (
    r"file changed: data/script\.txt, reloading script and shaders",
    r"file changed: data/shaders/\w+\.fs, reloading shaders",
    r"loading script data/script\.txt", r"Parsing done!", r"loadShaders\(\)", r"-{13}",
    r"shader #\d+: \w+", r"compiling shader \w+")]
SCRIPT_ERROR = re.compile(r"!! parse error on line\(\d+\) : unknown block")
INFO_LOG = re.compile(r"\d+:\d+\(\d+\): (error|warning): ")
LOOKUP = re.compile(rf"Cannot find (uniform variable|attrib) \w+ in shader {SHADER_NAME}")
GL_ERROR = re.compile(r"OpenGL error! \w+ : GL_INVALID_OPERATION")
OUT_OF_SYNC = re.compile(r"audio out of sync! timer elapsed time = -?\d+ audio timer = -?\d+ delta = -?\d+")
MARK = re.compile(r"-?\d+ -?\d+")
SHUTDOWN = [re.compile(p) for p in (
    r"demo stopped!", r"TextureManager::dumpUnusedImages\(\)", r"ShaderManager::dumpUnusedShaders\(\)",
    r"-{19}", r"  unused (texture|shader): \S+", r"demo quitting\.\.")]
STARTUP_TROUBLE = re.compile(r"(?i)error|cannot|can't|fail")


def classify_log(lines, saves):
    """Every line by kind; lines no rule expects go to 'unexpected'. Which error lines are
    expected follows the saves: the k-th "file changed" line is the k-th save's reload."""
    kinds = collections.Counter()
    unexpected = []
    reload_mismatch = []
    phase = "startup"
    script_broken = shader_broken = shader_was_broken = False
    in_info_log = False
    changed = 0
    for number, line in enumerate(lines, 1):
        text, stamped = message(line)
        if phase == "startup":
            if text == "starting demo now!":
                phase = "run"
            elif STARTUP_TROUBLE.search(text):
                unexpected.append((number, line))
            kinds["start-up"] += 1
            continue
        if text == "demo stopped!":
            phase = "shutdown"
        if phase == "shutdown":
            if text == "" or any(p.fullmatch(text) for p in SHUTDOWN):
                kinds["shut-down"] += 1
            else:
                unexpected.append((number, line))
            continue
        if text == "":
            kinds["blank"] += 1
            continue
        if not stamped:
            if in_info_log and INFO_LOG.match(text):
                kinds["shader compile error"] += 1
            elif MARK.fullmatch(text):
                kinds["timing mark"] += 1
            else:
                unexpected.append((number, line))
            continue
        in_info_log = False
        if text.startswith("file changed: "):
            path = text[len("file changed: "):].split(",", 1)[0]
            if changed < len(saves):
                save = saves[changed]
                if save["path"] != path:
                    reload_mismatch.append((number, save["index"], path))
                if save["path"] == SCRIPT:
                    script_broken = save["broken"]
                else:
                    shader_was_broken = shader_broken
                    shader_broken = save["broken"]
            else:
                reload_mismatch.append((number, None, path))
            changed += 1
            kinds["reload"] += 1
        elif any(p.fullmatch(text) for p in RELOAD):
            kinds["reload"] += 1
        elif SCRIPT_ERROR.fullmatch(text) and script_broken:
            kinds["script parse error"] += 1
        elif text == "output from fragment shader:" and shader_broken:
            kinds["shader compile error"] += 1
            in_info_log = True
        elif INFO_LOG.match(text) and shader_broken:
            kinds["shader compile error"] += 1
            in_info_log = True
        elif LOOKUP.fullmatch(text) and shader_broken:
            kinds["uniform look-up in the broken shader"] += 1
        elif GL_ERROR.fullmatch(text) and (shader_broken or shader_was_broken):
            kinds["GL error left by the broken shader"] += 1
        elif OUT_OF_SYNC.fullmatch(text):
            kinds["audio out of sync"] += 1
        else:
            unexpected.append((number, line))
    return kinds, unexpected, reload_mismatch, changed, phase


def slope(xs, ys):
    n = len(xs)
    if n < 3:
        return None
    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    if sxx == 0:
        return None
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx


def theil_sen(xs, ys):
    slopes = sorted((ys[j] - ys[i]) / (xs[j] - xs[i])
                    for i in range(len(xs)) for j in range(i + 1, len(xs)) if xs[j] != xs[i])
    if not slopes:
        return None
    mid = len(slopes) // 2
    return slopes[mid] if len(slopes) % 2 else (slopes[mid - 1] + slopes[mid]) / 2


def read_samples(path):
    rows = []
    with open(path) as f:
        header = f.readline().strip().split(",")
        for line in f:
            values = line.strip().split(",")
            row = {}
            for key, value in zip(header, values):
                try:
                    row[key] = float(value) if value != "" else None
                except ValueError:
                    row[key] = None
            rows.append(row)
    return rows


def report(args):
    work = args.work
    out_lines = []

    def say(text=""):
        out_lines.append(text)
        print(text)

    fails = []
    try:
        with open(os.path.join(work, "drive.json")) as f:
            drive = json.load(f)
    except OSError:
        print("soak: no drive.json, the driver did not finish")
        return 1
    with open(os.path.join(work, "log.txt"), "rb") as f:
        lines = f.read().decode("utf-8", "replace").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = read_samples(os.path.join(work, "samples.csv")) if os.path.exists(os.path.join(work, "samples.csv")) else []

    say(f"== soak summary ({work})")
    say(f"driven {drive['driven_s'] / 60:.1f} min of {drive['minutes']} (start-up to the first frame "
        f"{drive['startup_s']} s); the demo clock's highest time {drive['highest_demo_ms'] / 1000:.1f} s of 199")
    if not drive["alive_at_end"]:
        fails.append("the program was not alive and drawing at the end")
    if drive["stalled_samples"]:
        say(f"samples in which the frame loop had not moved for 10 s: {drive['stalled_samples']}")

    saves = drive["saves"]
    broken = [s for s in saves if s["broken"]]
    mended = [s for s in saves if not s["broken"]]
    shown = [s for s in broken if not s["failure"]]
    cleared = [s for s in mended if not s["failure"]]
    say(f"saves: {len(saves)} ({sum(s['path'] == SCRIPT for s in saves)} script, "
        f"{sum(s['path'] == SHADER for s in saves)} shader; "
        f"{sum(s['style'] == 'by rename' for s in saves)} by rename)")
    say(f"broken saves shown in the panel: {len(shown)} of {len(broken)}; good saves that cleared it: "
        f"{len(cleared)} of {len(mended)}")
    reloads = sorted(s["reload_after_s"] for s in saves if s["reload_after_s"] is not None)
    panels = sorted(s["panel_after_s"] for s in saves if s["panel_after_s"] is not None)
    if reloads:
        say(f"save to reload line: median {reloads[len(reloads) // 2]} s, longest {reloads[-1]} s; reload line to "
            f"panel change: median {panels[len(panels) // 2] if panels else '-'} s, longest "
            f"{panels[-1] if panels else '-'} s")
    for s in saves:
        if s["failure"]:
            fails.append(f"save {s['index']} ({s['path']}, {'broken' if s['broken'] else 'good'}): {s['failure']}")

    keys = drive["keys"]
    say("key presses: " + ", ".join(f"{k} {v}" for k, v in sorted(keys.items())) + f" (total {sum(keys.values())})")
    if drive.get("key_reloads_missing"):
        fails.append(f"{drive['key_reloads_missing']} times a reload key's reload never came")
    if drive["key_failures"]:
        fails.append(f"xdotool failed {drive['key_failures']} times")

    kinds, unexpected, mismatch, changed, phase = classify_log(lines, saves)
    say(f"log: {len(lines)} lines, {os.path.getsize(os.path.join(work, 'log.txt'))} bytes")
    for kind, count in kinds.most_common():
        say(f"  {count:8d}  {kind}")
    say(f"timing marks: {kinds['timing mark']} for {drive['marks_pressed']} Enter presses")
    if kinds["timing mark"] != drive["marks_pressed"]:
        fails.append(f"{kinds['timing mark']} timing marks for {drive['marks_pressed']} Enter presses")
    if changed != len(saves):
        fails.append(f"{changed} reloads on save for {len(saves)} saves")
    for number, index, path in mismatch[:5]:
        fails.append(f"log line {number}: reload of {path}, expected save {index}'s file")
    if unexpected:
        fails.append(f"{len(unexpected)} unexpected log lines")
        say("unexpected log lines (first 20):")
        for number, line in unexpected[:20]:
            say(f"  {number}: {line}")
    if "demo quitting.." not in [message(line)[0] for line in lines[-3:]]:
        fails.append("the log does not end with demo quitting..")
    status = args.exit_status
    say(f"exit after Escape: {status}")
    if status != "0":
        fails.append(f"exit after Escape: {status}")

    # Flatness after the warm-up.
    warmup_s = min(WARMUP_MIN * 60, 0.4 * drive["minutes"] * 60)
    good = [r for r in rows if r.get("rss_kb") is not None and r.get("textures") is not None]
    late = [r for r in good if r["elapsed_s"] >= warmup_s]
    if len(late) < 3:
        fails.append(f"only {len(late)} samples after the warm-up")
    else:
        xs = [r["elapsed_s"] / 60 for r in late]
        first, after, last = good[0], late[0], late[-1]
        rss_kb = [r["rss_kb"] for r in late]
        rss = slope(xs, rss_kb)
        robust = theil_sen(xs, rss_kb)
        fit_min = xs[-1] - xs[0]
        say(f"samples: {len(good)}, warm-up {warmup_s / 60:.1f} min, {len(late)} after it ({fit_min:.1f} min)")
        say(f"RSS: start {first['rss_kb'] / 1024:.1f} MB, after the warm-up {after['rss_kb'] / 1024:.1f} MB, "
            f"end {last['rss_kb'] / 1024:.1f} MB; lowest/highest after the warm-up "
            f"{min(rss_kb) / 1024:.1f}/{max(rss_kb) / 1024:.1f} MB")
        heap_rows = [r for r in late if r.get("heap_kb") is not None]
        has_heap = len(heap_rows) == len(late)
        rss_bound = RSS_SLOPE_KB_PER_MIN if has_heap else HEAP_SLOPE_KB_PER_MIN
        say(f"RSS slope: Theil-Sen {robust:+.1f} KB/min (bound {rss_bound:g}), least squares {rss:+.1f} KB/min")
        judged = fit_min >= MEMORY_MIN_FIT_MIN
        if not judged:
            say(f"memory not judged: {fit_min:.1f} min after the warm-up, fewer than {MEMORY_MIN_FIT_MIN:g}")
        elif robust is None or robust > rss_bound:
            fails.append(f"resident memory grows {robust:+.1f} KB/min")
        if has_heap:
            heap_kb = [r["heap_kb"] for r in late]
            heap_robust = theil_sen(xs, heap_kb)
            say(f"heap in use: start {first['heap_kb'] / 1024:.1f} MB, after the warm-up {after['heap_kb'] / 1024:.1f} MB, "
                f"end {last['heap_kb'] / 1024:.1f} MB; lowest/highest after the warm-up "
                f"{min(heap_kb) / 1024:.1f}/{max(heap_kb) / 1024:.1f} MB")
            say(f"heap slope: Theil-Sen {heap_robust:+.1f} KB/min (bound {HEAP_SLOPE_KB_PER_MIN:g}), "
                f"least squares {slope(xs, heap_kb):+.1f} KB/min")
            if judged and (heap_robust is None or heap_robust > HEAP_SLOPE_KB_PER_MIN):
                fails.append(f"heap in use grows {heap_robust:+.1f} KB/min")
        else:
            say("heap in use: not written by the program")
        parts = []
        for kind in GL_KINDS + ["highest_name"]:
            s = slope(xs, [r[kind] for r in late])
            s = 0.0 if s is None else s
            parts.append(f"{kind} {int(first[kind])}/{int(after[kind])}/{int(last[kind])} "
                         f"(range {int(min(r[kind] for r in late))}-{int(max(r[kind] for r in late))}, {s:+.3f}/min)")
            if kind != "highest_name" and abs(s) > GL_SLOPE_PER_MIN:
                fails.append(f"GL {kind} slope {s:+.3f} per minute")
        total = slope(xs, [sum(r[k] for k in GL_KINDS) for r in late]) or 0.0
        say("GL objects start/after warm-up/end: " + "; ".join(parts))
        say(f"GL objects in all: slope {total:+.3f}/min (bound {GL_SLOPE_PER_MIN:g} per kind)")
        say(f"log growth after the warm-up: {slope(xs, [r['log_bytes'] for r in late]) / 1024:.1f} KB/min")
    for note in drive["notes"]:
        say(f"note: {note}")

    say("")
    if fails:
        say("SOAK FAILED:")
        for fail in fails:
            say(f"  - {fail}")
    else:
        say("SOAK PASSED")
    with open(os.path.join(work, "summary.txt"), "w") as f:
        f.write("\n".join(out_lines) + "\n")
    return 1 if fails else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    drive = sub.add_parser("drive")
    drive.add_argument("--work", required=True)
    drive.add_argument("--pid", type=int, required=True)
    drive.add_argument("--display", required=True)
    drive.add_argument("--minutes", type=float, required=True)
    drive.add_argument("--seed", type=int, required=True)
    rep = sub.add_parser("report")
    rep.add_argument("--work", required=True)
    rep.add_argument("--exit-status", default="")
    rep.add_argument("--drive-status", default="0")
    args = parser.parse_args()
    if args.command == "drive":
        return Driver(args).run()
    return report(args)


if __name__ == "__main__":
    sys.exit(main())
