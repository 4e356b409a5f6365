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
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "host"))
from host_client import SKIP, Host, bin_dir, check, run  # noqa: E402
POLL_PERIOD = 15.0
MARGIN = 3.0  # the scan itself and a loaded machine


EVENT = "game-activity-state"


def state_event(predicate):
    return lambda name, payload: name == EVENT and predicate(payload)


def main():
    host_program = os.path.join(bin_dir(), "wrenhold-host")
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
        check(host.wait_event(state_event(lambda p: p == first), 0, 5) is not None, "and sends its state once")
        already = first["activity"] and first["activity"]["activityText"] == "Apex Legends"
        check(not already, "no Apex Legends runs before the test starts one")

        game_path = os.path.join(work, "r5apex.exe")
        shutil.copy2(sleep, game_path)
        seen_before = host.event_count()
        game = subprocess.Popen([game_path, "120"])
        started = time.monotonic()
        found = host.wait_event(state_event(lambda p: p["status"] == "active"
                                            and p["activity"]["processId"] == game.pid),
                                seen_before, POLL_PERIOD + MARGIN)
        check(found is not None, "the game is reported within one poll period")
        at, _, state = found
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
        found = host.wait_event(state_event(lambda p: p["status"] == "idle"), seen_before, POLL_PERIOD + MARGIN)
        check(found is not None, "idle is reported within one poll period after the game ends")
        print(f"   reported after {found[0] - ended:.1f} s")
        check(found[2]["activity"] is None, "with no activity")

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
        host.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    run(main)
