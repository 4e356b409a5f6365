// The element's own threads, driven without a pipeline: state changes in the
// orders a failing pipeline can produce them.
#include "whip_sink.hpp"

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

class WhipSinkThreads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        gst_element_register(nullptr, "whipsink", GST_RANK_NONE, WRENHOLD_TYPE_WHIP_SINK);
    }

    // The element makes webrtcbin's DTLS certificate ahead on a thread of its
    // own; a program this short must let that finish before it exits.
    static void TearDownTestSuite() {
        if (GstElement* dtls = gst_element_factory_make("dtlsdec", nullptr)) gst_object_unref(dtls);
    }

    void SetUp() override {
        sink_ = gst_element_factory_make("whipsink", nullptr);
        if (sink_ == nullptr) GTEST_SKIP() << "webrtcbin is not installed";
        // Nothing listens there; the signalling thread waits for media that never comes.
        g_object_set(sink_, "whip-endpoint", "http://127.0.0.1:9/whip", "timeout", 30u, nullptr);
    }

    void TearDown() override {
        if (sink_ != nullptr) {
            gst_element_set_state(sink_, GST_STATE_NULL);
            gst_object_unref(sink_);
        }
    }

    // Runs one transition of the element itself, as its parent bin would.
    void change(GstStateChange transition) { GST_ELEMENT_GET_CLASS(sink_)->change_state(sink_, transition); }

    GstElement* sink_ = nullptr;
};

// A start while the thread of an earlier one still runs replaces it instead
// of ending the program.
TEST_F(WhipSinkThreads, ASecondStartWithoutAStopReplacesTheRunningThread) {
    change(GST_STATE_CHANGE_NULL_TO_READY);
    change(GST_STATE_CHANGE_READY_TO_PAUSED);
    change(GST_STATE_CHANGE_READY_TO_PAUSED);
    change(GST_STATE_CHANGE_PAUSED_TO_READY);
    change(GST_STATE_CHANGE_READY_TO_NULL);
}

TEST_F(WhipSinkThreads, StartsAndStopsAgainAndAgain) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(gst_element_set_state(sink_, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
        ASSERT_NE(gst_element_set_state(sink_, GST_STATE_NULL), GST_STATE_CHANGE_FAILURE);
    }
}

}  // namespace
