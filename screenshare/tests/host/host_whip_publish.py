#!/usr/bin/env python3
"""The native WHIP publisher for real, through the headless command host: the
screen of a private Xvfb and the system audio of a private PulseAudio null
sink, published by WrenholdStreamer and our whipsink to the local WHIP
receiver on loopback.

The support report is ok; the receiver decodes video frames and gets Opus
packets; the stream key is in no command line and no status event;
native_whip_publisher_stop makes the receiver see the DELETE, exactly one
stopped event follows, and no launcher is left running. A second share whose
receiver goes away after the 201 ends by itself: one stopped event within the
sink's grace for a lost connection plus a few seconds, and no launcher left.

Usage: host_whip_publish.py [BIN]   (BIN holds wrenhold-host, whip-receiver
and the gstreamer/ bundle; default: $WRENHOLD_BIN or build/bin). Exits 77
(skipped) when a program, Xvfb or PulseAudio is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "host"))
sys.path.insert(0, HERE)
from host_client import SKIP, Host, bin_dir, check, run  # noqa: E402
from whip_fixtures import Receiver, command_line, processes_named, start_pulseaudio, start_xvfb, stop_all  # noqa: E402

STREAM_KEY = "sk-Pr1vate key/with+marks"
ENCODED_KEY = "sk-Pr1vate%20key%2Fwith%2Bmarks"  # as the endpoint carries it
# How long the sink lets a receiver that has sent reports stay silent before the
# connection counts as lost.
LOSS_GRACE = 12


def main():
    host_program = os.path.join(bin_dir(), "wrenhold-host")
    receiver_program = os.path.join(bin_dir(), "whip-receiver")
    launcher = os.path.join(bin_dir(), "gstreamer", "linux-x86_64", "bin", "WrenholdStreamer")
    for program in (host_program, receiver_program, launcher):
        if not os.access(program, os.X_OK):
            print(f"skip: {program} is not built")
            return SKIP

    work = tempfile.mkdtemp(prefix="whip-host-")
    env = dict(os.environ, XDG_RUNTIME_DIR=work, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"),
               PULSE_SERVER="unix:" + os.path.join(work, "pulse", "native"),
               WRENHOLD_WHIP_ICE_LOCAL_ADDRESS="127.0.0.1")
    for name in ("WRENHOLD_GSTREAMER_BIN", "WRENHOLD_WHIP_TEST_SINK", "WRENHOLD_PLATFORM_PROFILE",
                 "WAYLAND_DISPLAY", "GST_PLUGIN_PATH"):
        env.pop(name, None)
    started = []
    receiver = None
    try:
        xvfb = start_xvfb()
        if not xvfb:
            print("skip: no Xvfb")
            return SKIP
        started.append(xvfb[0])
        env["DISPLAY"] = xvfb[1]
        env["XDG_SESSION_TYPE"] = "x11"
        daemon = start_pulseaudio(env)
        if not daemon:
            print("skip: the PulseAudio daemon did not come up")
            return SKIP
        started.append(daemon)
        receiver = Receiver(receiver_program)

        host = Host(host_program, env, work)
        support = host.call("native_whip_publisher_support", {"opts": {"forceRefresh": True}}, timeout=90)
        check(support["ok"] is True and support["reason"] is None, f"the support report is ok: {support.get('reason')}")
        check(support["gstPath"] == launcher, "the bundled WrenholdStreamer is the launcher")
        check(support["features"]["whipMuxer"] is True, "whipsink is found with the child environment")

        options = {"sourceId": "screen:0:0", "width": 640, "height": 360, "fps": 30, "bitrate": 1500000,
                   "includeAudio": True, "whip": {"url": receiver.url(), "streamKey": STREAM_KEY}}
        began = time.monotonic()
        started_reply = host.call("native_whip_publisher_start", {"opts": options}, timeout=30)
        check(started_reply["ok"] is True, f"the publisher starts: {started_reply.get('message')}")
        check(started_reply["captureMode"] == "monitor-dxgi", "a screen source id without a mode shares a monitor")
        publisher = started_reply["publisherId"]

        launchers = processes_named("WrenholdStreamer", host.process.pid)
        check(len(launchers) == 1, "one launcher runs")
        line = command_line(launchers[0])
        check("whipsink" in line and STREAM_KEY not in line and ENCODED_KEY not in line and "sk-Pr1vate" not in line,
              "the launcher's command line names no stream key")

        offer = receiver.wait(lambda l: l["event"] == "offer", timeout=15)
        # The receiver's HTTP library hands over the path percent-decoded.
        check(offer is not None and offer["path"] == "/whip/" + STREAM_KEY,
              "the offer is posted to the endpoint with the key in its path")
        check(offer["contentType"] == "application/sdp" and offer["authorization"] is None,
              "as application/sdp, with no separate token")
        first = receiver.wait(lambda l: l["event"] == "first-frame", timeout=15)
        check(first is not None, f"a first video frame is decoded ({time.monotonic() - began:.2f} s after start)")
        flowing = receiver.wait(lambda l: l["event"] == "stats" and l["videoFrames"] >= 20 and l["audioPackets"] >= 20,
                                timeout=15)
        check(flowing is not None, "decoded video frames and Opus packets keep arriving")

        check(host.call("native_whip_publisher_stop", {"publisherId": publisher}, timeout=30) == {"ok": True},
              "stop answers ok")
        check(receiver.wait(lambda l: l["event"] == "delete", timeout=10) is not None,
              "the receiver sees the DELETE of the resource")
        check(host.wait_event(lambda name, p: name == "native-whip-publisher-stopped" and p["publisherId"] == publisher,
                              timeout=10), "the stopped event arrives")
        time.sleep(0.6)  # a second one would come from another poll of the waiter
        stopped = [p for p in host.payloads("native-whip-publisher-stopped") if p["publisherId"] == publisher]
        check(len(stopped) == 1, f"exactly one stopped event: {stopped}")
        running = processes_named("WrenholdStreamer")
        check(not any(pid in running for pid in launchers), "no launcher is left running")

        # The receiver goes away while media flows: the share must not look live for ever.
        lost_receiver = Receiver(receiver_program)
        options["whip"]["url"] = lost_receiver.url()
        second = host.call("native_whip_publisher_start", {"opts": options}, timeout=30)
        check(second["ok"] is True, f"a second publisher starts: {second.get('message')}")
        second_id = second["publisherId"]
        second_launchers = processes_named("WrenholdStreamer", host.process.pid)
        check(lost_receiver.wait(lambda l: l["event"] == "first-frame", timeout=20) is not None,
              "the second share's media flows")
        lost_receiver.process.kill()
        lost_receiver.process.wait(timeout=5)
        lost_at = time.monotonic()
        check(host.wait_event(lambda name, p: name == "native-whip-publisher-stopped" and p["publisherId"] == second_id,
                              timeout=LOSS_GRACE + 8),
              "a lost receiver ends the share with a stopped event")
        print(f"   stopped {time.monotonic() - lost_at:.2f} s after the receiver went away")
        time.sleep(0.6)
        stopped = [p for p in host.payloads("native-whip-publisher-stopped") if p["publisherId"] == second_id]
        check(len(stopped) == 1, f"exactly one stopped event for the lost share: {stopped}")
        check(not any(pid in processes_named("WrenholdStreamer") for pid in second_launchers),
              "the lost share's launcher is gone")

        statuses = host.payloads("native-whip-publisher-status")
        messages = "\n".join(p["message"] for p in statuses)
        check(len(statuses) > 0, "status events arrived")
        check(STREAM_KEY not in messages and ENCODED_KEY not in messages and "sk-Pr1vate" not in messages,
              "no status event carries the stream key")
        check("WHIP resource created" in messages, "the page sees the resource being created")
        check(host.close()[0] == 0, "the host ends cleanly")
        print("passed")
        return 0
    finally:
        if receiver:
            receiver.close()
        stop_all(started)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    run(main)
