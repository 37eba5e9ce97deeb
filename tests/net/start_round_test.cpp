// Several real lobbies through the whole start in one process, on the relay inside the test: each
// runs the start wait's frame, the connection check and the match set-up the game runs, against
// seeded runs of what players and lines do to them: delays (the host's own notice back late),
// reads in small pieces, stalls of seconds, a cancel, joiners that choose start at once or quit
// within frames, bare connections that come and go. Whatever happens, once it stops every game
// present fights in one match with the same players, and nobody waits for good.
#include "lobby_fixture.h"

#include "fake_relay.h"
#include "lobby_flow.h"
#include "lobby_menu.h"

#include "sys_rand.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

// A line that hands over at most `m_max` bytes a receive.
class CPieceLink : public CNetLink {
public:
    CPieceLink(CNetLink* inner, int max) : m_inner(inner), m_max(max) {}
    int IsConnected() override { return m_inner->IsConnected(); }
    int IsReadable() override { return m_inner->IsReadable(); }
    int IsWritable() override { return m_inner->IsWritable(); }
    int Receive(char* buffer, int size) override { return m_inner->Receive(buffer, std::min(size, m_max + 1)); }
    int Send(const char* data, int length) override { return m_inner->Send(data, length); }

private:
    CNetLink* m_inner;
    int m_max;
};

// A state or connection text as one letter, for the account of a failed run.
char Letter(const std::string& text) {
    if (text == kStateWaiting) return 'w';
    if (text == kStateInBattle) return 'b';
    if (text == kStateMainMenu) return 'm';
    if (text == kStateRefused) return 'r';
    if (text == kStateAfterBattle) return 'e';
    if (text == kSlotConnected) return 'c';
    if (text == kSlotEmpty) return '-';
    return text.empty() ? '_' : '?';
}

enum class Phase { Menu, Wait, Check, Match, After, Gone };
const char* PhaseName(Phase p) {
    static const char* const names[] = {"menu", "wait", "check", "match", "after", "gone"};
    return names[(int)p];
}

constexpr long kEventTicks = 400;    // joins, stalls and bare connections happen before this
constexpr long kRunTicks = 4000;     // by then every start must have ended
constexpr long kSettledTicks = 150;  // every game present in a match this long: done

struct SimGame {
    CNetLink* relayLink = nullptr;
    std::unique_ptr<CPieceLink> link;
    std::unique_ptr<CLobby> lobby;  // none: a bare connection
    Phase phase = Phase::Menu;
    int frame = 0;
    int menuCounter = 0;
    long startAt = 0;       // the player chooses start from the menu at this tick
    int cancelAt = -1;      // the wait frame of a cancel
    long leaveAt = -1;      // a joiner that quits, a bare connection that goes
    long stallFrom = -1, stallTo = -1;
    int every = 1;          // one frame every so many ticks
    std::string battle;     // what the current match took from the inbox
    CMatchSetup setup;
};

class CStartSim {
public:
    CStartSim(unsigned seed) : m_relay(seed), m_random(seed) { m_relay.SetSplits(false); }

    unsigned Draw(unsigned bound) { return bound ? (unsigned)(m_random() % bound) : 0; }

    SimGame* Connect(bool bare, long tick) {
        CNetLink* relayLink = m_relay.Join();
        if (!relayLink) return nullptr;
        m_games.push_back(std::make_unique<SimGame>());
        SimGame& g = *m_games.back();
        g.relayLink = relayLink;
        if (bare) return &g;
        // Pieces of 40 bytes still bring a frame more than all the games say in it together.
        g.link = std::make_unique<CPieceLink>(relayLink, Draw(3) == 0 ? 40 + (int)Draw(261) : kLobbyReceiveSize);
        g.lobby = std::make_unique<CLobby>(g.link.get());
        CLobby& l = *g.lobby;
        l.m_name = std::to_string(m_games.size());
        l.m_name.insert(0, 1, 'P');  // not "P" + ...: a false -Wrestrict of GCC 12
        l.m_mode = 4;  // All Survival: no start fails on the teams or the count
        l.m_fighters = kLobbySlots;
        l.m_ownState = kStateMainMenu;
        l.PostJoinGreeting();
        l.SendNet();
        if (Draw(4) == 0) g.every = 2 + (int)Draw(3);
        if (Draw(3) == 0) {
            g.stallFrom = tick + (long)Draw(kEventTicks);
            g.stallTo = g.stallFrom + 30 + (long)Draw(270);
        }
        if (Draw(4) == 0) g.cancelAt = 1 + (int)Draw(60);
        return &g;
    }

    void Leave(SimGame& g) {
        if (g.lobby) g.lobby->QueueLeaving();
        m_relay.Leave(g.relayLink);
        g.phase = Phase::Gone;
    }

    void Step(SimGame& g, long tick) {
        CLobby& l = *g.lobby;
        ++g.frame;
        switch (g.phase) {
            case Phase::Menu:
                StepMenuCycle(l, &g.menuCounter);
                l.ServeNet();
                if (g.leaveAt >= 0 && tick >= g.leaveAt) {
                    Leave(g);
                } else if (tick >= g.startAt && !StartRefusal(l, l.m_link->IsConnected())) {
                    l.m_ownState = kStateWaiting;
                    l.BeginStartWait();
                    g.phase = Phase::Wait;
                    g.frame = 0;
                }
                break;
            case Phase::Wait: {
                const int how = l.StartWaitFrame(g.frame, g.frame == g.cancelAt);
                if (how == kStartWaitRefused) {
                    g.cancelAt = -1;
                    BackToMenu(g, tick);
                } else if (how == kStartWaitInBattle) {
                    if (!l.CheckBattleStart()) {
                        BackToMenu(g, tick);
                    } else {
                        g.phase = Phase::Check;
                        g.frame = 0;
                    }
                }
                break;
            }
            case Phase::Check:
                l.CheckConnectionFrame(g.frame);
                if (g.frame == kCheckConnectionFrames) {
                    l.TakeRoundPlayers();
                    g.setup = MakeMatchSetup(l);
                    g.battle.clear();
                    g.phase = Phase::Match;
                    g.frame = 0;
                }
                break;
            case Phase::Match:
                if (g.frame % kMatchStatusPeriod == 0) QueueStatusUpdate(l);
                l.ServeNet();
                g.battle += l.m_battleInbox;
                l.m_battleInbox.clear();
                if (g.battle.find(kEndRequest) != std::string::npos) {
                    l.m_ownState = kStateAfterBattle;
                    l.AutoReply();
                    g.phase = Phase::After;
                    g.frame = 0;
                }
                break;
            case Phase::After:
                l.WaitBattleEndFrame(g.frame);
                if (g.frame == kAfterBattleFrames) {
                    l.RandomizeCpuSlots();
                    BackToMenu(g, tick);
                }
                break;
            case Phase::Gone:
                break;
        }
    }

    void BackToMenu(SimGame& g, long tick) {
        g.lobby->m_ownState = kStateMainMenu;
        g.phase = Phase::Menu;
        g.frame = 0;
        g.startAt = tick + (long)Draw(60);
    }

    // "" once the run's events are over and every game present has fought in a match for a while
    // (a match that ends goes back to the menu); else what does not hold yet.
    std::string Settled(long* since, long tick) {
        std::string why;
        for (const auto& g : m_games) {
            if (!g->lobby || g->phase == Phase::Gone) continue;
            if (g->phase != Phase::Match) why = "a game not in a match";
        }
        if (!why.empty() || tick < kEventTicks) {
            *since = tick;
            return why.empty() ? "events" : why;
        }
        return tick - *since >= kSettledTicks ? "" : "settling";
    }

    std::string Describe() {
        std::ostringstream out;
        for (size_t i = 0; i < m_games.size(); ++i) {
            const SimGame& g = *m_games[i];
            out << "  game " << i << " slot " << m_relay.SlotOf(g.relayLink);
            if (!g.lobby) {
                out << (g.phase == Phase::Gone ? " bare, gone\n" : " bare\n");
                continue;
            }
            const CLobby& l = *g.lobby;
            out << " id " << l.m_ownId << " " << PhaseName(g.phase) << " frame " << g.frame << " state " << Letter(l.m_ownState)
                << " round open " << l.m_round.open << " over " << l.m_round.over << " complete " << l.m_round.complete
                << " in flight " << l.m_noticeInFlight << " tables";
            for (int s = 0; s < kLobbySlots; ++s) out << " " << Letter(l.m_slotConnections[s]) << Letter(l.m_slotStates[s]);
            out << " round";
            for (int s = 0; s < kLobbySlots; ++s) out << (l.m_round.player[s] ? (l.m_round.inBattle[s] ? 'b' : 'p') : '-');
            out << " reports";
            for (int s = 0; s < kLobbySlots; ++s) out << (l.m_reportKnown[s] ? Letter(l.m_reportedStates[s]) : '?');
            out << " unread " << l.m_recvBuffer.size() << " queued " << l.m_sendQueue.size()
                << " readable " << g.relayLink->IsReadable() << " every " << g.every << " stall " << g.stallFrom << "-" << g.stallTo;
            out << " last match";
            for (int s = 0; s < kLobbySlots; ++s) out << l.m_roundPlayers[s];
            out << "\n";
        }
        return out.str();
    }

    CFakeRelay m_relay;
    std::mt19937 m_random;
    std::vector<std::unique_ptr<SimGame>> m_games;
};

// One seeded run: "" when the start ended as it must, else what went wrong.
std::string PlayStart(unsigned seed) {
    GameSrand(seed);  // the greetings' and the CPU robots' draws: a run plays the same alone
    CStartSim sim(seed);
    const int players = 2 + (int)sim.Draw(5);
    for (int i = 0; i < players; ++i) sim.Connect(false, 0)->startAt = (long)sim.Draw(30);
    if (sim.Draw(3) == 0) sim.m_relay.SetDelay(sim.m_games[0]->relayLink, 5 + (int)sim.Draw(11));
    struct Event {
        long tick;
        int kind;  // 0 a joiner who starts at once, 1 a joiner who quits, 2 a bare connection
    };
    std::vector<Event> events;
    for (int n = (int)sim.Draw(5); n > 0; --n) events.push_back({(long)sim.Draw(kEventTicks), (int)sim.Draw(3)});
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    size_t next = 0;
    long since = 0;
    for (long tick = 0; tick < kRunTicks; ++tick) {
        for (; next < events.size() && events[next].tick == tick; ++next) {
            SimGame* g = sim.Connect(events[next].kind == 2, tick);
            if (!g) continue;
            if (events[next].kind == 0) g->startAt = tick;
            if (events[next].kind == 1) g->leaveAt = tick + 2 + (long)sim.Draw(9);
            if (events[next].kind == 2) g->leaveAt = tick + 1 + (long)sim.Draw(40);
        }
        sim.m_relay.Pump();
        for (size_t i = 0; i < sim.m_games.size(); ++i) {
            SimGame& g = *sim.m_games[i];
            if (g.phase == Phase::Gone) continue;
            if (!g.lobby) {
                if (tick >= g.leaveAt) sim.Leave(g);
                continue;
            }
            if ((tick >= g.stallFrom && tick < g.stallTo) || tick % g.every != 0) continue;
            sim.Step(g, tick);
        }
        if (!sim.Settled(&since, tick).empty()) continue;
        // Every game present in one match, whose players are exactly those games.
        const SimGame* first = nullptr;
        bool present[kLobbySlots] = {};
        for (const auto& g : sim.m_games)
            if (g->lobby && g->phase != Phase::Gone) present[sim.m_relay.SlotOf(g->relayLink)] = true;
        for (const auto& g : sim.m_games) {
            if (!g->lobby || g->phase == Phase::Gone) continue;
            for (int s = 0; s < kLobbySlots; ++s)
                if (g->lobby->m_roundPlayers[s] != present[s]) return "a match's players are not the games present\n" + sim.Describe();
            if (!first) first = g.get();
            for (int r = 0; r < kLobbySlots; ++r)
                if (g->setup.owners[r] != first->setup.owners[r] || g->setup.names[r] != first->setup.names[r])
                    return "two games built different matches\n" + sim.Describe();
            if (g->setup.robotCount != first->setup.robotCount) return "two games built different matches\n" + sim.Describe();
        }
        return "";
    }
    return "the start did not end (" + sim.Settled(&since, kRunTicks) + ")\n" + sim.Describe();
}

TEST_F(LobbyTest, EveryStartEndsInOneMatchOfEveryGamePresent) {
    const unsigned seed = TestSeed();
    const char* runsGiven = getenv("ZAU_TEST_RUNS");
    const int runs = runsGiven && *runsGiven ? atoi(runsGiven) : 400;
    ResetNetDropLog();
    for (int run = 0; run < runs; ++run) {
        const std::string failure = PlayStart(seed + (unsigned)run);
        ASSERT_EQ(failure, "") << "run " << run << ": ZAU_TEST_SEED=" << seed + (unsigned)run << " plays it first";
    }
}

}  // namespace
