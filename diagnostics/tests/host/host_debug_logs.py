#!/usr/bin/env python3
"""Debug logs through the headless command host.

Entries of every shape, written with voice_debug_log and client_debug_log,
must land in $XDG_STATE_HOME/app.wrenhold.desktop/logs as one compact JSON line
each, in the order they were sent; voice entries reach the console window only
while it is open; the logs folder is made again when it disappears.

Usage: host_debug_logs.py [BIN]   (BIN holds wrenhold-host; default:
$WRENHOLD_BIN or build/bin). Exits 77 (skipped) when the host is not built.
"""
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "host"))
from host_client import SKIP, Host, bin_dir, check, run  # noqa: E402

# Entries as a page sends them, with the line each must become.
ENTRIES = [
    ("hello", '"hello"'),
    ({"at": 1700000000000, "level": "info", "scope": "livekit", "message": "joined room",
      "details": {"room": "r 1", "tracks": [1, 2]}},
     '{"at":1700000000000,"level":"info","scope":"livekit","message":"joined room",'
     '"details":{"room":"r 1","tracks":[1,2]}}'),
    (None, "null"),
    (42, "42"),
    ([True, "x", None], '[true,"x",null]'),
    ({"message": "one\ntwo\r\nthree"}, '{"message":"one\\ntwo\\r\\nthree"}'),
    ({"message": "a\u2028b\u2029c\u0085d"}, '{"message":"a\\u2028b\\u2029c\\u0085d"}'),
    ({"message": "zürich ☎"}, '{"message":"zürich ☎"}'),
]


def read_lines(path):
    with open(path, "rb") as log:
        data = log.read()
    check(data.endswith(b"\n"), f"{os.path.basename(path)} ends with a line feed")
    return data[:-1].decode("utf-8").split("\n")


def main():
    host_program = os.path.join(bin_dir(), "wrenhold-host")
    if not os.access(host_program, os.X_OK):
        print(f"skip: {host_program} is not built")
        return SKIP

    work = tempfile.mkdtemp(prefix="diagnostics-host-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"))
    logs = os.path.join(work, "state", "app.wrenhold.desktop", "logs")
    host = Host(host_program, env, work)
    try:
        paths = host.call("get_debug_log_paths")
        check(paths == {"voiceDebug": os.path.join(logs, "voice-debug.log"),
                        "clientDebug": os.path.join(logs, "client-debug.log"),
                        "logsDir": logs, "crashDumps": None}, "the paths name the logs folder")

        for entry, _ in ENTRIES:
            check(host.call("voice_debug_log", {"entry": entry}) is None, f"voice entry {entry!r} answers null")
            check(host.call("client_debug_log", {"entry": entry}) is None, f"client entry {entry!r} answers null")
        expected = [line for _, line in ENTRIES]
        for name in ("voice-debug.log", "client-debug.log"):
            lines = read_lines(os.path.join(logs, name))
            check(lines == expected, f"{name} holds one compact JSON line per entry, in order")
            check([json.loads(line) for line in lines] == [entry for entry, _ in ENTRIES],
                  f"and each line of {name} reads back as its entry")
        check(host.payloads("voice-debug-entry") == [], "no voice entry is sent while the console is closed")

        check(host.call("set_voice_debug_console_enabled", {"enabled": True}) == {"ok": True, "enabled": True},
              "the console opens")
        entry = {"level": "warn", "scope": "rtc", "message": "ice restart"}
        host.call("voice_debug_log", {"entry": entry})
        host.call("client_debug_log", {"entry": {"message": "not for the console"}})
        check(host.payloads("voice-debug-entry") == [entry], "the open console gets voice entries only, as they were sent")
        check(host.call("set_voice_debug_console_enabled", {"enabled": False}) == {"ok": True, "enabled": False},
              "the console closes")

        shutil.rmtree(logs)
        host.call("client_debug_log", {"entry": "after the folder went"})
        check(read_lines(os.path.join(logs, "client-debug.log")) == ['"after the folder went"'],
              "the next entry makes the logs folder again")

        metrics = host.call("get_app_metrics")
        pids = [row["pid"] for row in metrics["rows"]]
        check(host.process.pid in pids and metrics["count"] == len(pids) and metrics["totalMB"] > 0,
              "the memory snapshot holds the host itself")

        check(host.close()[0] == 0, "the host ends cleanly")
        print("passed")
        return 0
    finally:
        host.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    run(main)
