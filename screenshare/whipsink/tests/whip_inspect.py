#!/usr/bin/env python3
"""whipsink as gst-inspect-1.0 sees it with the bundle's plugin folder: the
properties the pipeline builder passes (and the extra ones), their types,
defaults and ranges, and its request pad template.

Usage: whip_inspect.py [BIN]   (BIN holds the gstreamer/ bundle; default:
$WRENHOLD_BIN or build/bin). Exits 77 (skipped) without the plugin or
gst-inspect-1.0.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "host"))
from host_client import SKIP, bin_dir, check, run  # noqa: E402

# property: (type as printed, default as printed)
PROPERTIES = {
    "whip-endpoint": ("String", "null"),
    "use-link-headers": ("Boolean", "false"),
    "timeout": ("Unsigned Integer", "15"),
    "auth-token": ("String", "null"),
    "ice-local-address": ("String", "null"),
}


def property_block(text, name):
    match = re.search(r"^  " + re.escape(name) + r"\s*:.*?(?=^  \S|\Z)", text, re.S | re.M)
    return match.group(0) if match else ""


def main():
    plugins = os.path.join(bin_dir(), "gstreamer", "linux-x86_64", "lib", "gstreamer-1.0")
    if not os.path.exists(os.path.join(plugins, "libgstwrenholdwhip.so")) or not shutil.which("gst-inspect-1.0"):
        print("skip: the whipsink plugin or gst-inspect-1.0 is missing")
        return SKIP
    registries = tempfile.mkdtemp(prefix="whip-inspect-")
    env = dict(os.environ, GST_PLUGIN_PATH=plugins, GST_REGISTRY=os.path.join(registries, "bundle.bin"))
    inspected = subprocess.run(["gst-inspect-1.0", "whipsink"], env=env, capture_output=True, text=True,
                               timeout=60)
    check(inspected.returncode == 0, "gst-inspect-1.0 finds whipsink in the bundle's plugin folder")
    text = inspected.stdout
    check(os.path.join(plugins, "libgstwrenholdwhip.so") in text, "from our plugin file")
    for name, (kind, default) in PROPERTIES.items():
        block = property_block(text, name)
        check(block != "", f"{name} exists")
        check("writable" in block and "readable" in block, f"{name} is readable and writable")
        check(f"{kind}." in block and f"Default: {default}" in block, f"{name} is {kind}, default {default}")
    check("Range: 1 - 3600" in property_block(text, "timeout"), "timeout takes 1 to 3600 seconds")
    check(re.search(r"SINK template: 'sink_%u'\s+Availability: On request\s+Capabilities:\s+application/x-rtp", text),
          "request pads sink_%u take RTP")
    check(re.search(r"Children:\s+webrtc", text), "a webrtcbin inside")
    missing = subprocess.run(["gst-inspect-1.0", "whipsink"], env=dict(env, GST_PLUGIN_PATH=os.devnull,
                             GST_REGISTRY=os.path.join(registries, "system.bin")),
                             capture_output=True, text=True, timeout=60)
    check(missing.returncode != 0 or "libgstwrenholdwhip" not in missing.stdout,
          "without the bundle's folder our plugin is not what answers")
    shutil.rmtree(registries, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    run(main)
