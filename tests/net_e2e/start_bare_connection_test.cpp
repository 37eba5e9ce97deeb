// A connection that comes and goes at the start, as a game that closes or crashes within its
// first frames leaves one: it takes a slot, sends nothing and is gone after a moment. Opened as
// the host turns "戦闘中" while ONE, a few frames a second, has still to take the notice, it shows
// in a slot list of that round on both games. Both then give the round up, and once the slot is
// free again the host starts them both: one match on each, with the same robots, in step to the
// host's F4 and back to the lobby. A game that judged the round from its tables went back on the
// host's record of the newcomer alone, and the host waited "戦闘中" for it for good.
#include "match_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// From the bare connection's close to both matches, counted mostly on ONE's slow frames: a notice
// and a report or two each way, the list requests that show the slot free, the 30 frames of the
// connection check and the loading. About 40 of them; the rest is room for a busy machine.
constexpr int kToBothMatchesFrames = 200;
// As long as a game that fails in its first frames keeps the connection: longer than the host's
// list request cycle, so the slot shows in a list before it is free again.
constexpr int kBareConnectionMs = 800;
// A few frames a second, as a game on a slow machine: the host's notice waits in ONE's socket
// while the bare connection comes.
constexpr int kSlowFrameMs = 300;

// Slow from just before it chooses start until its match runs.
const std::string kSlowStart = U8(u8"until fighters 4\nuntil slot 0 開始待ち\n") + "slow " + std::to_string(kSlowFrameMs) +
                               U8(u8"\nkey Down\nkey Enter\nuntil state 戦闘中\nmark fighting\nuntil step 1\nslow 0\n");

class StartBareConnection : public testing::TestWithParam<int> {};

// Where the bare connection lands against ONE's reads differs from run to run: each instance
// plays the order once more.
TEST_P(StartBareConnection, BothGamesPlayOneMatchOfTheStartThatFollows) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE");
    ASSERT_NO_FATAL_FAILURE(StartHostAndOne(world, host, one, kSlowStart, kPaced));

    ASSERT_TRUE(WaitForLineWithinFrames(host, U8(u8" state 戦闘中"), kPartFrames)) << PeerReport(host) << PeerReport(one);
    {
        RelayClient bare(world.Port());
        ASSERT_TRUE(bare.Connected());
        std::this_thread::sleep_for(std::chrono::milliseconds(kBareConnectionMs));
    }

    const std::vector<E2eProcess*> players = {&host, &one};
    ASSERT_TRUE(WaitForEveryMatch(players, kToBothMatchesFrames)) << PeerReport(host) << PeerReport(one) << world.Relay().Output();
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);

    // The round given up built no match anywhere.
    const std::vector<std::vector<std::string>> out = ExpectAMatchToTheHostsF4(players, kF4Step);
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(LinesWith(out[i], " match robots=").size(), 1u) << PeerReport(*players[i]);
        // Whether the bare connection came in time to end the first round shows here.
        const int fought = FindLine(out[i], U8(u8" state 戦闘中"));
        const bool gaveUp = fought >= 0 && FindLine(out[i], U8(u8" state 開始待ち"), fought) > fought;
        printf("%s %s\n", players[i]->Name().c_str(), gaveUp ? "gave the first round up" : "started at once");
    }

    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

INSTANTIATE_TEST_SUITE_P(Runs, StartBareConnection, testing::Range(1, 4));

}  // namespace
