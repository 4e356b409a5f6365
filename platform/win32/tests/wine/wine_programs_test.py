"""The Windows programs under Wine: the command host with its Windows
services and profile, and the audio helper's refusals.

    python3 wine_programs_test.py <Windows build bin folder> <report.xml>

Needs WINEPREFIX (a prefix made for this run) and WRENHOLD_WINE64 (the wine64
loader). WRENHOLD_LINUX_HOST, when set, is the Linux host whose answers the
Windows host must repeat byte for byte. Every wait has a deadline.
"""
import glob
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import xml.sax.saxutils

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "host"))
from host_client import Host  # noqa: E402

BIN = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
WINE64 = os.environ.get("WRENHOLD_WINE64", "/usr/lib/wine/wine64")
PREFIX = os.environ.get("WINEPREFIX", "")
PRODUCT = "Wrenhold Lantern"
RUN_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
APPROVED_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run"
GST_BIN = os.path.join("drive_c", "Program Files", "GStreamer", "1.0", "msvc_x86_64", "bin")

# The worked example of the Windows pipeline: monitor capture of screen 0,
# nvh264enc available, no audio.
WORKED_EXAMPLE = [
    "d3d11screencapturesrc", "capture-api=dxgi", "monitor-index=0", "show-cursor=true", "do-timestamp=true", "!",
    "queue", "leaky=downstream", "max-size-buffers=2", "max-size-bytes=0", "max-size-time=0", "!",
    "videorate", "!", "videoscale", "!", "videoconvert", "!",
    "video/x-raw,width=(int)1920,height=(int)1080,framerate=(fraction)60/1,pixel-aspect-ratio=(fraction)1/1", "!",
    "queue", "leaky=downstream", "max-size-buffers=2", "max-size-bytes=0", "max-size-time=0", "!",
    "nvh264enc", "rc-mode=cbr", "bitrate=8000", "gop-size=120", "bframes=0", "zerolatency=true",
    "repeat-sequence-header=true", "cabac=true", "!",
    "video/x-h264,profile=(string)high,stream-format=(string)byte-stream,alignment=(string)au", "!",
    "h264parse", "config-interval=-1", "!", "rtph264pay", "config-interval=-1", "pt=96", "!",
    "whipsink", "name=whip", "use-link-headers=true", "timeout=8",
    "whip-endpoint=\"https://media.example/whip/key%20with%20space\"",
]


def windows_path(path):
    """A Linux path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_env(extra=None):
    env = dict(os.environ, WINEPREFIX=PREFIX, WINEDEBUG="-all")
    env.update(extra or {})
    return env


def wine(args, timeout=60, **kwargs):
    return subprocess.run([WINE64] + args, env=wine_env(kwargs.pop("env", None)), capture_output=True,
                          timeout=timeout, **kwargs)


def roaming_folder():
    found = glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "AppData", "Roaming"))
    if len(found) != 1:
        raise AssertionError(f"no single RoamingAppData in the prefix: {found}")
    return found[0]


def reg_query(key, name):
    """The data of a registry value as `reg query` shows it, or None when it is absent."""
    done = wine(["reg", "query", key, "/v", name], timeout=60)
    if done.returncode != 0:
        return None
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        if name in line and "REG_" in line:
            return line.split("REG_", 1)[1].split(None, 1)[1].strip()
    return None


def read_records(folder, tool):
    path = os.path.join(folder, tool + ".txt")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as records:
        return [json.loads(line) for line in records if line.strip()]


class WindowsHost(unittest.TestCase):
    """The command host as Windows runs it, each test with its own records."""

    def setUp(self):
        self.records = tempfile.mkdtemp(prefix="wrenhold-wine-records-")
        self.host = None

    def tearDown(self):
        if self.host:
            self.host.kill()
        shutil.rmtree(self.records, ignore_errors=True)

    def start_host(self, extra_env=None):
        env = wine_env({"WRENHOLD_FAKE_RECORDS": windows_path(self.records)})
        env.update(extra_env or {})
        self.host = Host([WINE64, os.path.join(BIN, "wrenhold-host.exe")], env, BIN)
        return self.host

    def test_version_line_is_the_linux_hosts(self):
        line = '{"id":1,"cmd":"get_app_version","args":{}}\n'
        done = wine([os.path.join(BIN, "wrenhold-host.exe")], input=line.encode(), timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        out = done.stdout.decode()
        self.assertRegex(out, r'^\{"id":1,"result":\{"version":"\d+\.\d+\.\d+"\}\}\n$')
        linux_host = os.environ.get("WRENHOLD_LINUX_HOST")
        if linux_host and os.path.exists(linux_host):
            linux = subprocess.run([linux_host], input=line.encode(), capture_output=True, timeout=30)
            self.assertEqual(done.stdout, linux.stdout)

    def test_settings_file_is_written_under_roaming_app_data(self):
        settings = os.path.join(roaming_folder(), "app.wrenhold.desktop", "desktop-settings.json")
        if os.path.exists(settings):
            os.remove(settings)
        host = self.start_host()
        self.assertEqual(host.call("set_minimize_to_tray", {"enabled": False}),
                         {"ok": True, "supported": True, "enabled": False})
        self.assertEqual(host.call("set_update_channel", {"channel": "béta ✓"}), {"ok": True, "channel": "béta ✓"})
        with open(settings, "rb") as written:
            self.assertEqual(written.read().decode("utf-8"),
                             '{\n  "minimizeToTray": false,\n  "openLinksInApp": false,\n'
                             '  "updateChannel": "béta ✓",\n  "screenShareVideoEncoding": null,\n'
                             '  "gameActivityEnabled": false\n}')
        self.assertEqual(host.close()[0], 0)
        # A new run reads it back.
        host = self.start_host()
        self.assertEqual(host.call("get_minimize_to_tray"), {"supported": True, "enabled": False})
        self.assertEqual(host.call("get_update_channel"), {"channel": "béta ✓"})

    def test_start_at_login_goes_through_the_run_key(self):
        host = self.start_host()
        desktop = windows_path(os.path.join(BIN, "WrenholdDesktop.exe"))
        self.assertEqual(host.call("set_open_on_startup", {"enabled": True}),
                         {"ok": True, "supported": True, "enabled": True})
        self.assertEqual(reg_query(RUN_KEY, PRODUCT).lower(), f'"{desktop}"'.lower())
        self.assertEqual(host.call("get_open_on_startup"), {"supported": True, "enabled": True})

        # Switched off in Task Manager: the approval's first byte is odd.
        done = wine(["reg", "add", APPROVED_KEY, "/v", PRODUCT, "/t", "REG_BINARY", "/d", "030000000000000000000000",
                     "/f"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(host.call("get_open_on_startup"), {"supported": True, "enabled": False})
        self.assertEqual(host.call("set_open_on_startup", {"enabled": True})["enabled"], True)
        self.assertIsNone(reg_query(APPROVED_KEY, PRODUCT))

        self.assertEqual(host.call("set_open_on_startup", {"enabled": False}),
                         {"ok": True, "supported": True, "enabled": False})
        self.assertIsNone(reg_query(RUN_KEY, PRODUCT))
        self.assertEqual(host.call("get_open_on_startup"), {"supported": True, "enabled": False})

    def test_worked_example_reaches_the_launcher_and_stops_once(self):
        gst_bin = os.path.join(PREFIX, GST_BIN)
        os.makedirs(gst_bin, exist_ok=True)
        for tool in ("gst-launch-1.0.exe", "gst-inspect-1.0.exe"):
            shutil.copy(os.path.join(BIN, "wine_fake_tool.exe"), os.path.join(gst_bin, tool))
        try:
            host = self.start_host()
            support = host.call("native_whip_publisher_support", {"opts": None}, timeout=60)
            self.assertEqual(support["platform"], "win32")
            self.assertEqual(support["gstPath"].lower(),
                             "c:\\program files\\gstreamer\\1.0\\msvc_x86_64\\bin\\gst-launch-1.0.exe")
            started = host.call("native_whip_publisher_start", {"opts": {
                "captureMode": "monitor-dxgi", "sourceId": "screen:0:0",
                "whip": {"url": "https://media.example/whip/", "streamKey": "key with space"}}}, timeout=60)
            self.assertTrue(started.get("ok"), started)
            deadline = time.monotonic() + 30
            while not read_records(self.records, "gst-launch-1.0") and time.monotonic() < deadline:
                time.sleep(0.2)
            launches = read_records(self.records, "gst-launch-1.0")
            self.assertEqual(len(launches), 1)
            self.assertEqual(len(launches[0]), 49)
            self.assertEqual(launches[0], WORKED_EXAMPLE)

            events_before = host.event_count()
            host.call("native_whip_publisher_stop", {"publisherId": started.get("publisherId")}, timeout=30)
            stopped = host.wait_event(lambda name, _: name == "native-whip-publisher-stopped", after=events_before,
                                      timeout=30)
            self.assertIsNotNone(stopped, "no stopped event")
            time.sleep(1)
            self.assertEqual(len(host.payloads("native-whip-publisher-stopped")), 1)
        finally:
            shutil.rmtree(gst_bin, ignore_errors=True)

    def test_scripts_run_through_powershell_with_their_arguments(self):
        stand_in = tempfile.mkdtemp(prefix="wrenhold-wine-powershell-")
        try:
            shutil.copy(os.path.join(BIN, "wine_fake_tool.exe"), os.path.join(stand_in, "powershell.exe"))
            host = self.start_host({"WINEPATH": windows_path(stand_in)})
            self.assertEqual(host.call("desktop_sources", {"opts": {"types": ["screen"]}}, timeout=60), [])
            runs = read_records(self.records, "powershell")
            self.assertGreaterEqual(len(runs), 1)
            listing = runs[-1]
            self.assertEqual(listing[:3], ["-NoProfile", "-NonInteractive", "-Command"])
            self.assertEqual(len(listing), 4)
            with open(os.path.join(ROOT, "scripts", "desktop_sources.ps1"), encoding="utf-8") as script:
                first_line = script.readline().strip()
            self.assertIn(first_line, listing[3], "the script text arrives whole, line breaks and quotes included")
        finally:
            shutil.rmtree(stand_in, ignore_errors=True)

    def test_app_metrics_come_from_the_memory_script(self):
        stand_in = tempfile.mkdtemp(prefix="wrenhold-wine-powershell-")
        try:
            shutil.copy(os.path.join(BIN, "wine_fake_tool.exe"), os.path.join(stand_in, "powershell.exe"))
            rows = [{"pid": 40, "type": "QtWebEngineProcess", "name": "QtWebEngineProcess", "memMB": 118.3, "cpu": 0},
                    {"pid": 31, "type": "wrenhold-host", "name": "wrenhold-host", "memMB": 12.5, "cpu": 0}]
            canned = os.path.join(stand_in, "metrics.json")
            with open(canned, "w", encoding="utf-8") as out:
                json.dump({"at": 1, "count": 2, "totalMB": 130.8, "rows": rows}, out)
            host = self.start_host({"WINEPATH": windows_path(stand_in),
                                    "WRENHOLD_FAKE_POWERSHELL_OUTPUT": windows_path(canned)})
            metrics = host.call("get_app_metrics", {}, timeout=60)
            self.assertEqual((metrics["count"], metrics["totalMB"], metrics["rows"]), (2, 130.8, rows))
            script = read_records(self.records, "powershell")[-1]
            self.assertEqual(script[:3], ["-NoProfile", "-NonInteractive", "-Command"])
            self.assertIn("Get-CimInstance Win32_Process", script[3])
            self.assertNotIn("__ROOT_PID__", script[3], "the host's own id is filled in")
        finally:
            shutil.rmtree(stand_in, ignore_errors=True)

    def test_overlay_is_served_over_loopback_to_a_linux_client(self):
        # Wine's Winsock is this machine's sockets: a Linux curl reaches the Windows server.
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        host = self.start_host()
        self.assertEqual(host.call("obs_overlay_set_enabled", {"enabled": True, "port": port}, timeout=60), None)
        state = {"inVoice": True, "users": [{"id": "u1", "name": "Wren", "speaking": True}]}
        host.call("obs_overlay_update_state", {"overlayState": state}, timeout=60)
        done = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            done = subprocess.run(["curl", "-sS", "--max-time", "5", f"http://127.0.0.1:{port}/feed"],
                                  capture_output=True, timeout=10)
            if done.returncode == 0:
                break
            time.sleep(0.5)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(json.loads(done.stdout), state)
        refused = subprocess.run(["curl", "-sS", "--max-time", "5", "-o", "/dev/null", "-w", "%{http_code}",
                                  "-H", "Host: rebound.example", f"http://127.0.0.1:{port}/"],
                                 capture_output=True, timeout=10)
        self.assertEqual(refused.stdout, b"403")
        host.call("obs_overlay_set_enabled", {"enabled": False, "port": port}, timeout=60)
        closed = subprocess.run(["curl", "-sS", "--max-time", "5", f"http://127.0.0.1:{port}/"],
                                capture_output=True, timeout=10)
        self.assertNotEqual(closed.returncode, 0, "the feed stops with the overlay")


class WindowsAudioHelper(unittest.TestCase):
    """WrenholdAppAudioCapture.exe's refusals: a text-mode line on stderr, status 1, nothing on stdout."""

    def run_helper(self, args):
        return wine([os.path.join(BIN, "WrenholdAppAudioCapture.exe")] + args, timeout=60)

    def test_argument_refusals(self):
        for args, line in [
            (["--pid"], "error: --pid <pid> or --hwnd <hwnd> is required"),
            ([], "error: --pid <pid> or --hwnd <hwnd> is required"),
            (["--pid", "abc"], 'error: invalid value for --pid: "abc"'),
            # The Windows C runtime writes a pointer as 16 hex digits, without "0x".
            (["--hwnd", "12345"], "error: could not resolve HWND 0000000000003039 to a process id"),
        ]:
            with self.subTest(args=args):
                done = self.run_helper(args)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode("utf-8", "replace"), line + "\r\n")
                self.assertEqual(done.stdout, b"")

    def test_a_valid_target_reaches_capture_and_wine_refuses_it(self):
        # Wine has no process-loopback capture: the helper gets past its
        # arguments, reports the target, then fails with an error line.
        done = self.run_helper(["--pid", "4242", "--include-child-processes"])
        lines = done.stderr.decode("utf-8", "replace").split("\r\n")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(lines[0], "info: pid=4242 includeChildren=true")
        self.assertTrue(lines[-2].startswith("error: "), lines)
        self.assertEqual(lines[-1], "")
        self.assertEqual(done.stdout, b"")


def write_report(result, tests, path, seconds):
    failures = {id(test): text for test, text in result.failures + result.errors}
    skipped = {id(test): text for test, text in result.skipped}
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<testsuite name="wine_programs" tests="{len(tests)}" time="{seconds:.1f}">']
    for test in tests:
        name = xml.sax.saxutils.quoteattr(test.id().split(".", 1)[1])
        if id(test) in failures:
            lines.append(f'<testcase name={name} classname="wine"><failure message="failed">'
                         f'{xml.sax.saxutils.escape(failures[id(test)])}</failure></testcase>')
        elif id(test) in skipped:
            lines.append(f'<testcase name={name} classname="wine"><skipped/></testcase>')
        else:
            lines.append(f'<testcase name={name} classname="wine"/>')
    lines.append("</testsuite>")
    with open(path, "w", encoding="utf-8") as report:
        report.write("\n".join(lines) + "\n")


def main():
    if not BIN or not PREFIX:
        print("usage: WINEPREFIX=... wine_programs_test.py <bin folder> [report.xml]")
        return 2
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    tests = list(unittest.TestSuite(suite))
    flat = []
    for test in tests:
        flat.extend(test if isinstance(test, unittest.TestSuite) else [test])
    started = time.monotonic()
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(flat))
    if len(sys.argv) > 2:
        write_report(result, flat, sys.argv[2], time.monotonic() - started)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
