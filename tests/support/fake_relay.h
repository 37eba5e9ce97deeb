// A relay inside the test process: links in six slots, each chunk a link sent copied to every
// linked game in slot order, the sender included, with the relay's own front rewrite (a slot that
// left shows free in each game's next list, even when somebody took it since). It cuts chunks as
// the relay program does: a receive whose game has more waiting keeps the start of its last
// message back for the next one, so another game's chunk never lands inside a message. TCP's
// freedom to split and join is played from a seed: the relay is late for a game at random, so
// sends join up, and a receive at either end may take only part of what waits. Each link may be
// slow both ways, by a number of passes with a random spread, its bytes still in order.
#pragma once

#include "net_link.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

constexpr int kFakeRelaySlots = 6;
constexpr int kFakeRelayChunk = 1024;  // the relay's one receive

class CFakeRelay {
public:
    explicit CFakeRelay(unsigned seed);
    ~CFakeRelay();
    CFakeRelay(const CFakeRelay&) = delete;
    CFakeRelay& operator=(const CFakeRelay&) = delete;

    // A game connects: the lowest free slot, or nullptr when six are in. The link stays valid
    // for the relay's lifetime, also after it left.
    CNetLink* Join();
    // The game's connection ends: from now on it sends and receives nothing. What it sent before
    // still reaches the relay and goes on to the others; only then is its slot free again, and
    // until then it holds the slot and reads as in use.
    void Leave(CNetLink* link);
    int SlotOf(const CNetLink* link) const;  // -1 when not in a slot

    // One pass of the relay: for each slot in order, the relay receives what has reached it from
    // that game and relays the whole messages, or is late and lets it wait to be joined with more.
    void Pump();
    // Everything of this link's that has reached the relay goes out now, before any other game's
    // text: a burst that the relay's thread for that game reads while the others wait.
    void Drain(const CNetLink* link);
    // A link's sends reach the relay only this many passes after they were made (a slow line);
    // 0, as at first, at the next pass.
    void SetDelay(const CNetLink* link, int passes);
    // The link's line both ways: its sends reach the relay `sendPasses` after they were made, what
    // the relay sends it is readable `receivePasses` after the relay's pass, each send and each
    // chunk a further 0 to `jitterPasses` late, but never ahead of the one before it.
    void SetLinkDelay(const CNetLink* link, int sendPasses, int receivePasses, int jitterPasses);
    // Whether a receive may find only part of what has reached the relay (on by default). One
    // that finds only the start of a single message passes it on as the relay program does, so
    // another game's chunk may still land inside that message.
    void SetSplits(bool on) { m_splits = on; }
    // Bytes sent and not yet relayed, plus bytes relayed and not yet received.
    size_t Backlog() const;
    // Every chunk relayed so far, as received from its sender (before the rewrite, which keeps
    // the length).
    const std::vector<std::string>& Chunks() const { return m_chunks; }
    void KeepChunks(bool keep) { m_keepChunks = keep; }
    // How many chunks had been relayed when the link joined, kept or not: the link's first
    // byte belongs to the chunk of this index or a later one.
    size_t ChunksBeforeJoin(const CNetLink* link) const;

    // Random numbers for the links' receives.
    unsigned Draw(unsigned bound);

private:
    class Link;
    Link* Find(const CNetLink* link) const;
    void Relay(const std::string& chunk);
    void RelayFrom(int slot, bool all);
    void FreeSlot(int slot);

    std::mt19937 m_random;
    unsigned long m_pass = 0;
    std::vector<std::unique_ptr<Link>> m_links;  // every link ever joined
    Link* m_slots[kFakeRelaySlots] = {};
    std::vector<std::string> m_chunks;
    size_t m_chunkCount = 0;
    bool m_keepChunks = false;
    bool m_splits = true;
};
