"""Pieces the native WHIP publisher's scripts share: the local WHIP receiver,
a private Xvfb, a private PulseAudio with a null sink, and process checks.
Every wait has a deadline."""
import json
import os
import shutil
import subprocess
import threading
import time


class Receiver:
    """tools/whip-receiver on 127.0.0.1; its JSON lines are collected as they come."""

    def __init__(self, program, mode="ok", lifetime=120):
        self.process = subprocess.Popen([program, "--mode", mode, "--lifetime", str(lifetime)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        self.lines = []
        self.lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        listening = self.wait(lambda line: line["event"] == "listening", timeout=10)
        if not listening:
            self.close()
            raise AssertionError(f"the receiver in mode {mode} did not start")
        self.port = listening["port"]

    def _read(self):
        for text in self.process.stdout:
            with self.lock:
                self.lines.append(json.loads(text))
                self.lock.notify_all()

    def wait(self, predicate, timeout=20):
        """The first line for which predicate holds, or None after the timeout."""
        def found():
            return next((line for line in self.lines if predicate(line)), None)
        with self.lock:
            self.lock.wait_for(lambda: found() is not None, timeout=timeout)
            return found()

    def events(self, name):
        with self.lock:
            return [line for line in self.lines if line["event"] == name]

    def url(self):
        return f"http://127.0.0.1:{self.port}/whip"

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)


def free_port():
    """A loopback port nothing listens on (for the connection-refused case)."""
    import socket
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_xvfb(size="1280x720x24"):
    """A private X server: (process, display name), or None without Xvfb."""
    if shutil.which("Xvfb") is None:
        return None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        return None
    return server, ":" + number.decode().strip()


def start_pulseaudio(env):
    """A private PulseAudio daemon whose only sink is a null sink named "test";
    env must carry XDG_RUNTIME_DIR and PULSE_SERVER. None when it does not come up."""
    if shutil.which("pulseaudio") is None or shutil.which("pactl") is None:
        return None
    daemon_env = dict(env)
    daemon_env.pop("PULSE_SERVER", None)
    daemon = subprocess.Popen(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                               "--load=module-native-protocol-unix",
                               "--load=module-null-sink sink_name=test rate=48000"],
                              env=daemon_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(150):
        listing = subprocess.run(["pactl", "list", "short", "sinks"], env=env, capture_output=True, text=True)
        if "test" in listing.stdout:
            return daemon
        time.sleep(0.1)
    daemon.kill()
    return None


def processes_named(name, parent=None):
    """Pids of live processes whose program is `name` (children of `parent` only, when given)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                argv0 = cmdline.read().split(b"\0")[0].decode(errors="replace")
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        state, ppid = fields[0], int(fields[1])
        if os.path.basename(argv0) == name and state != "Z" and (parent is None or ppid == parent):
            found.append(int(entry))
    return found


def command_line(pid):
    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
        return cmdline.read().replace(b"\0", b" ").decode(errors="replace")


def stop_all(processes):
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)
