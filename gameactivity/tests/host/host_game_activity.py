#!/usr/bin/env python3
"""Game detection through the headless command host, with the real poll period.

With detection switched on, a process named r5apex.exe (a copy of sleep) must
show up in a game-activity-state event as "Apex Legends" within one poll period
(15 s), and the state must turn idle within one period after it ends. The host
must end at once when its input closes, even with its poll thread asleep.

Usage: host_game_activity.py [BIN]   (BIN holds wrenhold-host; default:
$WRENHOLD_BIN or build/bin). Exits 77 (skipped) when the host is not built.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
POLL_PERIOD = 15.0
MARGIN = 3.0  # the scan itself and a loaded machine


class Host:
    """wrenhold-host on pipes; answers and events arrive on a reader thread."""

    def __init__(self, program, env, cwd):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env, cwd=cwd, text=True)
        self.events = []  # (arrival time, payload) of game-activity-state
        self.answers = {}
        self.lock = threading.Condition()
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self.process.stderr.read, daemon=True).start()

    def _read(self):
        for text in self.process.stdout:
            line = json.loads(text)
            with self.lock:
                if line.get("event") == "game-activity-state":
                    self.events.append((time.monotonic(), line["payload"]))
                elif "id" in line:
                    self.answers[line["id"]] = line
                self.lock.notify_all()

    def call(self, cmd, args=None):
        self.next_id += 1
        ident = self.next_id
        self.process.stdin.write(json.dumps({"id": ident, "cmd": cmd, "args": args or {}}) + "\n")
        self.process.stdin.flush()
        with self.lock:
            if not self.lock.wait_for(lambda: ident in self.answers, timeout=20):
                raise AssertionError(f"no answer to {cmd}")
            answer = self.answers[ident]
        if "error" in answer:
            raise AssertionError(f"{cmd} rejected: {answer['error']}")
        return answer["result"]

    def wait_event(self, predicate, after, timeout):
        """The first event after index `after` that matches, with its arrival time."""
        def found():
            return next(((at, p) for at, p in self.events[after:] if predicate(p)), None)
        with self.lock:
            self.lock.wait_for(lambda: found() is not None, timeout=timeout)
            return found()

    def event_count(self):
        with self.lock:
            return len(self.events)

    def close(self):
        self.process.stdin.close()
        started = time.monotonic()
        try:
            code = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the host did not end after its input closed")
        return code, time.monotonic() - started


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print("ok -", message)


def main():
    bin_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.environ.get(
        "WRENHOLD_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "..", "build", "bin")))
    host_program = os.path.join(bin_dir, "wrenhold-host")
    if not os.access(host_program, os.X_OK):
        print(f"skip: {host_program} is not built")
        return SKIP
    sleep = shutil.which("sleep")

    work = tempfile.mkdtemp(prefix="gameactivity-host-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"))
    game = None
    host = Host(host_program, env, work)
    try:
        first = host.call("set_game_activity_enabled", {"enabled": True})
        check(first["enabled"] is True and first["status"] in ("idle", "active"),
              f"switching on scans at once ({first['status']})")
        check(host.wait_event(lambda p: p == first, 0, 5) is not None, "and sends its state once")
        already = first["activity"] and first["activity"]["activityText"] == "Apex Legends"
        check(not already, "no Apex Legends runs before the test starts one")

        game_path = os.path.join(work, "r5apex.exe")
        shutil.copy2(sleep, game_path)
        seen_before = host.event_count()
        game = subprocess.Popen([game_path, "120"])
        started = time.monotonic()
        found = host.wait_event(lambda p: p["status"] == "active"
                                and p["activity"]["processId"] == game.pid, seen_before, POLL_PERIOD + MARGIN)
        check(found is not None, "the game is reported within one poll period")
        at, state = found
        print(f"   reported after {at - started:.1f} s")
        activity = state["activity"]
        check(activity["activityType"] == "Playing" and activity["activityText"] == "Apex Legends"
              and activity["processName"] == "r5apex.exe", "as Apex Legends, by its process name")
        check(isinstance(activity["activityStartedAt"], int)
              and abs(activity["activityStartedAt"] - time.time()) < POLL_PERIOD + MARGIN + 5,
              "with its start time in seconds")
        check(state["lastError"] is None and state["enabled"] is True, "and no error")

        seen_before = host.event_count()
        game.kill()
        game.wait(timeout=10)
        ended = time.monotonic()
        found = host.wait_event(lambda p: p["status"] == "idle", seen_before, POLL_PERIOD + MARGIN)
        check(found is not None, "idle is reported within one poll period after the game ends")
        print(f"   reported after {found[0] - ended:.1f} s")
        check(found[1]["activity"] is None, "with no activity")

        invalidated = host.call("invalidate_game_activity_catalog")
        check(invalidated["ok"] is True and invalidated["state"]["status"] == "idle", "a forced scan agrees")

        with open(os.path.join(work, "config", "app.wrenhold.desktop", "desktop-settings.json")) as settings:
            check(json.load(settings)["gameActivityEnabled"] is True, "the switch is kept in the desktop settings")

        code, took = host.close()
        check(code == 0, "the host ends cleanly")
        print(f"   ended {took:.2f} s after its input closed")
        check(took < 1.0, "without waiting for the sleeping poll thread")
        print("passed")
        return 0
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait(timeout=10)
        if host.process.poll() is None:
            host.process.kill()
            host.process.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print("FAILED:", failure)
        sys.exit(1)
