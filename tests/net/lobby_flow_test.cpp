// The lobby flow's screens in one process, on a link the test holds: the start wait of a client
// that cancels and of a host that starts everybody, the start wait's rounds against the orders
// the relay can deliver, cut anywhere, the connection check, the wait after a battle (each saved
// as a picture), and "start" refused before the lobby knows its own id.
#include "lobby_fixture.h"

#include "lobby_flow.h"
#include "player_data.h"
#include "robot_presets.h"

#include "engine.h"
#include "input.h"

#include <algorithm>
#include <random>

namespace {

int Count(const std::vector<std::string>& chunks, const std::string& text) {
    int n = 0;
    for (const std::string& c : chunks) n += CountOf(c, text);
    return n;
}

std::string Joined(const std::vector<std::string>& chunks) {
    std::string all;
    for (const std::string& c : chunks) all += c;
    return all;
}

// A slot's state by letter: w "開始待ち", b "戦闘中", m "メインメニュー", e "終了待ち", - empty.
std::string StateLetter(char c) {
    switch (c) {
        case 'w': return kStateWaiting;
        case 'b': return kStateInBattle;
        case 'm': return kStateMainMenu;
        case 'e': return kStateAfterBattle;
        default: return "";
    }
}

// A game's own id and state "開始待ち", and its tables a letter a slot as above; a slot shown is
// connected, and its player's own last report was "開始待ち" (the host starts nobody before), however
// far behind the tables are.
void SetTables(CLobby& lobby, int ownId, const char* states) {
    lobby.m_ownId = ownId;
    lobby.m_ownState = kStateWaiting;
    for (int i = 0; i < kLobbySlots; ++i) {
        lobby.m_slotConnections[i] = states[i] == '-' ? kSlotEmpty : kSlotConnected;
        lobby.m_slotStates[i] = StateLetter(states[i]);
        lobby.m_listed[i] = states[i] != '-';
        lobby.m_reportedStates[i] = states[i] == '-' ? "" : kStateWaiting;
    }
    lobby.m_listsSinceArrival = 2;
    lobby.m_answers = CNoticeAnswers{};
}

void SavePicture(const ScreenImage& image, const char* name) {
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.SavePng(std::string(SCREENSHOT_DIR) + "/" + name), 1);
}

// A client of two waits; its cancel goes out, and it leaves once the host's broadcast brings
// the refusal back to its slot.
TEST_F(LobbyTest, StartWaitCancelLeavesOnceTheRefusalComesBack) {
    CTestLink link;
    CLobby lobby(&link);
    lobby.m_ownId = 1;
    lobby.m_name = "AMY";
    lobby.m_ownState = kStateWaiting;
    for (int i = 0; i < 2; ++i) {
        lobby.m_slotConnections[i] = kSlotConnected;
        lobby.m_slotStates[i] = i == 0 ? kStateMainMenu : kStateWaiting;
    }
    lobby.m_battleInbox = ">c0000000000000";
    ScreenImage picture;
    int refusedAt = 0;
    driver.Wait(20).Capture(&picture).Press(kKeyEnter).Wait(6).Do([&] {
        refusedAt = driver.Pumps();
        link.m_inbound += ">g01s" + std::string(kStateRefused) + ">";
    });
    driver.SetPumpLimit(200);
    EXPECT_EQ(lobby.StartWait(), 0);
    EXPECT_FALSE(driver.LimitReached());
    EXPECT_EQ(lobby.m_ownState, kStateRefused);
    EXPECT_TRUE(lobby.m_battleInbox.empty());
    EXPECT_LE(driver.Pumps(), refusedAt + 1);
    const std::string sent = Joined(link.m_sent);
    EXPECT_NE(sent.find(">g11s" + std::string(kStateRefused)), std::string::npos);
    EXPECT_EQ(sent.find(">tb-start"), std::string::npos) << "only the host starts";
    // A report every fifth frame, and one more for the refusal.
    std::vector<std::string> all = link.m_sent;
    all.push_back(lobby.m_sendQueue);
    EXPECT_EQ(Count(all, ">g11s"), driver.Pumps() / 5 + 1);
    SavePicture(picture, "lobby_start_wait.png");
}

// The host of two: ">tb-start" once while both wait, and no second one before the first has come
// back; the start notice turns its own state into "戦闘中", and once both players' own reports
// show it, the broadcast goes out and the wait ends.
TEST_F(LobbyTest, StartWaitHostStartsEverybody) {
    CTestLink link;
    CLobby lobby(&link);
    SetTables(lobby, 0, "ww----");
    const std::string inBattle = kStateInBattle;
    bool reportedAtOnce = false;
    driver.Wait(10).Do([&] { link.m_inbound += ">tb-start>mgo"; }).Wait(2).Do([&] {
        // Its "戦闘中" goes out in the frame the notice turned it so, before the next status period.
        reportedAtOnce = Joined(link.m_sent).find(">g00s" + inBattle) != std::string::npos;
    });
    driver.Wait(1).Do([&] { link.m_inbound += ">g00s" + inBattle + ">g11s" + inBattle + ">"; });
    driver.SetPumpLimit(200);
    EXPECT_EQ(lobby.StartWait(), 1);
    EXPECT_EQ(lobby.m_ownState, kStateInBattle);
    EXPECT_TRUE(reportedAtOnce);
    EXPECT_EQ(Count(link.m_sent, ">tb-start"), 1);
    // The last frame's broadcast is queued after the frame's send.
    EXPECT_NE(lobby.m_sendQueue.find(">g01s" + inBattle), std::string::npos);
}

// A link on which the host hears what it sends, as the relay sends it back.
class CEchoLink : public CTestLink {
public:
    int Send(const char* data, int length) override {
        m_inbound.append(data, (size_t)length);
        return CTestLink::Send(data, length);
    }
};

// The host of two; a bare connection comes right after the notice and goes before it says
// anything, while the other player, slow, took the notice and then went back: the round is over for
// both alike, and once the slot is free again the host starts them both. Fed texts carry no closing
// ">": the echo of the host's own sends closes them.
TEST_F(LobbyTest, StartWaitStartsAgainAfterABareConnectionCameAndWent) {
    CEchoLink link;
    CLobby lobby(&link);
    SetTables(lobby, 0, "ww----");
    const std::string waiting = kStateWaiting, inBattle = kStateInBattle;
    driver.ResetPumps();
    driver.Wait(5).Do([&] { link.m_inbound += ">lttt"; });
    driver.Wait(3).Do([&] { link.m_inbound += ">g11s" + inBattle; });
    driver.Wait(1).Do([&] { link.m_inbound += ">g11s" + waiting; });
    driver.Wait(2).Do([&] { link.m_inbound += ">lttf"; });
    for (int k = 0; k < 30; ++k)
        driver.Wait(kStartWaitStatusPeriod).Do([&] {
            link.m_inbound += ">g11s" + (Count(link.m_sent, ">tb-start") >= 2 ? inBattle : waiting);
        });
    driver.SetPumpLimit(200);
    EXPECT_EQ(lobby.StartWait(), 1);
    EXPECT_FALSE(driver.LimitReached());
    EXPECT_EQ(Count(link.m_sent, ">tb-start"), 2);
}

// A player who joined while the host stalled: the frame that brings its slot must not start the
// others on the tables from before, which do not show it. The host starts once the newcomer waits.
TEST_F(LobbyTest, StartWaitCountsTheSlotsTheFramesReceiveBrought) {
    CTestLink link;
    CLobby lobby(&link);
    SetTables(lobby, 0, "ww----");
    link.m_inbound = ">lttt>";
    const std::string waiting = kStateWaiting, inBattle = kStateInBattle;
    int early = -1, after = -1;
    driver.Wait(15).Do([&] {
        early = Count(link.m_sent, ">tb-start");
        link.m_inbound += "g22s" + waiting + ">";
    });
    driver.Wait(5).Do([&] {
        after = Count(link.m_sent, ">tb-start");
        link.m_inbound += "tb-start>g00s" + inBattle + ">g11s" + inBattle + ">g22s" + inBattle + ">";
    });
    driver.SetPumpLimit(200);
    EXPECT_EQ(lobby.StartWait(), 1);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(after, 1);
}

// A player who joins after the notice and chooses start before any other report of theirs
// reaches the host never takes that notice: the host gives the round up, every game falls back on
// its "開始待ち" after "戦闘中", and the next notice takes them all. Without that the others wait
// "戦闘中" until somebody cancels.
TEST_F(LobbyTest, StartWaitHostStartsAgainForAPlayerWhoJoinedAfterItsNotice) {
    CTestLink link;
    CLobby lobby(&link);
    SetTables(lobby, 0, "ww----");
    const std::string waiting = kStateWaiting, inBattle = kStateInBattle;
    bool fellBack = false;
    driver.ResetPumps();
    driver.Wait(3).Do([&] { link.m_inbound += ">tb-start>g00s" + inBattle + ">lttt>g22s" + waiting + ">"; });
    driver.Wait(3).Do([&] { link.m_inbound += "g11s" + inBattle + ">"; });
    driver.Wait(3).Do([&] {
        fellBack = lobby.m_ownState == kStateWaiting;
        link.m_sent.clear();
        link.m_inbound += "g00s" + waiting + ">g11s" + waiting + ">";
    });
    driver.Wait(10).Do([&] {
        EXPECT_GE(Count(link.m_sent, ">tb-start"), 1);
        link.m_inbound += "tb-start>g00s" + inBattle + ">g11s" + inBattle + ">g22s" + inBattle + ">";
    });
    driver.SetPumpLimit(200);
    EXPECT_EQ(lobby.StartWait(), 1);
    EXPECT_TRUE(fellBack);
    EXPECT_EQ(lobby.m_ownState, kStateInBattle);
}

// A slow client already "戦闘中" while its table still shows a slot that is not: an end request
// and a key record kept then belong to a round that falls back to "開始待ち" before any match
// is built, so they must not reach the match of the next start. What comes after that start
// is kept as before.
TEST_F(LobbyTest, StartWaitFallBackDropsWhatWasKeptForThatRound) {
    const std::string waiting = kStateWaiting, inBattle = kStateInBattle;
    const struct {
        const char* what;
        std::string fallBack;  // arrives in one frame, while this game is "戦闘中"
    } orders[] = {
        {"a join right after the start notice", ">tb-end>c1000000000000>ltttt>g03s" + std::string(kStateMainMenu)},
        {"a fast peer's F4, then its 終了待ち", ">c1000000000000>tb-end>g11s" + std::string(kStateAfterBattle)},
    };
    for (const auto& order : orders) {
        CTestLink link;
        CLobby lobby(&link);
        SetTables(lobby, 2, "www---");
        const auto table = [&](const std::string& s0, const std::string& s1, const std::string& s2,
                               const std::string& s3) {
            return ">g00s" + s0 + ">g11s" + s1 + ">g22s" + s2 + ">g33s" + s3;
        };
        // Each arrival ends its last message: the mark that opens the next one comes with it.
        bool opened = false;
        const auto arrive = [&](const std::string& messages) {
            link.m_inbound += (opened ? messages.substr(1) : messages) + ">";
            opened = true;
        };
        bool fellBack = false;
        driver.ResetPumps();
        driver.Wait(5).Do([&] { arrive(">tb-start>g00s" + inBattle + ">g01s" + inBattle); });
        driver.Wait(3).Do([&] {
            EXPECT_EQ(lobby.m_ownState, kStateInBattle) << order.what;
            arrive(order.fallBack);
        });
        driver.Wait(3).Do([&] {
            fellBack = lobby.m_ownState == kStateWaiting;
            arrive(">ltttt" + table(waiting, waiting, waiting, waiting));
        });
        driver.Wait(3).Do([&] { arrive(">tb-start>c3000000000000"); });
        driver.Wait(3).Do([&] { arrive(table(inBattle, inBattle, inBattle, inBattle)); });
        driver.SetPumpLimit(driver.Pumps() + 200);
        EXPECT_EQ(lobby.StartWait(), 1) << order.what;
        EXPECT_FALSE(driver.LimitReached()) << order.what;
        EXPECT_TRUE(fellBack) << order.what;
        EXPECT_EQ(lobby.m_battleInbox, ">c3000000000000") << order.what;
    }
}

// ---- The start wait judged by rounds, whatever the reads' boundaries --------------------------

// What the relay delivers to one game, from the tables as they stand: each player's own state
// report, then the host's status update at the real size, its own six records and then its table
// of slots 1 to 5.
class CHostTalk {
public:
    CHostTalk() : m_host(&m_link) {
        m_host.m_ownId = 0;
        m_host.m_name = "HOST";
    }
    std::string Status(const std::string& states) {
        for (int i = 0; i < kLobbySlots; ++i) {
            m_host.m_slotConnections[i] = states[i] == '-' ? kSlotEmpty : kSlotConnected;
            m_host.m_slotStates[i] = StateLetter(states[i]);
            if (states[i] != '-') m_host.m_slotNames[i] = "P" + std::to_string(i);
        }
        m_host.m_ownState = m_host.m_slotStates[0];
        m_host.m_sendQueue.clear();
        QueueStatusUpdate(m_host);
        std::string reports;
        for (int i = 1; i < kLobbySlots; ++i)
            if (states[i] != '-') reports += ">g" + std::to_string(i) + std::to_string(i) + "s" + StateLetter(states[i]);
        return reports + m_host.m_sendQueue;
    }

private:
    CTestLink m_link;
    CLobby m_host;
};

// The battle's share of a text: key records, end requests and the host's clock notices, as a game
// in battle keeps them for its match.
std::string BattleShare(const std::string& text) {
    std::string out;
    for (const std::string& m : Messages(text))
        if (m.compare(0, 2, ">c") == 0 || m == kEndRequest || m.compare(0, 3, ">tc") == 0) out += m;
    return out;
}

// Each order as the relay delivers it to one game, fed to the start wait cut at every byte, all
// in one read and in random pieces. Whatever the cuts: the wait ends in the match of the order's
// last start notice, the match gets exactly the battle's messages that came after that notice, and
// the game reports "開始待ち" after its start only where a record after the notice gave a reason.
TEST_F(LobbyTest, StartWaitJudgedByRoundsWhateverTheReads) {
    CHostTalk host;
    const std::string join = std::string(kEndRequest) + ">tp-new>mVer1>mTHREE:hi from THREE";
    const std::string keys = ">c0000000000000>c1000000000000>c2000000000000>tc   1>c0000000001000>tc   2";
    const std::string notice = ">tb-start";
    const struct {
        const char* what;
        int ownId;
        const char* states;  // the game's tables as the wait begins; slots shown are connected
        bool fallBackAllowed;
        std::string before, match;  // the match's own notice opens `match`
    } orders[] = {
        {"a slow game reads a join and the host's fall-back in one frame", 1, "ww----", true,
         notice + host.Status("bw----") + join + ">ltttfff" + host.Status("wwm---") + host.Status("www---") + ">ltttfff",
         notice + host.Status("bww---") + host.Status("bwb---") + host.Status("bbb---") + keys + kEndRequest},
        {"a read ends inside the host's status right after the start notice", 1, "wwm---", false, "",
         notice + host.Status("bww---") + host.Status("bbw---") + host.Status("bbb---") + keys},
        {"the host's start before its status: the last starter's own slot", 2, "wwm---", false, "",
         notice + host.Status("bww---") + host.Status("bbb---") + keys},
        {"a join right after the start notice", 2, "www---", true,
         notice + host.Status("bww---") + join + ">lttttff" + host.Status("wbwm--") + host.Status("wwwm--") +
             host.Status("wwww--") + ">lttttff",
         notice + host.Status("bwww--") + host.Status("bbbb--") + keys},
        {"a fast game's F4 and its 終了待ち read by a slow one", 2, "www---", false, "",
         notice + host.Status("bww---") + host.Status("bbb---") + keys + kEndRequest + host.Status("beb---") +
             ">c1000000000010" + kEndRequest + host.Status("bmb---")},
        {"key records, clock notices and end requests of the last match before the notice", 1, "ww----", false,
         keys + kEndRequest + host.Status("ww----"), notice + host.Status("bw----") + host.Status("bb----") + keys},
    };
    const unsigned seed = TestSeed();
    std::mt19937 random(seed);
    CTestLink link;
    CLobby lobby(&link);
    for (const auto& order : orders) {
        const std::string stream = order.before + order.match + ">";
        const std::string expected = BattleShare(order.match.substr(notice.size()));
        // Each run: one frame a piece, as much as has arrived by each frame, then frames until the
        // wait ends and the rest has come, as the connection check serves it.
        const auto run = [&](const std::vector<size_t>& cuts, const std::string& how) {
            SetTables(lobby, order.ownId, order.states);
            lobby.m_recvBuffer.clear();
            lobby.m_sendQueue.clear();
            link.m_inbound.clear();
            link.m_sent.clear();
            lobby.BeginStartWait();
            size_t at = 0;
            int left = 0, frame = 0;
            for (size_t piece = 0; frame < (int)cuts.size() + 60 && (!left || at < stream.size()); ++frame) {
                if (piece < cuts.size()) {
                    link.m_inbound += stream.substr(at, cuts[piece] - at);
                    at = cuts[piece++];
                }
                if (left) {
                    lobby.ServeNet();
                    continue;
                }
                const int how = lobby.StartWaitFrame(frame + 1, false);
                if (how == kStartWaitRefused) break;
                left = how == kStartWaitInBattle;
            }
            do lobby.ServeNet();
            while (!link.m_inbound.empty());
            const std::string where = std::string(order.what) + ", " + how + ", seed " + std::to_string(seed);
            if (!left || lobby.m_ownState != kStateInBattle) {
                ADD_FAILURE() << where << ": the wait did not end in battle, own state " << lobby.m_ownState;
                return false;
            }
            if (lobby.m_battleInbox != expected) {
                ADD_FAILURE() << where << ": the match gets " << lobby.m_battleInbox << "\nnot " << expected;
                return false;
            }
            const std::string sent = Joined(link.m_sent) + lobby.m_sendQueue;
            const std::string own = ">g" + std::to_string(order.ownId) + std::to_string(order.ownId) + "s";
            const size_t started = sent.find(own + kStateInBattle);
            if (!order.fallBackAllowed && started != std::string::npos &&
                sent.find(own + kStateWaiting, started) != std::string::npos) {
                ADD_FAILURE() << where << ": reported 開始待ち after its start";
                return false;
            }
            return true;
        };
        bool held = run({stream.size()}, "all in one read");
        for (size_t cut = 1; held && cut < stream.size(); ++cut) held = run({cut, stream.size()}, "cut at byte " + std::to_string(cut));
        for (int n = 0; held && n < 100; ++n) {
            std::vector<size_t> cuts;
            for (size_t at = 0; at < stream.size();) cuts.push_back(at = std::min(stream.size(), at + 1 + random() % 400));
            held = run(cuts, "random pieces, run " + std::to_string(n));
        }
    }
}

// ---- The round's rules, each on the stream that shows it -----------------------------------------

// A game in the wait with the tables as SetTables gives them, fed a stream: is the round over,
// complete, or still open.
TEST_F(LobbyTest, StartRoundVerdicts) {
    const std::string w = kStateWaiting, b = kStateInBattle, m = kStateMainMenu;
    const std::string notice = ">tb-start", arrival = ">tp-new";
    const struct {
        const char* what;
        int ownId;
        const char* states;
        std::vector<std::string> stream;
        char verdict;  // 'x' over, 'c' complete, 'o' open
    } rows[] = {
        {"a player's last report before the notice was not 開始待ち", 0, "ww----",
         {">g11s" + m, notice, ">g00s" + b, ">g11s" + b}, 'x'},
        {"開始待ち after 戦闘中: the player went back", 0, "ww----", {notice, ">g11s" + b, ">g11s" + w, ">g00s" + b}, 'x'},
        {"開始待ち before 戦闘中 was sent before the notice was read", 0, "ww----",
         {notice, ">g11s" + w, ">g11s" + b, ">g00s" + b}, 'c'},
        {"an arrival no list has followed, at the notice", 0, "ww----",
         {arrival, ">lttffff", ">g00s" + w, ">g11s" + w, notice, ">g00s" + b, ">g11s" + b}, 'x'},
        {"an arrival while the round runs", 0, "ww----", {notice, ">g00s" + b, arrival, ">g11s" + b}, 'x'},
        {"an arrival listed by the second list, the players reported since", 0, "ww----",
         {arrival, ">lttffff", ">lttffff", ">g00s" + w, ">g11s" + w, notice, ">g00s" + b, ">g11s" + b}, 'c'},
        {"a report from before an arrival is forgotten", 1, "ww----",
         {">g11s" + w, arrival, ">lttffff", ">lttffff", ">g00s" + w, notice, ">g00s" + b, ">g11s" + b}, 'x'},
        {"a slot shown free loses its player's report", 0, "ww----",
         {">ltfffff", ">lttffff", ">g00s" + w, notice, ">g00s" + b, ">g11s" + b}, 'x'},
        {"a player the list shows gone is not waited for", 0, "www---",
         {notice, ">g00s" + b, ">g11s" + b, ">lttffff"}, 'c'},
        {"a slot connected after the notice", 0, "ww----", {notice, ">g00s" + b, ">ltttfff", ">g11s" + b}, 'x'},
        {"waiting for the last player", 0, "ww----", {notice, ">g00s" + b}, 'o'},
    };
    for (const auto& row : rows) {
        CTestLink link;
        CLobby lobby(&link);
        SetTables(lobby, row.ownId, row.states);
        lobby.BeginStartWait();
        Feed(lobby, row.stream);
        const char verdict = lobby.m_round.over ? 'x' : lobby.m_round.complete ? 'c' : 'o';
        EXPECT_EQ(verdict, row.verdict) << row.what;
    }
}

// A newcomer that chose start before any report of its own came back takes the host's notice
// as the host does: over as it opens, since to every game it has reported nothing. Taking itself
// for "開始待ち", it left alone for a match on the host's "戦闘中", read before the host went back.
TEST_F(LobbyTest, ANewcomersOwnSilenceEndsTheRoundForItToo) {
    CTestLink hostLink, newLink;
    CLobby host(&hostLink), newcomer(&newLink);
    const std::string w = kStateWaiting, b = kStateInBattle;
    Feed(host, {">i0", ">ltfffff", ">g00s" + w});
    Feed(newcomer, ">i1");
    for (CLobby* lobby : {&host, &newcomer}) {
        lobby->m_ownState = kStateWaiting;
        lobby->BeginStartWait();
        Feed(*lobby, {">lttffff", ">g00s" + w, ">tb-start", ">g11s" + b, ">g00s" + b, ">g00s" + w});
        EXPECT_TRUE(lobby->m_round.over) << "game " << lobby->m_ownId;
        EXPECT_FALSE(lobby->m_round.complete) << "game " << lobby->m_ownId;
    }
}

// The host's wait frame by frame on a link the test holds: each arrival closes the message before
// it and brings the mark of its last one.
class CHostWait {
public:
    explicit CHostWait(const char* states) : m_lobby(&m_link) {
        SetTables(m_lobby, 0, states);
        m_lobby.BeginStartWait();
    }
    void Arrive(const std::string& messages) {
        m_link.m_inbound += (m_opened ? messages.substr(1) : messages) + ">";
        m_opened = true;
    }
    // Frames until a notice goes out, at most `frames`; the number of frames, or -1.
    int FramesToNotice(int frames) {
        const int before = Notices();
        for (int n = 1; n <= frames; ++n) {
            m_lobby.StartWaitFrame(++m_frame, false);
            if (Notices() > before) return n;
        }
        return -1;
    }
    int Notices() { return Count(m_link.m_sent, ">tb-start") + CountOf(m_lobby.m_sendQueue, ">tb-start"); }

    CTestLink m_link;
    CLobby m_lobby;
    int m_frame = 0;
    bool m_opened = false;
};

// After a round over, the next notice waits until every player of the last one has answered it:
// the host's tables show everybody "開始待ち" long before a far player's "戦闘中" and its going back
// have come, and a notice then was ended by those, and the next by the next answer, for ever.
TEST_F(LobbyTest, StartWaitHostsNextNoticeWaitsForEveryAnswerToTheLast) {
    const std::string w = kStateWaiting, b = kStateInBattle;
    CHostWait host("ww----");
    host.m_lobby.m_failedRounds = 7;  // an earlier wait's: a new wait owes nothing to it
    host.m_lobby.BeginStartWait();
    ASSERT_EQ(host.FramesToNotice(1), 1);
    host.Arrive(">tb-start>g00s" + b + ">ltttfff");  // a bare connection comes as it starts
    ASSERT_EQ(host.FramesToNotice(2), -1);
    EXPECT_EQ(host.m_lobby.m_ownState, kStateWaiting);
    host.Arrive(">g00s" + w + ">lttffff");
    EXPECT_EQ(host.FramesToNotice(40), -1) << "the far player has not answered the first notice";
    host.Arrive(">g11s" + b);
    EXPECT_EQ(host.FramesToNotice(40), -1) << "it has still to go back";
    host.Arrive(">g11s" + w);
    // A frame later than at once: an answer seen may be one to an older notice, and a lag
    // repeated round after round outlasts no wait that doubles after each round over.
    EXPECT_EQ(host.FramesToNotice(20), 2);
    // After 0, 1, 2 ... rounds over in a row; the doubling stops at about four seconds, or a few
    // unlucky rounds would keep the players waiting for ever.
    const int backOff[] = {0, 1, 3, 7, 15, 31, 63, 127, 127, 127};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(NoticeBackOffFrames(n), backOff[n]) << n << " rounds over";
    // The round that completes: its players are the match's, whatever lists come in the check.
    host.Arrive(">tb-start>g00s" + b + ">g11s" + b);
    EXPECT_EQ(host.m_lobby.StartWaitFrame(++host.m_frame, false), kStartWaitStays);
    EXPECT_EQ(host.m_lobby.StartWaitFrame(++host.m_frame, false), kStartWaitInBattle);
    host.Arrive(">ltttfff");
    host.m_lobby.ServeNet();
    ASSERT_EQ(host.m_lobby.m_slotConnections[2], kSlotConnected) << "the list came after the round";
    host.m_lobby.TakeRoundPlayers();
    EXPECT_EQ(host.m_lobby.m_slotConnections[1], kSlotConnected);
    EXPECT_EQ(host.m_lobby.m_slotConnections[2], kSlotEmpty);
    // A player that says anything but "戦闘中" after the round is back in the lobby.
    Feed(host.m_lobby, {">g11s" + b, ">g00s" + b});
    EXPECT_EQ(host.m_lobby.m_backInLobby, 0u);
    Feed(host.m_lobby, ">g11s" + std::string(kStateMainMenu));
    EXPECT_EQ(host.m_lobby.m_backInLobby, 1u << 1);
}

// A newcomer in a slot freed since the host's last list: the relay shows that slot free to the
// host in the list right after the newcomer's greeting, and connected in the next. Counted as
// listed at the first, the host started alone, and the newcomer was left out of the match.
TEST_F(LobbyTest, StartWaitHostCountsAnArrivalOnlyFromTheSecondListAfterIt) {
    const std::string w = kStateWaiting, b = kStateInBattle;
    CHostWait host("ww----");
    Feed(host.m_lobby, {">i0", ">lttffff", ">g00s" + w, ">g11s" + w});
    host.Arrive(std::string(kEndRequest) + ">tp-new>ltfffff>g00s" + w);
    EXPECT_EQ(host.FramesToNotice(3), -1);
    host.Arrive(">tb-start>g00s" + b);  // a notice anyway, another's or one of before
    host.FramesToNotice(1);
    EXPECT_FALSE(host.m_lobby.m_round.complete) << "a round of the host alone";
    host.Arrive(">lttffff>g00s" + w + ">g11s" + w);
    EXPECT_GT(host.FramesToNotice(40), 0) << "both listed and waiting";
}

// The tables keep every player's "開始待ち" across an arrival, but the newcomer cannot know them:
// a notice before each player has reported again is over as it opens on every game.
TEST_F(LobbyTest, StartWaitHostWaitsForEveryReportAfterAnArrival) {
    const std::string w = kStateWaiting;
    CHostWait host("ww----");
    host.Arrive(">tp-new>ltttfff>ltttfff>g22s" + w);
    EXPECT_EQ(host.FramesToNotice(10), -1);
    host.Arrive(">g00s" + w + ">g11s" + w);
    EXPECT_GT(host.FramesToNotice(10), 0);
}

// Thirty frames, a status update every fifth, whatever arrives applied.
TEST_F(LobbyTest, ConnectionCheckServesThirtyFrames) {
    CTestLink link;
    CLobby lobby(&link);
    lobby.m_ownId = 2;
    lobby.m_ownState = kStateInBattle;
    lobby.m_slotConnections[2] = kSlotConnected;
    ScreenImage picture;
    driver.Wait(12).Capture(&picture).Do([&] { link.m_inbound += ">mHOST:go>"; });
    lobby.CheckConnection();
    EXPECT_EQ(driver.Pumps(), 30);
    EXPECT_EQ(Count(link.m_sent, ">g22s"), 6);
    EXPECT_EQ(lobby.m_chat.m_lines[lobby.m_chat.m_currentLine - 1], "HOST:go");
    SavePicture(picture, "lobby_connection_check.png");
}

// The closing greeting first, then ">tb-end" with a status update at frames 25 and 28.
TEST_F(LobbyTest, WaitAfterBattleEndsStragglers) {
    WriteWholeFile("ap.ini", "[NET]\r\nNAME=AMY\r\n[QM]\r\nEND=gg\r\n");
    CTestLink link;
    CLobby lobby(&link);
    lobby.m_ownId = 1;
    lobby.m_ownState = kStateAfterBattle;
    ScreenImage picture;
    std::vector<int> endFrames;
    driver.Wait(20).Capture(&picture);
    int ends = 0;
    driver.OnEachPump([&] {
        const int n = Count(link.m_sent, ">tb-end");
        if (n > ends) endFrames.push_back(driver.Pumps() - 1);  // sent in the frame before this pump
        ends = n;
    });
    lobby.WaitBattleEnd();
    EXPECT_EQ(driver.Pumps(), 30);
    const std::string sent = Joined(link.m_sent);
    EXPECT_EQ(sent.find(">mAMY:gg"), 0u);
    EXPECT_EQ(Count(link.m_sent, ">tb-end"), 2);
    EXPECT_EQ(Count(link.m_sent, ">g11s"), 2);
    ASSERT_EQ(endFrames.size(), 2u);
    EXPECT_EQ(endFrames[0], 25);
    EXPECT_EQ(endFrames[1], 28);
    SavePicture(picture, "lobby_after_battle.png");
}

// The whole flow by address on a link that never connects: the greeting waits in the queue,
// and "start" is refused at once (no own id); the menu it returns to shows "メインメニュー" again,
// not "戦闘失敗".
TEST_F(LobbyTest, StartWithoutIdIsRefusedAtOnce) {
    CTestLink link;
    link.m_connected = 0;
    CLobby lobby(&link);
    std::vector<std::string> states;
    driver.OnEachPump([&] {
        if (states.empty() || states.back() != lobby.m_ownState) states.push_back(lobby.m_ownState);
    });
    driver.Wait(3).Press(kKeyEnter);                                  // the name as it is
    driver.Press(kKeyDown).Press(kKeyDown).Press(kKeyEnter);          // by address
    driver.Press(kKeyEnter);                                          // the address as it is
    driver.WaitFor([&] { return lobby.m_ownState == kStateMainMenu; }).Wait(3).Press(kKeyDown).Press(kKeyEnter);
    const auto refused = [&] { return driver.Log().find("lobby: start refused") != std::string::npos; };
    driver.WaitFor(refused).Wait(3).Do([&] { EXPECT_EQ(lobby.m_ownState, kStateMainMenu); }).Quit();
    driver.SetPumpLimit(400);
    lobby.Run();
    EXPECT_FALSE(driver.LimitReached());
    EXPECT_TRUE(driver.ScriptDone());
    EXPECT_NE(driver.Log().find("lobby: start refused: no own id"), std::string::npos);
    const std::vector<std::string> expected = {"", kStateMainMenu};
    EXPECT_EQ(states, expected);
    EXPECT_NE(lobby.m_sendQueue.find(">tb-end>tp-new>mVer0.18.5>"), std::string::npos) << "nothing was sent";
    EXPECT_NE(lobby.m_sendQueue.find(">tp-dell"), std::string::npos);
    EXPECT_TRUE(link.m_sent.empty());
}

// The garage inside the lobby: the connection is served while it runs, its stat sheet sits at
// y 290, and on leaving the saved build becomes the own robot, unless nothing valid was saved.
TEST_F(LobbyTest, GarageVisitServesTheLobbyAndTakesTheSavedBuild) {
    const std::string saved = GetRobotConfigCode("DID-03");
    for (bool withSave : {false, true}) {
        if (withSave) {
            CPlayerData data;
            data.m_roboData = saved;
            ASSERT_EQ(data.Save(), 1);
        }
        CTestLink link;
        CLobby lobby(&link);
        lobby.m_ownId = 1;
        const std::string before = lobby.m_ownCode;
        link.m_inbound = ">mHOST:hi>";
        driver.ResetPumps();
        driver.Wait(25).Press(kKeyUp).Press(kKeyEnter);  // "Cancel" of the garage's top menu
        driver.SetPumpLimit(driver.Pumps() + 300);
        lobby.EnterGarage();
        EXPECT_FALSE(driver.LimitReached());
        EXPECT_EQ(lobby.m_ownCode, withSave ? saved : before);
        EXPECT_EQ(lobby.m_chat.m_lines[0], "HOST:hi") << "served while the garage ran";
        EXPECT_GE(Count(link.m_sent, ">g11r"), 2) << "a status update every 10 frames";
        const size_t report = lobby.m_sendQueue.rfind(">g11r");  // queued on leaving, not yet sent
        ASSERT_NE(report, std::string::npos);
        EXPECT_EQ(lobby.m_sendQueue.substr(report + 5, 8), lobby.m_ownCode);
    }
}

}  // namespace
