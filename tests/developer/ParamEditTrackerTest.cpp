// What a widget's frames become in the edit sink: begin at the first change, updates while it
// lasts, one commit when it lets go.
#include "developer/ParamEditTracker.h"
#include "support/RecordingParamSink.h"

#include <gtest/gtest.h>

using democore::ParamEditTracker;
using democore::ParamRef;
using State = ParamEditTracker::WidgetState;

// Each case replays its frames through one tracker and compares the sink's whole call list, so a
// missing, doubled or misordered call fails as much as a wrong value.
TEST(ParamEditTracker, WidgetFramesBecomeOneEditEach)
{
    const ParamRef gain{"summer", "gain", democore::ParamType::Float};
    const ParamRef seed{"zived", "seed", democore::ParamType::Int};
    struct Frame {
        ParamRef ref;
        // The first flag says the value changed in this frame, the second that the widget let go
        // in it; a checkbox sets both at once.
        State state;
        float value;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<std::string> calls;
    };
    // Only one edit is open at a time: when seed changes while gain is open, gain is committed
    // before seed begins. A release by a widget that does not own the open edit commits nothing.
    const Case table[] = {
        {"a drag over three frames",
         {{gain, {true, false}, 1.0f}, {gain, {true, false}, 2.0f}, {gain, {false, true}, 2.0f}},
         {"begin summer.gain", "update summer.gain 1", "update summer.gain 2", "commit summer.gain"}},
        {"a click that changes nothing", {{gain, {false, false}, 0.0f}, {gain, {false, true}, 0.0f}}, {}},
        {"a checkbox: changed and let go at once", {{gain, {true, true}, 1.0f}},
         {"begin summer.gain", "update summer.gain 1", "commit summer.gain"}},
        {"another value changes before the first lets go",
         {{gain, {true, false}, 1.0f}, {seed, {true, false}, 3.0f}, {seed, {false, true}, 3.0f}},
         {"begin summer.gain", "update summer.gain 1", "commit summer.gain", "begin zived.seed", "update zived.seed 3",
          "commit zived.seed"}},
        {"another widget letting go leaves the open edit", {{gain, {true, false}, 1.0f}, {seed, {false, true}, 0.0f}},
         {"begin summer.gain", "update summer.gain 1"}},
    };
    for (const Case& c : table) {
        RecordingParamSink sink;
        ParamEditTracker tracker;
        // The table keeps its values as floats; for an Int parameter the value is cast first, so
        // seed's 3.0f reaches the sink as an int 3.
        for (const Frame& f : c.frames)
            tracker.report(sink, f.ref, f.state, f.ref.kind == democore::ParamType::Int ? democore::ParamValue(int(f.value))
                                                                                  : democore::ParamValue(f.value));
        EXPECT_EQ(sink.calls, c.calls) << c.name;
    }
}

TEST(ParamEditTracker, AnEditLeftOpenIsCommittedWhenFinished)
{
    RecordingParamSink sink;
    ParamEditTracker tracker;
    const ParamRef gain{"summer", "gain", democore::ParamType::Float};
    tracker.report(sink, gain, {true, false}, 0.5f);
    EXPECT_TRUE(tracker.editing());
    tracker.finish(sink);
    // The second call finds no open edit and must not add another commit.
    tracker.finish(sink);
    EXPECT_FALSE(tracker.editing());
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin summer.gain", "update summer.gain 0.5", "commit summer.gain"}));
}
