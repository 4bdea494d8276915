/*
 * Tests a gate that runs a submitted command at once when the cycle has no pass in progress, and
 * otherwise holds it. submit returns whether the command was held. runHeld runs the held commands
 * in submission order once the pass has ended. It returns their reports for the caller to invoke
 * afterwards, so every run comes before any report. A held command that starts a pass again stops
 * runHeld, and the commands behind it stay held until the next call after that pass ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/CommandGate.h"

namespace torva {
namespace {

struct GateFixture : ::testing::Test {
    CycleState cycle;
    CommandGate gate{cycle};
    std::vector<std::string> done;

    // Each command logs "run name" when it runs and returns a report that logs "report name", so
    // the order of done shows whether reports were deferred past all runs.
    CommandGate::Command command(const std::string& name) {
        return [this, name] {
            done.push_back("run " + name);
            return CommandGate::Report([this, name] { done.push_back("report " + name); });
        };
    }
};

TEST_F(GateFixture, CommandsDuringAnOperationWaitForItsEndThenRunBeforeTheirReports) {
    EXPECT_FALSE(gate.submit(command("a")));
    EXPECT_EQ(done, (std::vector<std::string>{"run a", "report a"}));

    done.clear();
    cycle.setPassInProgress(true);
    EXPECT_TRUE(gate.submit(command("b")));
    EXPECT_TRUE(gate.submit(command("c")));
    EXPECT_TRUE(done.empty());
    // While the pass is still in progress, runHeld runs nothing and returns no reports, and both
    // commands stay queued.
    EXPECT_TRUE(gate.runHeld().empty()) << "the operation has not ended";
    EXPECT_TRUE(gate.holding());

    cycle.setPassInProgress(false);
    // Both held commands run here, in the order submitted; their reports are only returned, and
    // done shows no report yet.
    const auto reports = gate.runHeld();
    EXPECT_EQ(done, (std::vector<std::string>{"run b", "run c"}));
    for (const auto& report : reports) {
        report();
    }
    EXPECT_EQ(done, (std::vector<std::string>{"run b", "run c", "report b", "report c"}));
    EXPECT_FALSE(gate.holding());
}

// A held command that starts an operation (Iniciar held behind the purge)
// runs inside it nothing that was held after it.
TEST_F(GateFixture, AHeldCommandThatStartsAnOperationHoldsTheRest) {
    cycle.setPassInProgress(true);
    gate.submit([this] {
        done.push_back("run start");
        // The pass is set in progress again from inside the command, so runHeld must stop before
        // "panel".
        cycle.setPassInProgress(true);  // left running, as a modal wait inside it would
        return CommandGate::Report{};
    });
    gate.submit(command("panel"));
    cycle.setPassInProgress(false);
    (void)gate.runHeld();
    // Only "start" ran: the pass it left running keeps "panel" held, as holding() confirms.
    EXPECT_EQ(done, (std::vector<std::string>{"run start"}));
    EXPECT_TRUE(gate.holding());

    cycle.setPassInProgress(false);
    for (const auto& report : gate.runHeld()) {
        report();
    }
    EXPECT_EQ(done, (std::vector<std::string>{"run start", "run panel", "report panel"}));
}

}  // namespace
}  // namespace torva
