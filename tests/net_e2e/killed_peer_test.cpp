// A game that dies in the middle of a match (paced, as players play): the relay notes the lost
// connection, the others' simulation stops in step while their frames go on, and once the relay's
// slot list, asked for while they stand still, shows the slot empty they send the end request
// themselves, nobody pressing F4: every remaining battle ends with result 99, and back in the
// lobby the relay's list shows the slot empty and a surviving host's count on the chat page drops.
// A game that is only paused, in the free camera or stopped, ends nothing: the others wait for
// it, and F4 still ends the match.
#include "match_scripts.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int kRelayMs = 60000;  // the relay, which runs no frames of its own
constexpr int kKillStep = 300;
// The survivors ask the relay after 2 s standing still, which a victim that sent a little ahead
// before its death may bring forward; a busy machine only makes it later, but well within 20 s.
constexpr long long kEarliestEndMs = 1000;
constexpr long long kLatestEndMs = 20000;
constexpr int kMostFrameSkip = 10;  // the battle's own limit
constexpr int kForcedEndFrames = 30;  // before the forced end's poses, none of them a step

// After the match the survivors come back to the main menu by themselves, then wait for the
// list to show the dead slot empty.
const std::string kBackInLobby = U8(u8"until over 1\nuntil state メインメニュー\nmark back\n");
const std::string kListed = U8(u8R"(
until conn %SLOT% 未接続
mark listed
until file ../leave
quit
)");

struct SKillCase {
    const char* name;
    int victim;  // 0 HOST, 1 ONE, 2 TWO
};

void PrintTo(const SKillCase& c, std::ostream* os) { *os << c.name; }

class KilledPeer : public ::testing::TestWithParam<SKillCase> {};

TEST_P(KilledPeer, SurvivorsStopInStepAndEndTheirBattlesOnceTheRelayListsTheSlotEmpty) {
    const SKillCase c = GetParam();
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO");
    E2eProcess* peers[] = {&host, &one, &two};
    const std::string after = kBackInLobby + Fill(kListed, "SLOT", std::to_string(c.victim));
    // Paced: without the clock, frames that wait run free, and 9,000 of them fill the key
    // buffers of the games still sending, which ends the match with "Err KeyBuff-over". HOST and
    // ONE begin their fights with the frame skip a slow start on a busy machine leaves: a game
    // whose skip stayed up would run unpaced, and a dead host's keys would reach far past the
    // match of the paced TWO.
    const SPeerOptions paced{true, false, 30000};
    SPeerOptions skipping = paced;
    skipping.fightSkip = kMostFrameSkip;

    ASSERT_NO_FATAL_FAILURE(StartTwoASideMatch(world, host, one, two, {after, after, after}, skipping, paced));

    E2eProcess& victim = *peers[c.victim];
    ASSERT_TRUE(WaitForLineWithinFrames(victim, "step " + std::to_string(kKillStep) + " ", kPartFrames))
        << PeerReport(host) << PeerReport(one) << PeerReport(two);
    const long long killedMs = victim.Kill();
    // Its own keys for every step it ran came back through the relay, which passed them to all.
    const std::vector<std::string> victimSteps = StepLines(PeerOutput(victim));
    ASSERT_FALSE(victimSteps.empty());
    const int victimStep = atoi(victimSteps.back().c_str() + 5);
    const std::string slot = std::to_string(c.victim);
    // A killed game's socket closes, or resets when relayed bytes were still unread in it.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return world.Relay().CountInOutput(slot + "(127.0.0.1) > disconnect\n") +
                       world.Relay().CountInOutput(") : " + slot + " > recv\n") > 0;
        },
        kRelayMs))
        << world.Relay().Output();

    std::vector<E2eProcess*> survivors;
    for (E2eProcess* p : peers)
        if (p != &victim) survivors.push_back(p);
    ASSERT_TRUE(WaitForLinesWithinFrames(survivors, " result ", kPartFrames));
    int steps[2];
    for (int i = 0; i < 2; ++i) {
        E2eProcess& p = *survivors[i];
        const std::vector<std::string> out = PeerOutput(p);
        const int fighting = FindLine(out, " mark fighting"), result = FindLine(out, " result ", fighting);
        ASSERT_GT(result, fighting) << PeerReport(p);
        const std::string& line = out[result];
        EXPECT_NE(line.find(" result 99 "), std::string::npos) << line;
        // Each battle ends by itself: from the signal to the end as the game itself stamped it.
        const long long endedMs = ResultField(line, "ms") - killedMs;
        EXPECT_GE(endedMs, kEarliestEndMs) << line;
        EXPECT_LE(endedMs, kLatestEndMs) << line;
        printf("%s: battle over %.1f s after the kill\n", p.Name().c_str(), endedMs / 1000.0);
        // Stopped in step where the keys the games sent ran out, no sooner: some robot's keys
        // were all stepped, and the frames went on with that step standing, through the forced
        // end at the least.
        steps[i] = (int)ResultField(line, "steps");
        const size_t left = line.find(" left=");
        ASSERT_NE(left, std::string::npos) << line;
        EXPECT_NE(("," + line.substr(left + 6, line.find(' ', left + 6) - left - 6) + ",").find(",0,"), std::string::npos) << line;
        EXPECT_GE(steps[i], victimStep) << line;
        EXPECT_GE(ResultField(line, "stood"), kForcedEndFrames) << line;
        // The end request of a game that waited, as F4 would have sent it, then the forced end.
        const int request = FindLine(out, U8(u8":ｺﾏﾝﾄﾞ:終了申請"), fighting);
        EXPECT_GT(request, fighting) << PeerReport(p);
        EXPECT_GT(FindLine(out, U8(u8" chat 強制終了"), request), request) << PeerReport(p);
    }
    // Both read the same keys.
    EXPECT_EQ(steps[0], steps[1]);
    EXPECT_NE((survivors[0]->ReadFile("game/peer.log") + survivors[1]->ReadFile("game/peer.log")).find("battle: the relay shows slot " + slot + " gone"),
              std::string::npos);

    for (E2eProcess* p : survivors)
        EXPECT_TRUE(WaitForLineWithinFrames(*p, " mark listed", kPartFrames)) << PeerReport(*p) << world.Relay().Output();
    // The killed game sent no leaving notice: a surviving host's chat-page count still drops.
    if (c.victim != 0) {
        EXPECT_TRUE(WaitWhilePeersRun(
            {&host},
            [&] {
                const std::vector<std::string> posts = world.ChatPage().Posts();
                return !posts.empty() && posts.back().rfind("2:HOST[", 0) == 0;
            },
            kPartFrames, "HOST's count of two on the chat page"))
            << world.ChatPage().Page();
    }
    for (E2eProcess* p : survivors) {
        const std::vector<std::string> out = PeerOutput(*p);
        const int back = FindLine(out, " mark back"), listedAt = FindLine(out, " mark listed", back);
        ASSERT_GT(listedAt, back) << PeerReport(*p);
        EXPECT_LE(LineFrame(out[listedAt]) - LineFrame(out[back]), 30) << PeerReport(*p);
        p->WriteFile("leave", "");
    }
    for (E2eProcess* p : survivors) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

// A run of heartbeats in the fight that show the same step: the game stood still at that step
// for that many of its own frames.
struct SStandStill {
    int step, frames;
};

std::vector<SStandStill> StandStills(const std::vector<std::string>& out, int from, int to) {
    std::vector<SStandStill> runs;
    int step = -1, first = -1, last = -1;
    for (int k = from; k < to && k < (int)out.size(); ++k) {
        const size_t at = out[k].find(" beat step=");
        if (at == std::string::npos || out[k].find(" phase=2") == std::string::npos) continue;
        const int s = atoi(out[k].c_str() + at + 11);
        if (s != step) {
            if (last > first) runs.push_back({step, last - first});
            step = s;
            first = LineFrame(out[k]);
        }
        last = LineFrame(out[k]);
    }
    if (last > first) runs.push_back({step, last - first});
    return runs;
}

// Frames a pause holds each other game up at the least, counted on that game's own clock: at
// sixty a second, more than twice what a departure takes to end the match. Only frames the games
// run show that they waited: a machine that gives them a few a second in a pause shows nothing
// by its length in seconds.
constexpr int kHeldFrames = 300;

// The first of the games whose match has ended, null while none has.
E2eProcess* MatchEnded(const std::vector<E2eProcess*>& games) {
    for (E2eProcess* p : games)
        if (FindLine(PeerOutput(*p), " result ") >= 0) return p;
    return nullptr;
}

// Until each game's fight shows a stand-still of kHeldFrames of its own frames at a step in
// [fromStep, toStep), or a game's match has ended.
testing::AssertionResult WaitForStandStills(const std::vector<E2eProcess*>& games, int fromStep, int toStep,
                                            const std::string& what) {
    return WaitWhilePeersRun(
        games,
        [&] {
            if (MatchEnded(games)) return true;
            for (E2eProcess* p : games) {
                const std::vector<std::string> out = PeerOutput(*p);
                const int fighting = FindLine(out, " mark fighting");
                if (fighting < 0) return false;
                const std::vector<SStandStill> runs = StandStills(out, fighting, (int)out.size());
                if (std::none_of(runs.begin(), runs.end(), [&](const SStandStill& r) {
                        return r.step >= fromStep && r.step < toStep && r.frames >= kHeldFrames;
                    }))
                    return false;
            }
            return true;
        },
        kPartFrames, what);
}

// A game stopped as the fight begins, then another in the free camera: the others stand still
// far longer than a departure takes to end a match, and wait; each time the match goes on in
// step, and F4 still ends it.
TEST(PausedPeer, AStoppedGameAndTheFreeCameraEndNothingAndF4StillEndsTheMatch) {
    E2eWorld world;
    ASSERT_TRUE(world.Start());
    E2eProcess host("HOST"), one("ONE"), two("TWO");
    const std::vector<E2eProcess*> peers = {&host, &one, &two};
    const std::string after = kBackInLobby + "until file ../leave\nquit\n";
    const SPeerOptions paced{true, false, 30000};
    // Each pause lasts as long as the others take to stand still kHeldFrames of their own frames,
    // and no less than a stand-still once took to end a match by itself (15 s): the stop by the
    // clock, the free camera by the paused game's frames, which never come faster than sixty a
    // second.
    constexpr int kCameraStep = 150, kF4Step = 450, kStopMs = 20000, kCameraFrames = 900;
    // Keys held until what they start has begun: F1 is read at the start of a frame from the
    // last poll, and a frame that polls twice (a game catching up) lets a press go by, so it is
    // pressed again until the free camera runs; F4 is held until the forced end.
    const std::string camera = "until step " + std::to_string(kCameraStep) + "\npress F1 until phase 5\n" +
                               "mark camera\nwait " + std::to_string(kCameraFrames) +
                               "\nuntil file ../camera-off\npress F1 until phase 2\nmark camera-off\n";
    const std::string f4 = "until step " + std::to_string(kF4Step) + "\nmark f4\ndown F4\nuntil phase 99\nup F4\n";

    ASSERT_NO_FATAL_FAILURE(StartTwoASideMatch(world, host, one, two, {f4 + after, after, camera + after}, paced, paced));

    // Stopped once its match is set up, before its first frame: the others wait at the start.
    ASSERT_TRUE(WaitForLineWithinFrames(one, " match robots=", kPartFrames)) << PeerReport(host) << PeerReport(one) << PeerReport(two);
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(one.Pid(), SIGSTOP), 0);
    const testing::AssertionResult stood = WaitForStandStills({&host, &two}, 0, kCameraStep, "the stand-still of ONE's stop");
    std::this_thread::sleep_until(stopped + std::chrono::milliseconds(kStopMs));
    ASSERT_EQ(kill(one.Pid(), SIGCONT), 0);
    ASSERT_TRUE(stood) << PeerReport(host) << PeerReport(two);
    if (E2eProcess* p = MatchEnded(peers)) FAIL() << "the match ended in ONE's stop\n" << PeerReport(*p);
    ASSERT_TRUE(WaitWhilePeersRun(
        {&two}, [&] { return FindLine(PeerOutput(two), " mark camera") >= 0 || MatchEnded(peers); }, kPartFrames,
        "TWO's free camera"))
        << PeerReport(two);
    if (E2eProcess* p = MatchEnded(peers)) FAIL() << "the match ended before TWO's free camera\n" << PeerReport(*p);
    ASSERT_TRUE(WaitForStandStills({&host, &one}, kCameraStep, kF4Step, "the stand-still of TWO's free camera"))
        << PeerReport(host) << PeerReport(one) << PeerReport(two);
    if (E2eProcess* p = MatchEnded(peers)) FAIL() << "the match ended in TWO's free camera\n" << PeerReport(*p);
    two.WriteFile("camera-off", "");

    for (E2eProcess* p : peers)
        EXPECT_TRUE(WaitForLineWithinFrames(*p, " mark back", kPartFrames)) << PeerReport(*p) << world.Relay().Output();
    int steps[3];
    std::vector<std::string> hashes[3];  // "step N HASH" after every step
    for (int i = 0; i < 3; ++i) {
        E2eProcess& p = *peers[i];
        const std::vector<std::string> out = PeerOutput(p);
        const int fighting = FindLine(out, " mark fighting"), result = FindLine(out, " result ", fighting);
        ASSERT_GT(result, fighting) << PeerReport(p);
        EXPECT_NE(out[result].find(" result 99 "), std::string::npos) << out[result];
        steps[i] = ResultSteps(out[result]);
        // The only end request is the host's F4, and it ended the match.
        const int request = FindLine(out, U8(u8":ｺﾏﾝﾄﾞ:終了申請"), fighting);
        ASSERT_GT(request, fighting) << PeerReport(p);
        EXPECT_NE(out[request].find(U8(u8" chat HOST:ｺﾏﾝﾄﾞ:終了申請")), std::string::npos) << PeerReport(p);
        EXPECT_GT(result, request) << PeerReport(p);
        hashes[i] = StepLines(out);
        const std::string log = p.ReadFile("game/peer.log");
        EXPECT_EQ(log.find("battle: the relay shows slot"), std::string::npos) << PeerReport(p);
        if (i == 0) {
            EXPECT_NE(log.find("asking the relay which games are connected"), std::string::npos) << PeerReport(p);
        }
    }
    // Each game ends on the step it stands at when the request reaches it. After the pauses the
    // games catch up, each sending its keys as far ahead as the host's tick, so a game the busy
    // machine holds back can stand many steps behind the others then: no number of steps bounds
    // the spread. What must hold is the lockstep: every step two games ran is the same world.
    EXPECT_GE(std::min({steps[0], steps[1], steps[2]}), kCameraStep);
    for (int i = 1; i < 3; ++i) {
        const size_t n = std::min(hashes[i].size(), hashes[0].size());
        EXPECT_GE(n, (size_t)std::min(steps[0], steps[i])) << peers[i]->Name();
        for (size_t k = 0; k < n; ++k) ASSERT_EQ(hashes[i][k], hashes[0][k]) << peers[i]->Name();
    }
    const std::vector<std::string> hostOut = PeerOutput(host);
    EXPECT_GT(FindLine(hostOut, U8(u8":ｺﾏﾝﾄﾞ:終了申請")), FindLine(hostOut, " mark f4"));

    for (E2eProcess* p : peers) p->WriteFile("leave", "");
    for (E2eProcess* p : peers) EXPECT_EQ(WaitForPeerExit(*p), 0) << PeerReport(*p);
}

INSTANTIATE_TEST_SUITE_P(E2e, KilledPeer, ::testing::Values(SKillCase{"ClientKilled", 2}, SKillCase{"HostKilled", 0}),
                         [](const ::testing::TestParamInfo<SKillCase>& info) { return std::string(info.param.name); });

}  // namespace
