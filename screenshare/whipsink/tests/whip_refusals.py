#!/usr/bin/env python3
"""WrenholdStreamer and whipsink against endpoints that refuse or misbehave.

One table: each row runs a small publishing pipeline against the local WHIP
receiver told to misbehave (or a port nothing listens on). Each must end the
launcher with a non-zero status within the sink's timeout (plus the launcher's
own teardown), print an ERROR line naming the reason, never print the stream
key, and leave no launcher behind. Then a stop while the offer is in flight
must end the launcher within one second.

Usage: whip_refusals.py [BIN]   (BIN holds whip-receiver and the gstreamer/
bundle; default: $WRENHOLD_BIN or build/bin). Exits 77 (skipped) when a
program is missing.
"""
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "host"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "host"))
from host_client import SKIP, bin_dir, check, run  # noqa: E402
from whip_fixtures import Receiver, free_port, processes_named  # noqa: E402

KEY = "refusal-Secret-7731"
TIMEOUT = 10  # the sink's whole-exchange deadline in these runs
# What the launcher may take beyond the deadline: its teardown and exit.
SLACK = 4

PIPELINE = ["videotestsrc", "is-live=true", "!", "video/x-raw,width=160,height=120,framerate=15/1", "!",
            "x264enc", "tune=zerolatency", "speed-preset=ultrafast", "!", "h264parse", "!",
            "rtph264pay", "config-interval=-1", "pt=96", "!", "whipsink", "name=whip", f"timeout={TIMEOUT}"]

# mode of the receiver (None: nothing listens), and the words the error line must hold
CASES = [
    ("status:401", "unauthorized"),
    ("status:403", "unauthorized"),
    ("status:404", "not found"),
    ("status:500", "server error"),
    ("status:503", "server error"),
    ("garbage", "invalid sdp answer"),
    ("silent", "timeout"),
    ("close", "connection closed"),
    (None, "connection refused"),
]


def publish(launcher, url, env):
    return subprocess.Popen([launcher, "-e"] + PIPELINE, env=dict(env, WRENHOLD_WHIP_ENDPOINT=url),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def main():
    receiver_program = os.path.join(bin_dir(), "whip-receiver")
    launcher = os.path.join(bin_dir(), "gstreamer", "linux-x86_64", "bin", "WrenholdStreamer")
    for program in (receiver_program, launcher):
        if not os.access(program, os.X_OK):
            print(f"skip: {program} is not built")
            return SKIP
    env = dict(os.environ, WRENHOLD_WHIP_ICE_LOCAL_ADDRESS="127.0.0.1", GST_DEBUG="2,whipsink:4")
    env.pop("GST_PLUGIN_PATH", None)

    for mode, reason in CASES:
        receiver = Receiver(receiver_program, mode) if mode else None
        try:
            url = (receiver.url() if receiver else f"http://127.0.0.1:{free_port()}/whip") + "/" + KEY
            began = time.monotonic()
            child = publish(launcher, url, env)
            try:
                out, err = child.communicate(timeout=TIMEOUT + SLACK + 5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.communicate()
                raise AssertionError(f"{mode}: the launcher did not end")
            took = time.monotonic() - began
            errors = [line for line in err.splitlines() if line.startswith("ERROR")]
            print(f"   {mode}: exit {child.returncode} after {took:.2f} s: {errors[:1]}")
            check(child.returncode != 0, f"{mode}: the launcher fails")
            check(took < TIMEOUT + SLACK, f"{mode}: within the timeout")
            check(any(reason in line.lower() for line in errors), f"{mode}: the error line says {reason!r}")
            check(KEY not in out + err, f"{mode}: the stream key is printed nowhere")
            check(child.pid not in processes_named("WrenholdStreamer"), f"{mode}: nothing is left running")
            if mode == "garbage":
                check(receiver.wait(lambda l: l["event"] == "delete", timeout=2) is not None,
                      "a resource created with a useless answer is deleted again")
        finally:
            if receiver:
                receiver.close()

    # A stop while the offer is in flight: the receiver holds the request.
    receiver = Receiver(receiver_program, "silent")
    try:
        child = publish(launcher, receiver.url() + "/" + KEY, dict(env, GST_DEBUG="2"))
        check(receiver.wait(lambda l: l["event"] == "connection", timeout=10) is not None, "the offer is in flight")
        time.sleep(0.2)
        stopped_at = time.monotonic()
        child.send_signal(signal.SIGTERM)
        try:
            out, err = child.communicate(timeout=5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.communicate()
            raise AssertionError("a stop in flight did not end the launcher")
        took = time.monotonic() - stopped_at
        print(f"   stop in flight: exit {child.returncode} after {took:.2f} s")
        check(took < 1.0, "a stop while the offer is in flight ends within one second")
        check(KEY not in out + err, "and prints no stream key")
    finally:
        receiver.close()
    print("passed")
    return 0


if __name__ == "__main__":
    run(main)
