#!/usr/bin/env python3
"""Benchmark of the native WHIP publisher through the command host.

First frame: for BENCH_ROUNDS rounds (default 5), the wall time from sending
native_whip_publisher_start to the receiver's first decoded video frame
(the receiver stamps it with the wall clock). Goal: under 1.5 s.

CPU: the launcher's user+system CPU seconds per second over BENCH_CPU_SECONDS
(default 10) of steady publishing, against the floor: the same pipeline with
the WHIP sink replaced by fakesink (the host's WRENHOLD_WHIP_TEST_SINK
switch), so the ratio is WHIP's own cost. Goal: within 1.15x.

Usage: native_whip_publish.py BIN
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "host"))
sys.path.insert(0, os.path.join(HERE, "..", "screenshare", "tests", "host"))
from host_client import Host  # noqa: E402
from whip_fixtures import Receiver, processes_named, start_pulseaudio, start_xvfb, stop_all  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def options(url):
    return {"sourceId": "screen:0:0", "width": 1280, "height": 720, "fps": 30, "bitrate": 4000000,
            "includeAudio": True, "whip": {"url": url, "streamKey": "bench-key"}}


def launcher_cpu(host, receiver, seconds):
    """CPU seconds per second of the launcher over `seconds` of steady running."""
    reply = host.call("native_whip_publisher_start", {"opts": options(receiver.url())}, timeout=30)
    assert reply["ok"], reply
    time.sleep(3)  # past the start, the connection and the encoder's warm-up
    pid = processes_named("WrenholdStreamer", host.process.pid)[0]
    begin_cpu, begin = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    used = (cpu_seconds(pid) - begin_cpu) / (time.monotonic() - begin)
    host.call("native_whip_publisher_stop", {"publisherId": reply["publisherId"]}, timeout=30)
    return used


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    rounds = int(os.environ.get("BENCH_ROUNDS", "5"))
    cpu_window = float(os.environ.get("BENCH_CPU_SECONDS", "10"))
    work = tempfile.mkdtemp(prefix="whip-bench-")
    env = dict(os.environ, XDG_RUNTIME_DIR=work, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"),
               PULSE_SERVER="unix:" + os.path.join(work, "pulse", "native"),
               WRENHOLD_WHIP_ICE_LOCAL_ADDRESS="127.0.0.1", XDG_SESSION_TYPE="x11")
    for name in ("WRENHOLD_GSTREAMER_BIN", "WRENHOLD_WHIP_TEST_SINK", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    started = []
    try:
        xvfb = start_xvfb("1920x1080x24")
        started.append(xvfb[0])
        env["DISPLAY"] = xvfb[1]
        started.append(start_pulseaudio(env))
        receiver = Receiver(os.path.join(bin_dir, "whip-receiver"), lifetime=600)
        host = Host(os.path.join(bin_dir, "wrenhold-host"), env, work)
        support = host.call("native_whip_publisher_support", {"opts": {"forceRefresh": True}}, timeout=180)
        assert support["ok"], support

        first_frames = []
        for _ in range(rounds):
            seen = len(receiver.events("first-frame"))
            sent = time.time()
            reply = host.call("native_whip_publisher_start", {"opts": options(receiver.url())}, timeout=30)
            assert reply["ok"], reply
            receiver.wait(lambda l, seen=seen: l["event"] == "first-frame" and
                          len(receiver.events("first-frame")) > seen, timeout=20)
            frames = receiver.events("first-frame")
            if len(frames) <= seen:
                statuses = [p["message"][:200] for p in host.payloads("native-whip-publisher-status")[-5:]]
                raise SystemExit(f"no first frame in 20 s; receiver: {receiver.lines[-5:]}; launcher: {statuses}")
            first_frames.append(frames[seen]["at"] - sent * 1000)
            deletes = len(receiver.events("delete"))
            host.call("native_whip_publisher_stop", {"publisherId": reply["publisherId"]}, timeout=30)
            receiver.wait(lambda l, deletes=deletes: len(receiver.events("delete")) > deletes, timeout=10)
        whip = launcher_cpu(host, receiver, cpu_window)
        host.close()

        floor_host = Host(os.path.join(bin_dir, "wrenhold-host"), dict(env, WRENHOLD_WHIP_TEST_SINK="1"), work)
        floor = launcher_cpu(floor_host, receiver, cpu_window)
        floor_host.close()
        receiver.close()

        print(f"first frame after native_whip_publisher_start: median {statistics.median(first_frames):.0f} ms "
              f"(rounds: {', '.join(f'{v:.0f}' for v in first_frames)}; goal < 1500 ms)")
        print(f"launcher CPU at 1280x720 30 fps x264: WHIP {whip:.3f} s/s, fakesink floor {floor:.3f} s/s, "
              f"ratio {whip / floor:.3f} (goal <= 1.15)")
        return 0
    finally:
        stop_all([p for p in started if p])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
