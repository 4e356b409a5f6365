#pragma once

#include <gst/gst.h>

G_BEGIN_DECLS

// "whipsink": publishes the RTP streams linked to its request pads to a WHIP
// endpoint through a webrtcbin inside it.
#define WRENHOLD_TYPE_WHIP_SINK (wrenhold_whip_sink_get_type())
G_DECLARE_FINAL_TYPE(WrenholdWhipSink, wrenhold_whip_sink, WRENHOLD, WHIP_SINK, GstBin)

// Registers the element with a plugin (from a plugin's init, or statically
// by the launcher).
gboolean wrenhold_whip_sink_register(GstPlugin* plugin);

G_END_DECLS
