// WrenholdStreamer: runs a pipeline described by its arguments, like
// gst-launch-1.0 (same options, -e included), with our WHIP sink registered
// ahead of any other element of that name. SIGINT and SIGTERM end it: with -e
// through an end of stream that lets the sink delete its WHIP resource, within
// a bounded wait either way.
#include <glib-unix.h>
#include <gst/gst.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "whip_sink.hpp"

namespace {

// How long an end of stream may take before the pipeline is torn down anyway.
constexpr guint kEosWaitMs = 3000;
// How long the teardown itself may take before the process leaves regardless.
constexpr auto kTeardownBound = std::chrono::seconds(4);

// State shared by main and the main loop's callbacks. It lives on main's stack and is touched only
// from the main thread, so it needs no lock; the detached threads get copies of what they need
// instead of a pointer to it.
struct Run {
    GMainLoop* loop = nullptr;
    GstElement* pipeline = nullptr;
    bool eos_on_shutdown = false;
    bool quiet = false;
    bool messages = false;
    // Set by the first signal under -e, so that a second one stops without waiting for the end of
    // stream.
    bool interrupted = false;
    int exit_code = 0;
};

void say(const Run& run, const char* text) {
    if (!run.quiet) std::fprintf(stderr, "%s\n", text);
}

// One-shot timer for an end of stream that does not arrive. If it arrives in time, the loop has
// already quit and is not run again, so this never fires. The exit code stays as it was.
gboolean give_up_waiting(gpointer data) {
    auto* run = static_cast<Run*>(data);
    std::fprintf(stderr, "Timed out waiting for the end of stream, stopping\n");
    g_main_loop_quit(run->loop);
    return G_SOURCE_REMOVE;
}

// GLib dispatches this from the main loop and not inside the real signal handler, so printing,
// allocating and starting a thread are allowed here.
gboolean on_signal(gpointer data) {
    auto* run = static_cast<Run*>(data);
    if (run->interrupted || !run->eos_on_shutdown) {
        say(*run, "Interrupt: Stopping pipeline ...");
        g_main_loop_quit(run->loop);
        return G_SOURCE_CONTINUE;
    }
    run->interrupted = true;
    say(*run, "EOS on shutdown enabled -- Forcing EOS on the pipeline");
    // A live source may hold the caller until its streaming thread moves;
    // the main loop must keep running to enforce the wait's bound.
    GstElement* pipeline = GST_ELEMENT(gst_object_ref(run->pipeline));
    // The thread owns the reference taken above, so the pipeline stays valid for it even if main
    // drops its own while the send is still blocked. The event needs no unref, as sending takes
    // ownership of it.
    std::thread([pipeline] {
        gst_element_send_event(pipeline, gst_event_new_eos());
        gst_object_unref(pipeline);
    }).detach();
    // The 3000 ms count from the first signal, whether or not the send has returned. The normal
    // way out is the EOS message, which quits the loop in on_message.
    g_timeout_add(kEosWaitMs, give_up_waiting, run);
    // Keeps the handler installed; removing it would lose the second signal.
    return G_SOURCE_CONTINUE;
}

// Turns bus messages into progress lines and decides when the loop ends: an error or an end of
// stream quits it, everything else only reports. The bus argument is ignored, which lets main call
// this directly with null.
gboolean on_message(GstBus*, GstMessage* message, gpointer data) {
    auto* run = static_cast<Run*>(data);
    if (run->messages) {
        const GstStructure* details = gst_message_get_structure(message);
        // Some messages, such as EOS, carry no structure; text is then null, which g_free accepts.
        gchar* text = details ? gst_structure_to_string(details) : nullptr;
        std::fprintf(stderr, "Got message from element \"%s\" (%s): %s\n", GST_MESSAGE_SRC_NAME(message),
                     GST_MESSAGE_TYPE_NAME(message), text ? text : "no message details");
        g_free(text);
    }
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(message, &error, &debug);
            gchar* path = gst_object_get_path_string(GST_MESSAGE_SRC(message));
            std::fprintf(stderr, "ERROR: from element %s: %s\n", path, error->message);
            if (debug) std::fprintf(stderr, "Additional debug info:\n%s\n", debug);
            g_free(path);
            g_free(debug);
            g_error_free(error);
            // Set before quitting, because main hands this value to the teardown bound and returns
            // it.
            run->exit_code = 1;
            g_main_loop_quit(run->loop);
            break;
        }
        case GST_MESSAGE_ELEMENT:
            if (gst_message_has_name(message, "whip-resource-created")) {
                say(*run, "WHIP resource created (201 Created)");
            }
            break;
        // A pipeline posts EOS only after all its sinks have reached it, so a single message is
        // enough to stop.
        case GST_MESSAGE_EOS:
            say(*run, "Got EOS from element \"pipeline\".");
            g_main_loop_quit(run->loop);
            break;
        case GST_MESSAGE_STATE_CHANGED:
            // Every element in the pipeline posts its own state changes; only the pipeline's own
            // tells that the whole has started.
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(run->pipeline)) {
                GstState old_state, new_state;
                gst_message_parse_state_changed(message, &old_state, &new_state, nullptr);
                if (new_state == GST_STATE_PLAYING && old_state != GST_STATE_PLAYING) {
                    say(*run, "Pipeline is PLAYING ...");
                }
            }
            break;
        default:
            break;
    }
    return G_SOURCE_CONTINUE;
}

gboolean register_elements(GstPlugin* plugin) { return wrenhold_whip_sink_register(plugin); }

// Ends the process if tearing down hangs (a stuck element must not keep a
// publisher the shell believes stopped).
void arm_teardown_bound(int code) {
    // The code is captured by value, since the thread may outlast the Run it came from. When
    // teardown succeeds, main returns first and the process end takes this thread with it.
    std::thread([code] {
        std::this_thread::sleep_for(kTeardownBound);
        std::fprintf(stderr, "ERROR: the pipeline did not stop in time\n");
        // _exit skips exit handlers and static destructors, which could block on the same stuck
        // element. A run that was fine until now leaves with 2, while an earlier error keeps its
        // 1.
        _exit(code == 0 ? 2 : code);
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    Run run;
    // These must be gboolean, which is an int: GOption writes a full int through the pointer and
    // would overrun a bool.
    gboolean eos = FALSE, quiet = FALSE, messages = FALSE, verbose = FALSE, no_fault = FALSE, tags = FALSE,
             toc = FALSE, index = FALSE, no_position = FALSE, version = FALSE;
    gchar** exclude = nullptr;
    GOptionEntry entries[] = {
        {"tags", 't', 0, G_OPTION_ARG_NONE, &tags, "Output tags (also known as metadata)", nullptr},
        {"toc", 'c', 0, G_OPTION_ARG_NONE, &toc, "Output TOC (chapters and editions)", nullptr},
        {"verbose", 'v', 0, G_OPTION_ARG_NONE, &verbose,
         "Output status information and property notifications", nullptr},
        {"quiet", 'q', 0, G_OPTION_ARG_NONE, &quiet, "Do not print any progress information", nullptr},
        {"messages", 'm', 0, G_OPTION_ARG_NONE, &messages, "Output messages", nullptr},
        {"exclude", 'X', 0, G_OPTION_ARG_STRING_ARRAY, &exclude,
         "Do not output status information for the specified property", "PROPERTY-NAME"},
        {"no-fault", 'f', 0, G_OPTION_ARG_NONE, &no_fault, "Do not install a fault handler", nullptr},
        {"eos-on-shutdown", 'e', 0, G_OPTION_ARG_NONE, &eos,
         "Force EOS on sources before shutting the pipeline down", nullptr},
        {"index", 'i', 0, G_OPTION_ARG_NONE, &index, "Gather and print index statistics", nullptr},
        {"no-position", 0, 0, G_OPTION_ARG_NONE, &no_position, "Do not print current position of pipeline",
         nullptr},
        {"version", 0, 0, G_OPTION_ARG_NONE, &version, "Print version information and exit", nullptr},
        {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
    };
    GOptionContext* context = g_option_context_new("PIPELINE-DESCRIPTION");
    g_option_context_add_main_entries(context, entries, nullptr);
    // With this group added, parsing also initialises GStreamer, so there is no gst_init call and
    // no GStreamer work may come before the parse.
    g_option_context_add_group(context, gst_init_get_option_group());
    GError* error = nullptr;
    // Parsing removes the options it recognises from argc and argv, so what stays from argv + 1 on
    // is the pipeline description.
    if (!g_option_context_parse(context, &argc, &argv, &error)) {
        std::fprintf(stderr, "ERROR: could not read the options: %s\n", error->message);
        g_error_free(error);
        g_option_context_free(context);
        return 1;
    }
    g_option_context_free(context);
    g_strfreev(exclude);
    if (version) {
        std::printf("WrenholdStreamer on GStreamer %s\n", gst_version_string());
        return 0;
    }
    run.eos_on_shutdown = eos;
    run.quiet = quiet;
    run.messages = messages;

    // Must come after the parse, which initialises GStreamer, and before the description is
    // parsed, which looks elements up by name.
    gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "wrenholdwhip-static",
                               "WHIP publishing for Wrenhold", register_elements, WRENHOLD_VERSION,
                               "Proprietary", "WrenholdStreamer", "Wrenhold Lantern",
                               "https://wrenhold.invalid");

    if (argc < 2) {
        std::fprintf(stderr, "ERROR: no pipeline description was given\n");
        return 1;
    }
    GError* parse_error = nullptr;
    run.pipeline = gst_parse_launchv(const_cast<const gchar**>(argv + 1), &parse_error);
    if (!run.pipeline) {
        std::fprintf(stderr, "ERROR: pipeline could not be constructed: %s.\n",
                     parse_error ? parse_error->message : "unknown error");
        if (parse_error) g_error_free(parse_error);
        return 1;
    }
    // A pipeline together with an error means the parser could recover, so the run goes on with a
    // warning.
    if (parse_error) {
        std::fprintf(stderr, "WARNING: erroneous pipeline: %s\n", parse_error->message);
        g_error_free(parse_error);
    }
    // A description of one single element yields that element and no pipeline. The wrapper
    // supplies the bus and the collected EOS that the rest relies on, and the bin takes over the
    // element's reference.
    if (!GST_IS_PIPELINE(run.pipeline)) {
        GstElement* wrapper = gst_pipeline_new(nullptr);
        gst_bin_add(GST_BIN(wrapper), run.pipeline);
        run.pipeline = wrapper;
    }

    run.loop = g_main_loop_new(nullptr, FALSE);
    GstBus* bus = gst_element_get_bus(run.pipeline);
    gst_bus_add_watch(bus, on_message, &run);
    // The watch holds its own reference to the bus.
    gst_object_unref(bus);
    // Installed before the start, so a signal that comes while the state change is still running
    // is kept and handled once the loop runs.
    g_unix_signal_add(SIGINT, on_signal, &run);
    g_unix_signal_add(SIGTERM, on_signal, &run);

    say(run, "Setting pipeline to PLAYING ...");
    if (gst_element_set_state(run.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The bus holds the element's own error; print it before leaving.
        std::fprintf(stderr, "ERROR: Pipeline doesn't want to play.\n");
        run.exit_code = 1;
        // The loop never runs on this path, so the watch would not deliver the error; it is popped
        // and passed on by hand. Quitting a loop that is not running does no harm.
        GstMessage* message = gst_bus_pop_filtered(GST_ELEMENT_BUS(run.pipeline), GST_MESSAGE_ERROR);
        if (message) {
            on_message(nullptr, message, &run);
            gst_message_unref(message);
        }
    } else {
        g_main_loop_run(run.loop);
    }

    // Armed before the change to NULL, as that is the call that can hang, and after the loop, when
    // the exit code is final.
    arm_teardown_bound(run.exit_code);
    say(run, "Setting pipeline to NULL ...");
    // Elements have to be in NULL before their last reference goes, so this precedes the unref.
    gst_element_set_state(run.pipeline, GST_STATE_NULL);
    say(run, "Freeing pipeline ...");
    gst_object_unref(run.pipeline);
    g_main_loop_unref(run.loop);
    return run.exit_code;
}
