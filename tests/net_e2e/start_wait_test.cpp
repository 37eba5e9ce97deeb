// The start wait among four paced games on the real relay, "4 Doubles". A player who quits while
// the others wait does not hold the start: the three left start with its robot run by the host.
// A player who joins while two wait ends no match with its greeting: once all four wait, the
// match runs its fight. Either way the match runs in step on every game until the host's F4. A
// player who joins once the matches began ends them all, a game's still being set up included;
// one who joins right after the start notice, before any match is built, ends none, however a
// lagging game's reads take in the join and the next start, and wherever the reads of games whose
// links cut them small happen to end. A game at two frames a second keeps up through a long wait:
// the kernel's receive queues show how far each game is behind.
#include "match_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// From the quit to the host's start: the slot list comes within a 10-frame request cycle and the
// start a few frames after it; the rest is room for a busy machine.
constexpr int kStartFrames = 300;
// From the join to the match: the name screen, the connection, the team menu and two starts.
constexpr int kJoinToMatchFrames = 1500;

// F4 held until the forced end it asks for has begun.
// Closes the game (the desktop's close) once the other three wait to start: none of them is in
// a menu then, whose requests would show the freed slot.
const std::string kQuitAtTheStart =
    U8(u8"until fighters 4\nuntil slot 0 開始待ち\nuntil slot 1 開始待ち\nuntil slot 2 開始待ち\nmark quitting\nquit\n");

TEST(StartWait, APlayerWhoQuitsAsTheHostStartsDoesNotHoldTheMatch) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO"), three("THREE");
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 4) +
                                 U8(u8"until chat ONE:ready\nuntil chat TWO:ready\nuntil chat THREE:ready\n") +
                                 SayScript("go") + SetNumberScript(2) + kHostStart + kHostEnds + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(one, world, JoinScript(kConnectByAddress, 4) + SayScript("ready") + ClientStartScript(4) + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(one, " id 1", kJoinFrames)) << PeerReport(one);
    ASSERT_TRUE(StartNetPeer(two, world,
                             JoinScript(kConnectByAddress, 4) + kTakeTeamB + SayScript("ready") + ClientStartScript(4) + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(two, " id 2", kJoinFrames)) << PeerReport(two);
    ASSERT_TRUE(StartNetPeer(three, world, JoinScript(kConnectByAddress, 4) + kTakeTeamB + SayScript("ready") + kQuitAtTheStart,
                             kPaced));

    ASSERT_TRUE(WaitForLineWithinFrames(three, " mark quitting", kPartFrames))
        << PeerReport(three) << PeerReport(host) << world.Relay().Output();
    EXPECT_EQ(WaitForPeerExit(three), 0) << PeerReport(three);
    const std::vector<E2eProcess*> players = {&host, &one, &two};
    for (E2eProcess* p : players)
        ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark fighting", kStartFrames))
            << p->Name() << " still waits for the player who quit\n"
            << PeerReport(*p) << PeerReport(host) << world.Relay().Output();
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);

    // THREE's robot run by the host under its CPU name; no game took a slot list of the wait for
    // a fighter gone.
    const std::vector<std::vector<std::string>> out = ExpectAMatchToTheHostsF4(players, kF4Step);
    for (int i = 0; i < 3; ++i) {
        E2eProcess& p = *players[i];
        EXPECT_EQ(p.ReadFile("game/peer.log").find("battle: the relay shows slot"), std::string::npos) << PeerReport(p);
        const int result = FindLine(out[i], " result ", FindLine(out[i], " mark fighting"));
        ASSERT_GT(result, 0) << PeerReport(p);
        const int slot3 = FindLine(out[i], " slot 3 ", result);
        ASSERT_GT(slot3, result) << PeerReport(p);
        EXPECT_NE(out[i][slot3].find(U8(u8" conn=未接続 ")), std::string::npos) << out[i][slot3];
    }
    // How long the host waited, in its own frames, from its start to everybody's "戦闘中".
    const int waited = FindLine(out[0], U8(u8" state 開始待ち")), started = FindLine(out[0], U8(u8" state 戦闘中"));
    if (waited >= 0 && started > waited)
        printf("the host waited %d frames for the three left\n", LineFrame(out[0][started]) - LineFrame(out[0][waited]));

    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

// Into the lobby while HOST and ONE wait to start: no "until players", which needs everybody in
// the main menu.
std::string JoinWhileTheyWait(int id) {
    return U8(u8"wait 3\nkey Enter\n") + kConnectByAddress + "until id " + std::to_string(id) +
           U8(u8"\nuntil state メインメニュー\nmark joined\n");
}
const std::string kJoinWhileTheyWait = JoinWhileTheyWait(3);

// HOST and ONE wait while THREE stays in its main menu; TWO joins then, its greeting's end
// request reaching the two who wait, takes team B and starts, and THREE starts last. The
// request came before any match began: the match runs its fight and ends on the host's F4.
TEST(StartWait, APlayerWhoJoinsWhileOthersWaitEndsNoMatch) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), three("THREE"), two("TWO");
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 3) + U8(u8"until chat ONE:ready\nuntil chat THREE:ready\n") +
                                 SayScript("go") + SetNumberScript(2) + kHostStart + kHostEnds + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(one, world, JoinScript(kConnectByAddress, 3) + SayScript("ready") + ClientStartScript(4) + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(one, " id 1", kJoinFrames)) << PeerReport(one);
    ASSERT_TRUE(StartNetPeer(three, world,
                             JoinScript(kConnectByAddress, 3) + kTakeTeamB + SayScript("ready") +
                                 U8(u8"until slot 3 開始待ち\n") + ClientStartScript(4) + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(three, " id 2", kJoinFrames)) << PeerReport(three);
    for (E2eProcess* p : {&host, &one})
        ASSERT_TRUE(WaitForLineWithinFrames(*p, U8(u8" state 開始待ち"), kPartFrames)) << PeerReport(*p) << PeerReport(three);
    ASSERT_TRUE(StartNetPeer(two, world, kJoinWhileTheyWait + kTakeTeamB + ClientStartScript(4) + kAfter, kPaced));

    // In id order: robot i is slot i's.
    const std::vector<E2eProcess*> players = {&host, &one, &three, &two};
    for (E2eProcess* p : players)
        ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark fighting", kJoinToMatchFrames)) << p->Name() << PeerReport(*p);
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);
    const std::vector<std::vector<std::string>> out = ExpectAMatchToTheHostsF4(players, kF4Step);
    // The greeting came while HOST and ONE waited.
    for (int i = 0; i < 2; ++i) {
        const int waited = FindLine(out[i], U8(u8" state 開始待ち")), greeted = FindLine(out[i], " chat TWO:hi from TWO");
        EXPECT_GT(greeted, waited) << PeerReport(*players[i]);
        EXPECT_LT(greeted, FindLine(out[i], " mark fighting")) << PeerReport(*players[i]);
    }

    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

// Into the lobby while the others are in a match; the game closes once the test says.
const std::string kJoinDuringTheMatch = kJoinWhileTheyWait + "until file ../leave\nquit\n";
// Stalls once the host's tables show TWO "戦闘中": the others then build their matches.
const std::string kStallOnceReported = U8(u8"until slot 2 戦闘中\nstall until file ../go\n");
// From the stalled game's release to the end of its match: the rest of its check, the loading
// screen and the forced end, with room for a busy machine.
constexpr int kReleaseToEndFrames = 900;

// HOST, ONE and TWO start; TWO stalls in its start, its own state "戦闘中" but its match not yet
// built, as a game the machine leaves behind does. THREE joins meanwhile: its greeting ends HOST's
// and ONE's matches, and their after-battle requests follow. Once released, TWO finds them
// waiting: its match ends as soon as it begins, on its own frames.
TEST(StartWait, APlayerWhoJoinsWhileAGameIsStillStartingEndsThatGamesMatchToo) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO"), three("THREE");
    ASSERT_NO_FATAL_FAILURE(StartTwoASideMatch(world, host, one, two, {kAfter, kAfter, kStallOnceReported + kAfter},
                                               kPaced, kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(two, " mark fighting", kPartFrames)) << PeerReport(two) << PeerReport(host);
    ASSERT_TRUE(WaitForLineWithinFrames(host, " match robots=", kPartFrames)) << PeerReport(host);
    ASSERT_TRUE(StartNetPeer(three, world, kJoinDuringTheMatch, kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(three, " mark joined", kJoinToMatchFrames)) << PeerReport(three);
    for (E2eProcess* p : {&host, &one}) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kPartFrames)) << PeerReport(*p);
    // TWO is still stalled where it marked its start.
    const std::vector<std::string> stalled = PeerOutput(two);
    ASSERT_EQ(FindLine(stalled, " match robots="), -1) << PeerReport(two);
    two.WriteFile("go", "");

    ASSERT_TRUE(WaitForLineWithinFrames(two, " result ", kReleaseToEndFrames))
        << "TWO's match did not end\n" << PeerReport(two) << PeerReport(host);
    ASSERT_TRUE(WaitForLineWithinFrames(two, " mark back", kPartFrames)) << PeerReport(two);
    const std::vector<std::string> out = PeerOutput(two);
    const int fighting = FindLine(out, " mark fighting"), greeted = FindLine(out, " chat THREE:", fighting);
    const int match = FindLine(out, " match robots=", fighting), result = FindLine(out, " result ", match);
    EXPECT_GT(greeted, fighting) << PeerReport(two);
    EXPECT_GT(match, greeted) << PeerReport(two);
    ASSERT_GT(result, match) << PeerReport(two);
    EXPECT_NE(out[result].find(" result 99 "), std::string::npos) << out[result];
    EXPECT_GT(FindLine(out, U8(u8" chat 強制終了"), match), match) << PeerReport(two);

    for (E2eProcess* p : {&host, &one, &two, &three}) p->WriteFile("leave", "");
    for (E2eProcess* p : {&host, &one, &two, &three}) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

// Back to "開始待ち" after the start notice, once a newcomer's slot shows in the tables.
const std::string kFallBack = U8(u8"until state 開始待ち\nmark fell back\n");
// Stalls as its own state turns "戦闘中", before its report of it goes out: the others then wait
// for it in their start waits, "戦闘中" themselves.
const std::string kStallAtItsStart = "stall until file ../go\n";

// HOST, ONE and TWO start; TWO stalls at once, so that HOST and ONE are still in their start
// waits, "戦闘中", when THREE joins: the greeting's end request reaches them there, and THREE's
// slot in its main menu puts them back to "開始待ち". TWO, released, goes back too. Once THREE
// starts, the match of that next start runs on every game to the host's F4: nothing kept for
// the round that fell back ends it.
TEST(StartWait, APlayerWhoJoinsRightAfterTheStartNoticeEndsNoMatch) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO"), three("THREE");
    ASSERT_NO_FATAL_FAILURE(StartTwoASideMatch(world, host, one, two,
                                               {kFallBack + kHostEnds + kAfter, kFallBack + kAfter,
                                                kStallAtItsStart + kFallBack + kAfter},
                                               kPaced, kPaced));
    for (E2eProcess* p : {&host, &one, &two})
        ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark fighting", kPartFrames)) << PeerReport(*p) << PeerReport(two);
    ASSERT_TRUE(StartNetPeer(three, world, kJoinWhileTheyWait + kTakeTeamB + "until file ../go\n" + ClientStartScript(4) + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(three, " mark joined", kJoinToMatchFrames)) << PeerReport(three);
    for (E2eProcess* p : {&host, &one})
        ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark fell back", kPartFrames)) << PeerReport(*p) << PeerReport(three);
    // No game built a match of that round.
    for (E2eProcess* p : {&host, &one, &two}) ASSERT_EQ(FindLine(PeerOutput(*p), " match robots="), -1) << PeerReport(*p);
    two.WriteFile("go", "");
    ASSERT_TRUE(WaitForLineWithinFrames(two, " mark fell back", kPartFrames)) << PeerReport(two) << PeerReport(host);
    three.WriteFile("go", "");

    const std::vector<E2eProcess*> players = {&host, &one, &two, &three};
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);
    ExpectAMatchToTheHostsF4(players, kF4Step);

    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

// The bytes waiting in the receive queue of a game's connection to the relay, as the kernel shows
// them (ss's Recv-Q); -1 when the connection is not found.
long ReceiveQueue(pid_t pid, int relayPort) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::vector<std::string> inodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) inodes.push_back(target.substr(8, target.size() - 9));
    }
    char remote[8];
    snprintf(remote, sizeof remote, ":%04X", relayPort);
    for (const char* table : {"/net/tcp", "/net/tcp6"}) {
        std::ifstream in(proc + table);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, rem, state, queues, timer, retransmits, uid, timeout, inode;
            if (!(fields >> slot >> local >> rem >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode)) continue;
            if (rem.size() < 5 || rem.compare(rem.size() - 5, 5, remote) != 0) continue;
            if (std::find(inodes.begin(), inodes.end(), inode) == inodes.end()) continue;
            const size_t colon = queues.find(':');
            if (colon != std::string::npos) return strtol(queues.c_str() + colon + 1, nullptr, 16);
        }
    }
    return -1;
}

// The receive queue of each game's connection, sampled while a test waits on the games: the most
// bytes seen, and the longest stretch of the game's own frames (as its output last showed them)
// through which the queue stayed over a bound. A game that reads what has arrived each frame
// empties its queue in any frame it runs, so a busy machine that holds it back fills the queue
// only until its next frame; a game that reads less than comes stays over for good.
class CQueueWatch {
public:
    CQueueWatch(const E2eWorld& world, std::vector<E2eProcess*> games, long bound)
        : m_port(world.Port()), m_games(games), m_bound(bound), m_most(games.size(), 0), m_overFrom(games.size(), -1),
          m_longest(games.size(), -1) {}
    void Sample() {
        for (size_t i = 0; i < m_games.size(); ++i) {
            const long queued = ReceiveQueue(m_games[i]->Pid(), m_port);
            if (queued >= 0) ++m_samples;
            m_most[i] = std::max(m_most[i], queued);
            if (queued <= m_bound) {
                m_overFrom[i] = -1;
                continue;
            }
            const int frame = LastFrame(*m_games[i]);
            if (m_overFrom[i] < 0) m_overFrom[i] = frame;
            m_longest[i] = std::max(m_longest[i], frame - m_overFrom[i]);
        }
    }
    // No game's queue over the bound through `frames` of its frames (0: over it at all), from
    // enough samples to tell.
    void Expect(int frames) const {
        printf("%s\n", Report().c_str());
        EXPECT_GT(m_samples, 10 * (int)m_games.size());
        for (size_t i = 0; i < m_games.size(); ++i) EXPECT_LT(m_longest[i], frames) << m_games[i]->Name() << " fell behind";
    }

    std::string Report() const {
        std::string report = "receive queues at most (bytes):";
        for (size_t i = 0; i < m_games.size(); ++i)
            report += " " + m_games[i]->Name() + " " + std::to_string(m_most[i]) + " (over " + std::to_string(m_bound) +
                      " through " + std::to_string(std::max(m_longest[i], 0)) + " frames)";
        return report + ", from " + std::to_string(m_samples) + " samples";
    }

private:
    static int LastFrame(const E2eProcess& game) {
        const std::vector<std::string> out = PeerOutput(game);
        for (auto it = out.rbegin(); it != out.rend(); ++it)
            if (LineFrame(*it) >= 0) return LineFrame(*it);
        return 0;
    }

    int m_port;
    std::vector<E2eProcess*> m_games;
    long m_bound;
    std::vector<long> m_most;
    std::vector<int> m_overFrom, m_longest;
    int m_samples = 0;
};

// Every game's line holding the text, its receive queues sampled meanwhile.
testing::AssertionResult WaitSampling(CQueueWatch& watch, const std::vector<E2eProcess*>& games, const std::string& text,
                                      int frames) {
    return WaitWhilePeersRun(games, [&] {
        watch.Sample();
        for (E2eProcess* p : games)
            if (FindLine(PeerOutput(*p), text) < 0) return false;
        return true;
    }, frames, text) << "; " << watch.Report();
}

// Started again once the join put it back: the host's second "戦闘中".
const std::string kStartedAgain = U8(u8"until state 開始待ち\nmark fell back\nuntil state 戦闘中\nmark started again\n");
// How many times the orders that depend on where a game's reads end are played: each run cuts
// them elsewhere.
constexpr int kOrderRuns = 3;
// Where the stalled game's answer lands against the others' reads differs from run to run.
constexpr int kJoinAndRestartRuns = 3;
// Frames of the host's in which it must not start again while a game stalls: many times the
// round trips a notice needs.
constexpr int kStalledAnswerFrames = 150;
// Each run a test of its own, the run's number its parameter: a test's limit is for one run.
class StartWaitRun : public testing::TestWithParam<int> {};
class StartWaitCutReadsRun : public testing::TestWithParam<int> {};
// A game that reads what has arrived each frame holds no more than a few status updates (about
// half a kilobyte each) in its receive queue, at two frames a second too.
constexpr long kReceiveQueueBound = 8 * 1024;
// Frames of a game through which its queue may stay over the bound: two heartbeats, as its output
// shows its frames no finer, and one frame that reads would have emptied it.
constexpr int kBehindFrames = 200;

// HOST and SLOW start, two a side with CPUs; SLOW stalls as it turns "戦闘中", before its report
// of it goes out. THREE joins: its greeting's end request reaches both, HOST goes back to
// "開始待ち", and THREE starts. HOST's tables show everybody waiting, but SLOW has not answered the
// notice of the round the join ended: a notice now would be ended by that answer when it comes,
// as each next one by the answer to the one before from a game far from the relay. So HOST holds
// its next notice until SLOW, released, has answered; the match of that start runs on every game
// to the host's F4.
TEST_P(StartWaitRun, TheNextStartWaitsForAStalledGamesAnswerAndEndsInOneMatch) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), slow("SLOW"), three("THREE");
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 2) + U8(u8"until chat SLOW:ready\n") + SayScript("go") +
                                 SetNumberScript(2) + kHostStart + kStartedAgain + kHostEnds + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(slow, world,
                             JoinScript(kConnectByAddress, 2) + SayScript("ready") + ClientStartScript(4) +
                                 kStallAtItsStart + kAfter,
                             kPaced));
    for (E2eProcess* p : {&host, &slow})
        ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark fighting", kPartFrames)) << PeerReport(*p) << PeerReport(host);
    ASSERT_TRUE(StartNetPeer(three, world, JoinWhileTheyWait(2) + kTakeTeamB + ClientStartScript(4) + kAfter, kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " mark fell back", kJoinToMatchFrames)) << PeerReport(host) << PeerReport(three);
    ASSERT_TRUE(WaitForLineWithinFrames(three, U8(u8" state 開始待ち"), kJoinToMatchFrames)) << PeerReport(three);
    EXPECT_FALSE(WaitForLineWithinFrames(host, " mark started again", kStalledAnswerFrames))
        << "a notice before SLOW answered the last one" << PeerReport(host);
    ASSERT_EQ(FindLine(PeerOutput(slow), " match robots="), -1) << PeerReport(slow);
    slow.WriteFile("go", "");
    ASSERT_TRUE(WaitForLineWithinFrames(host, " mark started again", kJoinToMatchFrames)) << PeerReport(host) << PeerReport(slow);

    const std::vector<E2eProcess*> players = {&host, &slow, &three};
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);
    ExpectAMatchToTheHostsF4(players, kF4Step);
    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}
INSTANTIATE_TEST_SUITE_P(E2e, StartWaitRun, testing::Range(1, kJoinAndRestartRuns + 1));

// The join right after the start notice, every game's reads cut into random small pieces (about
// 20 bytes on average, as links with a small segment size hand them over): the host, ONE and TWO
// go back once THREE's slot shows, and the match of the next start runs on every game to the
// host's F4. No game that reads on falls behind: the receive queues of all but the stalled TWO stay
// within a few status updates, but for the frames a busy machine holds a game back. Pieces that
// small come slower than the lobby's stream, about 2 KB a second, to a game that takes one a frame.
TEST_P(StartWaitCutReadsRun, AJoinRightAfterTheStartNoticeEndsNoMatchWhereverTheReadsEnd) {
    const unsigned seed = std::random_device{}();
    printf("reads cut from seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO"), three("THREE");
    SPeerOptions cut = kPaced, cutTwo = kPaced, cutThree = kPaced;
    cut.smallReads = std::to_string(seed) + ":40";
    cutTwo.smallReads = std::to_string(seed + 1) + ":40";
    cutThree.smallReads = std::to_string(seed + 2) + ":40";
    ASSERT_NO_FATAL_FAILURE(StartTwoASideMatch(world, host, one, two,
                                               {kFallBack + kHostEnds + kAfter, kFallBack + kAfter,
                                                kStallAtItsStart + kAfter},
                                               cut, cutTwo));
    CQueueWatch queues(world, {&host, &one, &three}, kReceiveQueueBound);
    ASSERT_TRUE(WaitSampling(queues, {&host, &one, &two}, " mark fighting", kPartFrames)) << PeerReport(two);
    ASSERT_TRUE(StartNetPeer(three, world, kJoinWhileTheyWait + kTakeTeamB + "until file ../go\n" + ClientStartScript(4) + kAfter,
                             cutThree));
    ASSERT_TRUE(WaitSampling(queues, {&three}, " mark joined", kJoinToMatchFrames)) << PeerReport(three);
    ASSERT_TRUE(WaitSampling(queues, {&host, &one}, " mark fell back", kPartFrames)) << PeerReport(host) << PeerReport(three);
    two.WriteFile("go", "");
    ASSERT_TRUE(WaitSampling(queues, {&two}, U8(u8" state 開始待ち"), kPartFrames)) << PeerReport(two) << PeerReport(host);
    three.WriteFile("go", "");

    const std::vector<E2eProcess*> players = {&host, &one, &two, &three};
    ASSERT_TRUE(WaitSampling(queues, players, " mark back", kEndFrames)) << PeerReport(host) << PeerReport(two);
    ExpectAMatchToTheHostsF4(players, kF4Step);
    queues.Expect(kBehindFrames);
    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}
INSTANTIATE_TEST_SUITE_P(E2e, StartWaitCutReadsRun, testing::Range(1, kOrderRuns + 1));

// How long the others wait for TWO, in its frames: long enough for a game whose reads fall behind
// to build a backlog of many times the bound.
constexpr int kLongWaitFrames = 1500;

// ONE runs at two frames a second through a long start wait: HOST and ONE wait while TWO
// stays in its main menu, then takes team B and starts. ONE's receive queue stays within a few
// status updates all along, it starts with the others, and the match it builds from its tables
// runs in step with the host's to the host's F4.
TEST(StartWait, AGameAtAFewFramesASecondKeepsUpThroughALongWait) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO");
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 3) + U8(u8"until chat ONE:ready\nuntil chat TWO:ready\n") +
                                 SayScript("go") + SetNumberScript(2) + kHostStart + kHostEnds + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(one, world,
                             JoinScript(kConnectByAddress, 3) + SayScript("ready") + "slow 500\n" + ClientStartScript(4) +
                                 "slow 0\n" + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(one, " id 1", kJoinFrames)) << PeerReport(one);
    ASSERT_TRUE(StartNetPeer(two, world,
                             JoinScript(kConnectByAddress, 3) + SayScript("ready") + U8(u8"until slot 1 開始待ち\nwait ") +
                                 std::to_string(kLongWaitFrames) + "\nmark starting\n" + kTakeTeamB + ClientStartScript(4) +
                                 kAfter,
                             kPaced));

    // Sampled until every game fights: through the wait and the start.
    const std::vector<E2eProcess*> players = {&host, &one, &two};
    CQueueWatch queue(world, {&one}, kReceiveQueueBound);
    ASSERT_TRUE(WaitSampling(queue, {&two}, " mark starting", kLongWaitFrames + kPartFrames)) << PeerReport(two);
    ASSERT_TRUE(WaitSampling(queue, players, " mark fighting", kPartFrames)) << PeerReport(one) << PeerReport(host);
    queue.Expect(0);

    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);
    ExpectAMatchToTheHostsF4(players, kF4Step);
    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

// The host at four frames a second from its "開始待ち" until it fights. ONE waits; TWO takes team B
// and starts at once, a few of the host's frames after the host's broadcast showed ONE waiting:
// its team and its "開始待ち" reach the host in one of its frames, the last before its notice, and
// the round completes before the host's next broadcast would have told the others of the team.
// Every game decides alike and builds the one match, which ends on the host's F4.
TEST(StartWait, ATeamTakenRightBeforeASlowHostsNoticeStartsEveryGame) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO");
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 3) + U8(u8"until chat ONE:ready\nuntil chat TWO:ready\n") +
                                 SayScript("go") + SetNumberScript(2) +
                                 U8(u8"key Down\nkey Enter\nuntil state 開始待ち\nslow 250\nuntil state 戦闘中\n"
                                    u8"mark fighting\nuntil step 1\nslow 0\n") +
                                 kHostEnds + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(one, world, JoinScript(kConnectByAddress, 3) + SayScript("ready") + ClientStartScript(4) + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(one, " id 1", kJoinFrames)) << PeerReport(one);
    ASSERT_TRUE(StartNetPeer(two, world,
                             JoinScript(kConnectByAddress, 3) + SayScript("ready") +
                                 U8(u8"until fighters 4\nuntil slot 0 開始待ち\nuntil slot 1 開始待ち\nwait 30\n") + kTakeTeamB +
                                 U8(u8"key Down\nkey Enter\nuntil state 戦闘中\nmark fighting\n") + kAfter,
                             kPaced));

    const std::vector<E2eProcess*> players = {&host, &one, &two};
    for (E2eProcess* p : players)
        ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark fighting", kPartFrames)) << PeerReport(*p) << PeerReport(host);
    for (E2eProcess* p : players) ASSERT_TRUE(WaitForLineWithinFrames(*p, " mark back", kEndFrames)) << PeerReport(*p);
    ExpectAMatchToTheHostsF4(players, kF4Step);
    for (E2eProcess* p : players) p->WriteFile("leave", "");
    for (E2eProcess* p : players) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

}  // namespace
