#!/usr/bin/env bash
# Native WHIP publishing: time from native_whip_publisher_start to the local
# receiver's first decoded frame, and the launcher's CPU at 1280x720 30 fps
# x264 against the same capture-encode pipeline ending in fakesink.
exec python3 "$(dirname "$0")/native_whip_publish.py" "${WRENHOLD_BUILD_DIR:-$(dirname "$0")/../build}/bin"
