#!/usr/bin/env python3
"""The driver of scripts/kill_campaign.sh, which sets up the display and the environment.

Every change sets the plot's length, breadth and facing to values that encode one increasing
number, so the stored record tells which change it came from. A change is acknowledged when a
second start handing over its link exits with 0, or when the saved preferences show the
profile's stamp as taken in. After each kill the stored record must come from the last
acknowledged change or from one sent after it, and nothing may have been set aside.
"""
import argparse
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import time

FACINGS = ["N", "NE", "E", "SE", "S", "SW", "W", "NW"]
SIDE = 99000  # lengths run 1..SIDE; the breadth counts the rounds
LINK_SCHEME = "davuzazizo"
STATE_KEY = "vaastu_state_v1"
SEEN_KEY = "tavo.profile_seen.vaastu"
PROFILE_STAMP_BASE = 1_700_000_000_000
# The defaults of a store that never saved a change.
DEFAULT_PLOT = (40, 30)


def encode(v):
    return 1 + v % SIDE, 1 + v // SIDE, FACINGS[v % len(FACINGS)]


def as_int(x):
    if isinstance(x, bool) or not isinstance(x, (int, float)):
        return None
    return int(x) if x == int(x) else None


class Campaign:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.bin = args.bin
        self.prefs = os.environ["VAASTU_PREFS_FILE"]
        self.prefs_dir = os.path.dirname(self.prefs)
        self.socket_path = os.environ["VAASTU_INSTANCE_NAME"]
        self.profile = os.path.join(os.environ["APPDATA"], "TAVO", "profile.json")
        self.app_log = os.path.join(args.work, "app.log")
        self.results = args.results
        self.next_v = 1
        self.acked = None  # the last acknowledged (or observed durable) change
        self.sent = []  # changes sent after it, oldest first
        self.profile_pending = None  # (value, stamp) of a profile not yet seen taken in
        self.violations = []
        self.horizon = 1.0  # seconds a trial takes when nothing interrupts it (running mean)
        self.previous_events = []
        self.stats = dict(links=0, acked_links=0, unanswered=0, profiles=0, profiles_taken=0,
                          kills_before_listen=0, takeovers=0, temp_left=0)
        self.known_aside = set()
        self.lenient = False  # after a reported fault: take what is stored as the start

    # --- Helpers ------------------------------------------------------------------------

    def listening(self):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(self.socket_path)
            return True
        except OSError:
            return False
        finally:
            s.close()

    def read_prefs(self):
        """(document or None, error text or None); a missing file is (None, None)."""
        try:
            with open(self.prefs, "rb") as f:
                raw = f.read()
        except FileNotFoundError:
            return None, None
        try:
            doc = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as e:
            return None, f"the preferences file does not parse: {e}"
        if not isinstance(doc, dict):
            return None, "the preferences file is not a JSON object"
        return doc, None

    def seen_stamp(self):
        doc, _ = self.read_prefs()
        seen = doc.get(SEEN_KEY) if doc else None
        return seen if isinstance(seen, int) else 0

    def write_profile(self, v, stamp):
        l, b, facing = encode(v)
        text = json.dumps({"plot_l": str(l), "plot_b": str(b), "facing": facing,
                           "_at": str(stamp), "_by": "kill-campaign"})
        tmp = self.profile + ".campaign-tmp"
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, self.profile)

    # --- One trial ----------------------------------------------------------------------

    def trial(self, n):
        rng = self.rng
        if self.profile_pending is None and rng.random() < 0.25:
            v = self.next_v
            self.next_v += 1
            self.profile_pending = (v, PROFILE_STAMP_BASE + v)
            self.write_profile(v, PROFILE_STAMP_BASE + v)
            self.sent.append(v)
            self.stats["profiles"] += 1
        links = rng.randint(1, 3)
        pauses = [rng.choice([0, 0, 0.003, 0.02]) for _ in range(links)]
        # Every eighth trial runs to its end before the kill: these measure how long a whole
        # trial takes, so the kill moments of the others spread over all of it.
        calibrating = n % 8 == 0
        settle_after = rng.uniform(0, 0.05)
        # A second start under way at the kill is killed with the window, or (half the time)
        # left to find no window and become the application itself.
        kill_sender_too = rng.random() < 0.5
        kill_fraction = rng.uniform(0, 1.1)
        events = []
        leftovers = self.leftover_processes()
        if leftovers:
            events.append(f"processes of the application still ran: {leftovers}")
            for pid in leftovers:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        t0 = time.monotonic()
        kill_at = t0 + (30.0 if calibrating else kill_fraction * self.horizon)

        with open(self.app_log, "wb") as log:
            app = subprocess.Popen([self.bin], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=log)
        killed = False
        finished = False

        def deadline_passed():
            return time.monotonic() >= kill_at

        def run():
            nonlocal finished
            while not self.listening():
                if deadline_passed():
                    self.stats["kills_before_listen"] += 1
                    return
                if app.poll() is not None:
                    events.append(f"the start ended by itself with {app.returncode}")
                    return
                time.sleep(0.004)
            events.append("listening")
            # Links wait until a profile written before them is taken in: which of the two the
            # application applies first is its own business, not the campaign's.
            if self.profile_pending:
                _, stamp = self.profile_pending
                while self.seen_stamp() < stamp:
                    if deadline_passed() or app.poll() is not None:
                        return
                    time.sleep(0.004)
                self.profile_taken()
                events.append("profile taken in")
            for i in range(links):
                v = self.next_v
                self.next_v += 1
                l, b, facing = encode(v)
                link = f"{LINK_SCHEME}://plot?l={l}&b={b}&facing={facing}"
                self.sent.append(v)
                self.stats["links"] += 1
                sender = subprocess.Popen([self.bin, link], stdin=subprocess.DEVNULL,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    rc = sender.wait(timeout=max(0.0, kill_at - time.monotonic()))
                except subprocess.TimeoutExpired:
                    events.append(f"link {v} in flight")
                    return sender
                if rc == 0:
                    self.acked = v
                    self.sent = []
                    self.stats["acked_links"] += 1
                    events.append(f"link {v} acknowledged")
                else:
                    self.stats["unanswered"] += 1
                    events.append(f"link {v} answered {rc}")
                if pauses[i]:
                    time.sleep(pauses[i])
            finished = True
            return None

        in_flight = run()
        if finished:
            if calibrating:
                self.horizon = 0.8 * self.horizon + 0.2 * (time.monotonic() - t0)
            # Killed at its planned moment, or soon when the work ended earlier.
            time.sleep(max(0.0, min(kill_at - time.monotonic(), settle_after)))
        if app.poll() is None:
            app.send_signal(signal.SIGKILL)
            killed = True
        app.wait()
        if not killed:
            events.append(f"the application ended before the kill with {app.returncode}")
        if in_flight is not None:
            if kill_sender_too and in_flight.poll() is None:
                in_flight.send_signal(signal.SIGKILL)
                in_flight.wait()
                events.append("in-flight sender killed too")
            else:
                self.settle_sender(in_flight, events)
        verdict = self.check(n, events, killed)
        self.previous_events = events
        return verdict

    def leftover_processes(self):
        """Processes of the binary under test still running between trials."""
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    if os.readlink(f"/proc/{entry}/exe") == self.bin:
                        found.append(int(entry))
                except OSError:
                    pass
        return found

    def settle_sender(self, sender, events):
        """Waits for a second start that was under way at the kill. One that had not reached
        the socket yet finds no window and becomes the application itself: it is killed as
        soon as it listens (its link counts as sent, not acknowledged)."""
        give_up = time.monotonic() + 10
        while True:
            rc = sender.poll()
            if rc is not None:
                events.append(f"in-flight link answered {rc}")
                if rc == 0:
                    # Confirmed just before the kill landed: acknowledged after all.
                    self.acked = self.sent[-1]
                    self.sent = []
                return
            if self.listening() or time.monotonic() > give_up:
                self.stats["takeovers"] += 1
                sender.send_signal(signal.SIGKILL)
                sender.wait()
                events.append("in-flight sender took over and was killed")
                return
            time.sleep(0.004)

    def profile_taken(self):
        v, _ = self.profile_pending
        self.profile_pending = None
        self.stats["profiles_taken"] += 1
        if v in self.sent:
            self.acked = v
            self.sent = self.sent[self.sent.index(v) + 1:]

    # --- Checks -------------------------------------------------------------------------

    def check(self, n, events, killed):
        with open(self.app_log, "rb") as f:
            if b"could not connect to display" in f.read():
                return "no display"
        problems = []
        if any(e.startswith("processes of the application still ran") for e in events):
            problems.append("a process of the application outlived its trial")
        if not killed:
            problems.append("the application was not running at the kill")
        aside = {name for name in os.listdir(self.prefs_dir) if ".corrupt-" in name}
        new_aside = aside - self.known_aside
        self.known_aside = aside
        if new_aside:
            problems.append(f"set aside: {sorted(new_aside)}")
        base = os.path.basename(self.prefs)
        self.stats["temp_left"] = sum(
            1 for name in os.listdir(self.prefs_dir) if name.startswith(base + ".") and
            ".corrupt-" not in name)
        doc, error = self.read_prefs()
        if error:
            problems.append(error)
        stored = None
        if doc is not None:
            unreadable = [k for k in doc if ".unreadable" in k]
            if unreadable:
                problems.append(f"values set aside: {unreadable}")
            if self.profile_pending and isinstance(doc.get(SEEN_KEY), int) and \
                    doc[SEEN_KEY] >= self.profile_pending[1]:
                self.profile_taken()
            text = doc.get(STATE_KEY)
            if text is not None:
                try:
                    state = json.loads(text) if isinstance(text, str) else None
                except ValueError:
                    state = None
                if not isinstance(state, dict):
                    problems.append(f"{STATE_KEY} is not a JSON object text")
                else:
                    l = as_int(state.get("aayadiLength"))
                    b = as_int(state.get("aayadiBreadth"))
                    facing = state.get("entranceFacing")
                    if (l, b) == DEFAULT_PLOT and facing in ("", None):
                        stored = 0
                    elif l is None or b is None or not 1 <= l <= SIDE or b < 1:
                        problems.append(f"plot {l} x {b} is no change sent")
                    else:
                        stored = (b - 1) * SIDE + (l - 1)
                        if facing != encode(stored)[2]:
                            problems.append(f"change {stored} stored with facing {facing!r}")
            elif self.acked is not None:
                problems.append(f"{STATE_KEY} is missing")
        elif not error and self.acked is not None:
            problems.append("the preferences file is missing")

        if stored is not None and not problems and self.lenient:
            # After a reported fault the stored value is the new starting point; a profile not
            # yet taken in stays sent.
            self.lenient = False
            self.acked = stored
            self.sent = [self.profile_pending[0]] if self.profile_pending else []
        elif stored is not None and not problems:
            allowed = ([self.acked] if self.acked is not None else [0]) + self.sent
            if stored not in allowed:
                problems.append(f"stored change {stored}, allowed {allowed}")
            elif stored != allowed[0]:
                # Durable from now on: nothing before it may come back.
                self.acked = stored
                self.sent = self.sent[self.sent.index(stored) + 1:]

        if problems:
            self.record(n, problems, events)

    def record(self, n, problems, events):
        folder = os.path.join(self.results, f"violation-{n:06d}")
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(self.prefs_dir):
            src = os.path.join(self.prefs_dir, name)
            if os.path.isfile(src):
                shutil.copy2(src, folder)
        for src in (self.app_log, self.profile):
            if os.path.isfile(src):
                shutil.copy2(src, folder)
        detail = {"trial": n, "problems": problems, "events": events, "acked": self.acked,
                  "sent": self.sent, "previous trial": self.previous_events}
        with open(os.path.join(folder, "detail.json"), "w") as f:
            json.dump(detail, f, indent=1)
        self.violations.append(detail)
        print(f"VIOLATION trial {n}: {'; '.join(problems)} (events: {', '.join(events)})",
              flush=True)
        # Carry on from what is stored, so one fault is reported once.
        doc, _ = self.read_prefs()
        if doc is None:
            try:
                os.remove(self.prefs)
            except FileNotFoundError:
                pass
        for name in os.listdir(self.prefs_dir):
            if ".corrupt-" in name:
                os.remove(os.path.join(self.prefs_dir, name))
        self.known_aside = set()
        self.lenient = True

    # --- The run ------------------------------------------------------------------------

    def run(self):
        start = time.monotonic()
        trials = self.args.trials
        # SIGTERM or Ctrl+C ends the run after the trial under way, with the summary.
        stop = []
        for sig in (signal.SIGTERM, signal.SIGINT):
            signal.signal(sig, lambda *_: stop.append(True))
        planned = trials
        for n in range(1, planned + 1):
            if stop:
                trials = n - 1
                print(f"stopped after {trials} of {planned} trials", flush=True)
                break
            for attempt in range(60):
                if self.trial(n) != "no display":
                    break
                print(f"trial {n}: no display, repeated", flush=True)
                time.sleep(1)
            else:
                sys.exit(f"kill_campaign: the display did not come back at trial {n}")
            if n % 100 == 0 or n == trials:
                wall = time.monotonic() - start
                print(f"trial {n}/{trials}: {len(self.violations)} violation(s), "
                      f"{wall / n:.3f} s per trial, {self.stats}", flush=True)
        wall = time.monotonic() - start
        print()
        print("kill campaign summary")
        print(f"  trials:     {trials}" + (f" (of {planned} planned)" if trials < planned else ""))
        print(f"  seed:       {self.args.seed}")
        print(f"  wall time:  {wall:.1f} s ({wall / max(1, trials):.3f} s per trial)")
        print(f"  changes:    {self.stats['links']} links sent, {self.stats['acked_links']} "
              f"acknowledged, {self.stats['profiles']} profile writes, "
              f"{self.stats['profiles_taken']} seen taken in")
        print(f"  kills before the socket listened: {self.stats['kills_before_listen']}, "
              f"senders that took over: {self.stats['takeovers']}, "
              f"temporary files left: {self.stats['temp_left']}")
        print(f"  violations: {len(self.violations)}")
        for d in self.violations:
            print(f"    trial {d['trial']}: {'; '.join(d['problems'])}")
        if self.violations:
            print(f"  evidence kept in {self.results}")
        return 1 if self.violations else 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--trials", type=int, required=True)
    p.add_argument("--seed", type=int, required=True)
    p.add_argument("--bin", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--results", required=True)
    sys.exit(Campaign(p.parse_args()).run())


if __name__ == "__main__":
    main()
