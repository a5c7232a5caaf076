// The delivery order of one step's events, independent of report order.
#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// A trigger event gets a "t" before its phase, so the enter of trigger pair 3 and 4 reads "tenter
// 3-4".
std::string Describe(const ContactEvent& e) {
    const char* phase = e.Phase == ContactPhase::Enter ? "enter" : e.Phase == ContactPhase::Stay ? "stay" : "exit";
    return std::string(e.Key.Trigger ? "t" : "") + phase + " " + std::to_string(e.Key.Low) + "-" +
           std::to_string(e.Key.High);
}

// Plays one whole step through the kinematic pass. The tracker remembers pairs between calls, so a
// key left out of `touching` counts as ended and must be listed again each step to stay.
std::vector<std::string> StepOnce(ContactTracker& tracker, const std::vector<ContactKey>& touching) {
    tracker.BeginKinematicPass();
    for (const ContactKey& key : touching) tracker.ReportKinematic(key, {});
    tracker.EndKinematicPass();
    std::vector<ContactEvent> events;
    tracker.Collect(events);
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(Describe(e));
    return out;
}

// One tracker serves all the calls, so each expected list depends on the steps before it.
TEST(ContactTracker, GroupsSolidEnterStayThenTriggerEnterStayExitThenSolidExitEachInKeyOrder) {
    ContactTracker tracker;
    const ContactKey solidA{1, 2, false};
    const ContactKey solidB{5, 6, false};
    const ContactKey solidC{0, 9, false};
    const ContactKey triggerA{3, 4, true};
    const ContactKey triggerB{7, 8, true};
    // Reported in scrambled order on purpose.
    EXPECT_EQ(StepOnce(tracker, {triggerA, solidA}),
              (std::vector<std::string>{"enter 1-2", "tenter 3-4", "tstay 3-4"}));
    // 1-2 was known and stays, while 3-4 is gone and exits. Among the solid enters 0-9 precedes
    // 5-6 by its lower first number, yet both precede the stay of 1-2.
    EXPECT_EQ(StepOnce(tracker, {triggerB, solidB, solidA, solidC}),
              (std::vector<std::string>{"enter 0-9", "enter 5-6", "stay 1-2", "tenter 7-8", "tstay 7-8",
                                        "texit 3-4"}));
    // The trigger exit of 7-8 comes before the solid exits despite its higher key.
    EXPECT_EQ(StepOnce(tracker, {solidC}),
              (std::vector<std::string>{"stay 0-9", "texit 7-8", "exit 1-2", "exit 5-6"}));
    // Ended pairs are dropped, which leaves only 0-9.
    EXPECT_EQ(tracker.PairCount(), 1u);
    EXPECT_EQ(StepOnce(tracker, {}), (std::vector<std::string>{"exit 0-9"}));
    // An exit is reported once, so a second empty step yields nothing.
    EXPECT_EQ(StepOnce(tracker, {}), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace qv
