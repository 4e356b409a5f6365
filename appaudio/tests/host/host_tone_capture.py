#!/usr/bin/env python3
"""Application audio capture through the headless command host and the real
helper, against a private PulseAudio daemon.

Two players play 440 Hz and 1000 Hz tones. Capturing the first must stream
data events whose decoded samples hold 440 Hz and not 1000 Hz; two sessions
run at once; stopping reports the kill; a helper that cannot find its target
ends on its own; a host with no helper beside it refuses to start.

Usage: host_tone_capture.py [BIN]   (BIN holds wrenhold-host and
WrenholdAppAudioCapture; default: $WRENHOLD_BIN or build/bin). Exits 77
(skipped) when a binary or PulseAudio is missing.
"""
import base64
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "host"))
from host_client import SKIP, Host, bin_dir, check, run  # noqa: E402

RATE = 48000


def tone_wav(path, frequency, seconds):
    frames = bytearray()
    for i in range(int(RATE * seconds)):
        value = int(0.5 * 32767 * math.sin(2 * math.pi * frequency * i / RATE))
        frames += struct.pack("<hh", value, value)
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def tone_power(samples, frequency):
    """Goertzel power of one frequency, normalised by the block length."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / RATE)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + coefficient * s1 - s2, s1
    return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (len(samples) ** 2)


def of(host, name, capture_id):
    return [p for p in host.payloads(name) if p.get("captureId") == capture_id]


def samples_of(host, capture_id):
    data = b"".join(base64.b64decode(p["chunkBase64"]) for p in of(host, "app-audio-capture-data", capture_id))
    assert len(data) % 8 == 0, "data events must hold whole frames"
    floats = struct.unpack("<%df" % (len(data) // 4), data)
    return floats[0::2]  # channel 0


def stopped(capture_id):
    return lambda name, payload: name == "app-audio-capture-stopped" and payload.get("captureId") == capture_id


def main():
    host_program = os.path.join(bin_dir(), "wrenhold-host")
    helper = os.path.join(bin_dir(), "WrenholdAppAudioCapture")
    for program in (host_program, helper):
        if not os.access(program, os.X_OK):
            print(f"skip: {program} is not built")
            return SKIP
    for tool in ("pulseaudio", "pactl", "paplay"):
        if shutil.which(tool) is None:
            print(f"skip: {tool} is not installed")
            return SKIP

    work = tempfile.mkdtemp(prefix="appaudio-host-")
    env = dict(os.environ, XDG_RUNTIME_DIR=work, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_STATE_HOME=os.path.join(work, "state"), PULSE_SERVER="unix:" + os.path.join(work, "pulse", "native"))
    env.pop("DISPLAY", None)  # window handles must not resolve against a real desktop
    started = []
    try:
        daemon_env = dict(env)
        daemon_env.pop("PULSE_SERVER")
        daemon = subprocess.Popen(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                                   "--load=module-native-protocol-unix",
                                   "--load=module-null-sink sink_name=test rate=48000"],
                                  env=daemon_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(daemon)
        for _ in range(150):
            listing = subprocess.run(["pactl", "list", "short", "sinks"], env=env, capture_output=True, text=True)
            if "test" in listing.stdout:
                break
            time.sleep(0.1)
        else:
            print("skip: the PulseAudio daemon did not come up")
            return SKIP

        players = {}
        for frequency in (440, 1000):
            path = os.path.join(work, f"tone{frequency}.wav")
            tone_wav(path, frequency, 30)
            players[frequency] = subprocess.Popen(["paplay", path], env=env)
            started.append(players[frequency])
        time.sleep(0.5)

        host = Host(host_program, env, work)
        support = host.call("desktop_audio_capture_support")
        check(support["platform"] == "linux" and support["appAudio"] == {"available": True, "helperPath": helper},
              "support names the helper beside the host")

        first = host.call("app_audio_capture_start", {"opts": {"processId": players[440].pid}})
        second = host.call("app_audio_capture_start", {"opts": {"processId": players[1000].pid,
                                                                "sourceId": "window:77:0"}})
        check(first["ok"] and second["ok"] and first["sampleRate"] == 48000 and first["channels"] == 2,
              "two sessions start at once")
        time.sleep(2.5)
        for session in (first, second):
            check(host.call("app_audio_capture_stop", {"captureId": session["captureId"]}) == {"ok": True},
                  "stop answers ok")
            check(host.wait_event(stopped(session["captureId"])), "the stopped event arrives")
            payload = of(host, "app-audio-capture-stopped", session["captureId"])
            check(payload == [{"captureId": session["captureId"], "code": None, "signal": signal.SIGKILL}],
                  "a stopped helper reports the kill once")

        time.sleep(0.3)  # let the readers drain
        for session, wanted, other in ((first, 440, 1000), (second, 1000, 440)):
            samples = samples_of(host, session["captureId"])[RATE // 5:]  # past the stream's start
            check(len(samples) > RATE, f"{wanted} Hz session streamed {len(samples)} frames")
            rms = math.sqrt(sum(x * x for x in samples) / len(samples))
            wanted_power, other_power = tone_power(samples, wanted), tone_power(samples, other)
            print(f"   rms={rms:.3f} power({wanted})={wanted_power:.3e} power({other})={other_power:.3e}")
            check(rms > 0.1 and wanted_power > 100 * other_power,
                  f"the decoded samples hold {wanted} Hz and not {other} Hz")
            statuses = "".join(p["message"] for p in of(host, "app-audio-capture-status", session["captureId"]))
            check("info: capture started" in statuses or "info: pid=" in statuses, "helper lines reach the page")

        lost = host.call("app_audio_capture_start", {"opts": {"sourceId": "window:123456:0"}})
        check(lost["ok"], "a window target starts the helper")
        check(host.wait_event(stopped(lost["captureId"])), "a helper that cannot resolve its window ends")
        check(of(host, "app-audio-capture-stopped", lost["captureId"]) ==
              [{"captureId": lost["captureId"], "code": 1, "signal": None}], "and reports its own exit code 1")
        check(host.close()[0] == 0, "the host ends cleanly")

        bare = os.path.join(work, "bare")
        os.makedirs(bare)
        shutil.copy2(host_program, bare)
        lonely = Host(os.path.join(bare, "wrenhold-host"), env, bare)
        check(lonely.call("desktop_audio_capture_support")["appAudio"]["available"] is False,
              "a host without a helper reports it unavailable")
        check(lonely.call("app_audio_capture_start", {"opts": {"processId": players[440].pid}})["reason"] ==
              "unavailable", "and refuses to start")
        lonely.close()
        print("passed")
        return 0
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    run(main)
