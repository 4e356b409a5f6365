#include "whip_sink.hpp"

// The plugin file that gst-inspect-1.0 and gst-launch-1.0 load from the
// bundle's plugin folder; the launcher registers the same element itself.
static gboolean plugin_init(GstPlugin* plugin) { return wrenhold_whip_sink_register(plugin); }

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, wrenholdwhip, "WHIP publishing for Wrenhold",
                  plugin_init, WRENHOLD_VERSION, "Proprietary", "Wrenhold Lantern",
                  "https://wrenhold.invalid")
