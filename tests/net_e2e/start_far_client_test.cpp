// A client farther from the relay than the host: every byte ONE sends or reads takes the same
// tens of milliseconds more each way, so its answer to a start notice reaches the relay a round
// trip after the host's own. A game that greets as the host turns "戦闘中" and is gone at once, as
// one that crashes right after its greeting, ends that round while ONE's answer is still on its
// way. A host that starts again as soon as its tables show everybody waiting sends its next notice
// before that answer, which then ends the next round, whose answer ends the one after, the same
// timings coming round each time: the start failed round after round. Here the start that follows
// completes within a few notices, one match on each game, in step to the host's F4, and both
// games come back to the lobby and close.
#include "match_scripts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// From the greeting to both matches, on the host's frames: a round or two given up, the host's
// wait for ONE's answers and for the slot lists after the arrival, the 30 frames of the
// connection check and the loading. About 60 of them; a start that keeps failing runs past any
// bound, and the rest is room for a busy machine.
constexpr int kToBothMatchesFrames = 600;
// The round the greeting ends, and one more that an answer sent just before its player read the
// notice may still end; every further round is one a late answer to an earlier notice ended.
constexpr size_t kMostRounds = 3;
// Long enough for the greeting to go out, short of the host's next slot list: the newcomer shows
// in no list.
constexpr int kGreeterMs = 30;
// ONE's lag each way. Three of the host's frames: a lag of whole frames keeps the same timings
// from one round to the next, and this one gave the longest runs of failed rounds.
constexpr int kLagMs = 50;


// A game's "戦闘中" before its match: one for each notice it took.
size_t RoundsTaken(const std::vector<std::string>& out) {
    const int match = FindLine(out, " match robots=");
    const std::vector<std::string> before(out.begin(), match < 0 ? out.end() : out.begin() + match);
    return LinesWith(before, U8(u8" state 戦闘中")).size();
}

// Where the greeting lands against ONE's answer differs from run to run: each instance plays the
// order once more.
class StartFarClient : public testing::TestWithParam<int> {};

TEST_P(StartFarClient, TheStartAfterAGreetingCompletesWithinAFewNotices) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE");
    SPeerOptions far = kPaced;
    far.lagMs = kLagMs;
    ASSERT_NO_FATAL_FAILURE(StartHostAndOne(world, host, one, ClientStartScript(4), far));

    ASSERT_TRUE(WaitForLineWithinFrames(host, U8(u8" state 戦闘中"), kPartFrames)) << PeerReport(host) << PeerReport(one);
    {
        RelayClient greeter(world.Port());
        ASSERT_TRUE(greeter.Connected());
        ASSERT_TRUE(greeter.Send(std::string(">tp-new")));
        std::this_thread::sleep_for(std::chrono::milliseconds(kGreeterMs));
    }

    const std::vector<E2eProcess*> players = {&host, &one};
    ASSERT_TRUE(WaitForEveryMatch(players, kToBothMatchesFrames)) << PeerReport(host) << PeerReport(one) << world.Relay().Output();
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);

    const std::vector<std::vector<std::string>> out = ExpectAMatchToTheHostsF4(players, kF4Step);
    const size_t rounds = RoundsTaken(out[0]);
    EXPECT_LE(rounds, kMostRounds) << "late answers ended round after round\n" << PeerReport(host);
    for (size_t i = 0; i < players.size(); ++i) EXPECT_EQ(LinesWith(out[i], " match robots=").size(), 1u) << PeerReport(*players[i]);
    // Whether the greeting came in time to end the first round shows here.
    printf("the host took %zu notices\n", rounds);

    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

INSTANTIATE_TEST_SUITE_P(Runs, StartFarClient, testing::Range(1, 4));

}  // namespace
