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
import http.server
import os
import signal
import subprocess
import sys
import threading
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
# How long the sink lets a receiver that has sent reports stay silent before the
# connection counts as lost (a killed receiver leaves ICE connected for far longer).
LOSS_GRACE = 12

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
    ("huge", "more than 256 kb"),
]


class HugeAnswer:
    """An endpoint that creates the resource but answers with a body far larger than any SDP:
    the sink must not read it whole, and must delete the resource again."""

    def __init__(self):
        self.deleted = threading.Event()
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                self.rfile.read(int(self.headers.get("Content-Length", "0")))
                body = b"v=0\r\n" + b"a=x\r\n" * (8 * 1024 * 1024 // 5)
                self.send_response(201)
                self.send_header("Content-Type", "application/sdp")
                self.send_header("Location", "/whip/resource/1")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                try:
                    self.wfile.write(body)
                except OSError:
                    pass  # the sink stopped reading, as it should

            def do_DELETE(self):
                owner.deleted.set()
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}/whip"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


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
        if mode == "huge":
            receiver = HugeAnswer()
        else:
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
            if mode == "huge":
                check(receiver.deleted.wait(timeout=2), "a resource created with a huge answer is deleted again")
            if mode == "garbage":
                check(receiver.wait(lambda l: l["event"] == "delete", timeout=2) is not None,
                      "a resource created with a useless answer is deleted again")
        finally:
            if receiver:
                receiver.close()

    # A receiver that goes away after the 201, while media flows: the launcher must not keep
    # publishing into nothing. It ends with a non-zero status and says the connection was lost.
    receiver = Receiver(receiver_program)
    child = None
    try:
        child = publish(launcher, receiver.url() + "/" + KEY, env)
        check(receiver.wait(lambda l: l["event"] == "first-frame", timeout=20) is not None, "media flows")
        lost_at = time.monotonic()
        receiver.process.kill()
        receiver.process.wait(timeout=5)
        try:
            out, err = child.communicate(timeout=LOSS_GRACE + SLACK + 5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.communicate()
            raise AssertionError("the launcher kept publishing to a receiver that went away")
        took = time.monotonic() - lost_at
        errors = [line for line in err.splitlines() if line.startswith("ERROR")]
        print(f"   receiver lost: exit {child.returncode} after {took:.2f} s: {errors[:1]}")
        check(child.returncode != 0, "a lost connection fails the launcher")
        check(took < LOSS_GRACE + SLACK, "within the grace for a silent receiver")
        check(any("connection lost" in line.lower() for line in errors), "the error line says the connection was lost")
        check(KEY not in out + err, "and prints no stream key")
    finally:
        if child and child.poll() is None:
            child.kill()
            child.communicate()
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
