// Script pieces the play tests share: joining the lobby, a client taking team B and saying it is
// ready, the host choosing its settings, and everybody starting a match.
#pragma once

#include "netpeer_runner.h"
#include "test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The name field as stored, then "クライアント", "ホスト" or "ＩＰ指定" with what each asks next.
const std::string kConnectAsHost = "key Down\nkey Enter\nkey Enter\n";              // the message as stored
const std::string kConnectByAddress = "key Down\nkey Down\nkey Enter\nkey Enter\n";  // 127.0.0.1 as stored
const std::string kConnectFromList = "key Enter\nwait 5\nkey Enter\n";               // the first host listed

// Into the lobby; done once slots 0 to players-1 are connected and in their main menus.
inline std::string JoinScript(const std::string& connect, int players) {
    return Fill(Fill(U8(u8R"(
wait 3
key Enter
%CONNECT%until players %PLAYERS% メインメニュー
mark joined
)"),
                     "CONNECT", connect),
                "PLAYERS", std::to_string(players));
}

// A chat line typed and sent from the main menu.
inline std::string SayScript(const std::string& text) {
    return U8(u8R"(
key Enter
until state チャット入力中
wait 3
)") + "type " + text + "\n" +
           U8(u8R"(wait 3
key Enter
until state メインメニュー
)");
}

// "team select", then "B Team".
const std::string kTakeTeamB = U8(u8R"(
key Down
key Down
key Down
key Enter
until state チーム選択中
key Down
key Enter
until state メインメニュー
)");

// The host's menu shows its own lines only once rebuilt after the host learnt its id: a chat
// line first does that. Then one of its settings: main menu line 7 "set stage", 8 "set time" or
// 9 "set number", and a line of the menu that opens.
// A line of the menu on screen, the cursor starting on line 1: "message" in the main menu, 6 is
// "quit" there.
inline std::string ChooseLineScript(int line) {
    std::string s;
    for (int i = 1; i < line; ++i) s += "key Down\n";
    return s + "key Enter\n";
}
inline std::string HostSettingScript(int mainLine, const std::string& menuState, int line) {
    std::string s = ChooseLineScript(mainLine) + "until state " + menuState + "\n";
    return s + ChooseLineScript(line) + U8(u8"until state メインメニュー\n");
}
inline std::string SetStageScript(int line) { return HostSettingScript(7, U8(u8"ステージ選択中"), line); }
inline std::string SetTimeScript(int line) { return HostSettingScript(8, U8(u8"時間選択中"), line); }
inline std::string SetNumberScript(int line) { return HostSettingScript(9, U8(u8"人数選択中"), line); }

// "start": the host first, the clients once the host waits for them.
const std::string kHostStart = U8(u8R"(
key Down
key Enter
until state 戦闘中
mark fighting
)");
inline std::string ClientStartScript(int fighters) {
    return "until fighters " + std::to_string(fighters) + U8(u8R"(
until slot 0 開始待ち
key Down
key Enter
until state 戦闘中
mark fighting
)");
}

// After a match: back in the main menu, then waiting for the test's "leave" file before closing.
const std::string kAfterMatch = U8(u8"until over 1\nuntil state メインメニュー\nmark back\nuntil file ../leave\nquit\n");

// The start tests' match: the host's F4 well past the stand-still a match needs before it asks the
// relay, and each game's tables recorded once it is back, so that the games can be compared.
constexpr int kF4Step = 200;
constexpr int kEndFrames = 3000;
const SPeerOptions kPaced{true, false, 30000};
const std::string kAfter = U8(u8"until over 1\nuntil state メインメニュー\nrecord\nmark back\nuntil file ../leave\nquit\n");
const std::string kHostEnds = "until step " + std::to_string(kF4Step) + "\ndown F4\nuntil phase 99\nup F4\n";

// HOST hosts, ONE and TWO join by address (TWO on team B), everybody says ready and the host
// starts a two-a-side match, each team's second robot a CPU run by the host. Each game's script
// goes on with its own part: what it does in the fight and after it. Returns once all three run.
struct STwoASideScripts {
    std::string host, one, two;
};
inline void StartTwoASideMatch(E2eWorld& world, E2eProcess& host, E2eProcess& one, E2eProcess& two,
                               const STwoASideScripts& then, const SPeerOptions& options,
                               const SPeerOptions& twoOptions) {
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 3) + U8(u8"until chat ONE:ready\nuntil chat TWO:ready\n") +
                                 SayScript("go") + SetNumberScript(2) + kHostStart + then.host,
                             options));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(one, world, JoinScript(kConnectByAddress, 3) + SayScript("ready") + ClientStartScript(4) + then.one,
                             options));
    ASSERT_TRUE(WaitForLineWithinFrames(one, " id 1", kJoinFrames)) << PeerReport(one);
    ASSERT_TRUE(StartNetPeer(two, world,
                             JoinScript(kConnectByAddress, 3) + kTakeTeamB + SayScript("ready") + ClientStartScript(4) + then.two,
                             twoOptions));
}

// HOST hosts two players in All Survival, starts once ONE says it is ready and ends the match
// with F4; ONE joins by address, says so and goes on with its start. Returns once both have ids.
inline void StartHostAndOne(E2eWorld& world, E2eProcess& host, E2eProcess& one, const std::string& oneStart,
                            const SPeerOptions& oneOptions) {
    ASSERT_TRUE(StartNetPeer(host, world,
                             JoinScript(kConnectAsHost, 2) + U8(u8"until chat ONE:ready\n") + SayScript("go") +
                                 SetNumberScript(2) + kHostStart + kHostEnds + kAfter,
                             kPaced));
    ASSERT_TRUE(WaitForLineWithinFrames(host, " id 0", kJoinFrames)) << PeerReport(host) << world.Relay().Output();
    ASSERT_TRUE(StartNetPeer(one, world, JoinScript(kConnectByAddress, 2) + SayScript("ready") + oneStart + kAfter, oneOptions));
    ASSERT_TRUE(WaitForLineWithinFrames(one, " id 1", kJoinFrames)) << PeerReport(one);
}

// Every game has begun a match within so many frames.
inline testing::AssertionResult WaitForEveryMatch(const std::vector<E2eProcess*>& players, int frames) {
    return WaitWhilePeersRun(players, [&] {
        for (E2eProcess* p : players)
            if (FindLine(PeerOutput(*p), " match robots=") < 0) return false;
        return true;
    }, frames, "every match");
}

// Once every game is back in the lobby, with each game's "mark fighting" before its match: the match had four robots, each game its own, and ran
// in step on every game until the host's F4, whose request was the first and ended it, the forced
// end following. A game ends on the step it stands at when the request reaches it, and one the
// busy machine holds back may stand any number of steps behind the host then: what tells a match
// ended early (by a request kept from before it, which comes without a chat line) is its end
// before the host's request reached it. Each game's output, in the order of players.
inline std::vector<std::vector<std::string>> ExpectAMatchToTheHostsF4(const std::vector<E2eProcess*>& players, int f4Step) {
    std::vector<std::vector<std::string>> out(players.size());
    std::vector<std::string> steps0;
    for (size_t i = 0; i < players.size(); ++i) {
        E2eProcess& p = *players[i];
        out[i] = PeerOutput(p);
        const int fighting = FindLine(out[i], " mark fighting");
        EXPECT_GT(FindLine(out[i], " match robots=4 own=" + std::to_string(i) + " local=" + std::to_string(i)), 0)
            << PeerReport(p);
        const int result = FindLine(out[i], " result ", fighting);
        EXPECT_GT(result, fighting) << PeerReport(p);
        if (result <= fighting) continue;
        EXPECT_NE(out[i][result].find(" result 99 "), std::string::npos) << out[i][result];
        // The host pressed F4 at its step f4Step, and ends on the step it stands at.
        if (i == 0) {
            EXPECT_GE(ResultSteps(out[i][result]), f4Step) << out[i][result];
        }
        const int request = FindLine(out[i], U8(u8":ｺﾏﾝﾄﾞ:終了申請"), fighting);
        EXPECT_GT(request, fighting) << PeerReport(p);
        if (request <= fighting) continue;
        EXPECT_NE(out[i][request].find(U8(u8" chat HOST:ｺﾏﾝﾄﾞ:終了申請")), std::string::npos) << PeerReport(p);
        EXPECT_GT(result, request) << p.Name() << " ended its match before the host's request: " << out[i][result];
        EXPECT_GT(FindLine(out[i], U8(u8" chat 強制終了"), fighting), request) << PeerReport(p);
        const std::vector<std::string> steps = StepLines(out[i]);
        EXPECT_GE(steps.size(), (size_t)ResultSteps(out[i][result])) << p.Name();
        if (i == 0) steps0 = steps;
        for (size_t s = 0; s < std::min(steps.size(), steps0.size()); ++s)
            if (steps[s] != steps0[s]) {
                ADD_FAILURE() << p.Name() << " left the host's step at " << s << ": " << steps[s];
                break;
            }
    }
    return out;
}
