#!/usr/bin/env python3
"""The overlay feed through the headless command host, read with curl.

Enabling the overlay and pushing a document, curl on any path gets it back byte
for byte as compact JSON; a foreign Host is refused; a port out of range is an
argument error; a port in use is refused with the system's text; disabling
closes the port.

Usage: host_overlay_feed.py [BIN]   (BIN holds wrenhold-host; default:
$WRENHOLD_BIN or build/bin). Exits 77 (skipped) when the host or curl is missing.
"""
import errno
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "host"))
from host_client import SKIP, Host, bin_dir, check, run  # noqa: E402


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def curl(*args):
    """(HTTP status or 0 when nothing answered, body bytes)."""
    done = subprocess.run(["curl", "-s", "--max-time", "5", "-w", "\n%{http_code}", *args],
                          capture_output=True, timeout=15)
    body, _, status = done.stdout.rpartition(b"\n")
    return int(status or b"0"), body


def main():
    host_program = os.path.join(bin_dir(), "wrenhold-host")
    if not os.access(host_program, os.X_OK):
        print(f"skip: {host_program} is not built")
        return SKIP
    if shutil.which("curl") is None:
        print("skip: curl is not installed")
        return SKIP

    work = tempfile.mkdtemp(prefix="overlay-host-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"))
    host = Host(host_program, env, work)
    try:
        port = free_port()
        url = f"http://127.0.0.1:{port}"
        check(host.answer("obs_overlay_set_enabled", {"enabled": True, "port": port}) == {"id": 1, "result": None},
              "enabling answers null")
        check(curl(f"{url}/anything") == (200, b"null"), "before any update the feed is null")

        document = {"inVoice": True,
                    "users": [{"id": "42", "username": "Siân 🎧", "avatarUrl": None, "speaking": True,
                               "muted": False, "deafened": False}],
                    "settings": {"showNames": True, "avatarSize": 64, "grayscaleWhenSilent": False,
                                 "hideWhenSilent": False, "squareIcons": True}}
        compact = json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
        check(host.answer("obs_overlay_update_state", {"overlayState": document})["result"] is None,
              "pushing a document answers null")
        check(curl(f"{url}/anything") == (200, compact), "curl gets the pushed document byte for byte")
        check(curl("--compressed", f"http://localhost:{port}/favicon.ico") == (200, compact),
              "any path by the name localhost, asking for compression, gets the same bytes")
        check(curl("-X", "POST", "-d", "x=1", f"{url}/") == (200, compact), "a POST gets the same bytes")
        check(curl("-H", "Host: rebound.attacker.example", f"{url}/")[0] == 403, "a foreign Host is refused")

        out_of_range = host.answer("obs_overlay_set_enabled", {"enabled": True, "port": 70000})
        check("port" in out_of_range.get("error", ""), "a port out of range is an argument error naming port")

        check("error" not in host.answer("obs_overlay_set_enabled", {"enabled": False, "port": None}),
              "disabling answers")
        check(curl(f"{url}/")[0] == 0, "after disabling nothing answers on the port")

        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            held = holder.getsockname()[1]
            refused = host.answer("obs_overlay_set_enabled", {"enabled": True, "port": held})
            check(refused.get("error") == os.strerror(errno.EADDRINUSE),
                  f"a port in use is refused with the system's text ({refused.get('error')})")
        retried = host.answer("obs_overlay_set_enabled", {"enabled": True, "port": held})
        check("error" not in retried and curl(f"http://127.0.0.1:{held}/") == (200, compact),
              "after the port is freed an enable succeeds and serves the last document")
        check(host.close()[0] == 0, "the host ends cleanly with the server running")
    finally:
        host.kill()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    run(main)
