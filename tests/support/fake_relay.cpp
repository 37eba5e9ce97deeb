// The fake relay's links are byte queues with a line at each end: what a game sends travels to
// the relay and waits there for a receive, what the relay relays travels to the game and waits
// there for the game's receive. The relay's side of each game follows its receiving thread: one
// receive at most a chunk, the start of a message kept back while more waits.
#include "fake_relay.h"

#include "chunk_rewrite.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

namespace {

constexpr char kMark = '>';

// One way of a line: the bytes in order, those still travelling at the end with the pass at
// which each send or chunk arrives.
struct LineQueue {
    std::string bytes;
    std::deque<std::pair<unsigned long, size_t>> travelling;

    // A later send never overtakes an earlier one: TCP keeps the order however the line dawdles.
    void Put(const char* data, size_t n, unsigned long due) {
        if (!travelling.empty() && travelling.back().first > due) due = travelling.back().first;
        bytes.append(data, n);
        travelling.emplace_back(due, n);
    }
    // The bytes at the front that have arrived by this pass.
    size_t Arrived(unsigned long pass) {
        while (!travelling.empty() && travelling.front().first <= pass) travelling.pop_front();
        size_t late = 0;
        for (const auto& entry : travelling) late += entry.second;
        return bytes.size() - late;
    }
    unsigned long LastDue(unsigned long atLeast) const {
        return travelling.empty() ? atLeast : std::max(atLeast, travelling.back().first);
    }
    void Clear() {
        bytes.clear();
        travelling.clear();
    }
};

// Where the relay cuts a receive (n bytes) before relaying it. While more waits, the part of the
// last message waits for its rest, or another game's chunk relayed in between would split it at
// every receiver; a buffer that is one message alone goes as it is. When nothing waits all of it
// goes, but a mark at the very end waits for its type letter.
size_t WholeMessagesEnd(const std::string& buffer, bool moreWaiting) {
    const size_t n = buffer.size();
    if (moreWaiting) {
        for (size_t i = n - 1; i > 0; --i)
            if (buffer[i] == kMark) return i;
    }
    return n > 0 && buffer[n - 1] == kMark ? n - 1 : n;
}

}  // namespace

class CFakeRelay::Link : public CNetLink {
public:
    Link(CFakeRelay* relay, size_t chunksBeforeJoin) : m_relay(relay), m_chunksBeforeJoin(chunksBeforeJoin) {}
    int IsConnected() override { return m_connected; }
    int IsReadable() override { return m_connected && Readable() > 0; }
    int IsWritable() override { return m_connected; }
    int Receive(char* buffer, int size) override {
        if (!buffer || size <= 0) return -1;
        size_t n = m_connected ? Readable() : 0;
        if (n > (size_t)size - 1) n = (size_t)size - 1;
        // A third of the receives find only part of what waits, as TCP may deliver it.
        if (n > 1 && m_relay->Draw(3) == 0) n = 1 + m_relay->Draw((unsigned)n - 1);
        memcpy(buffer, m_inbound.bytes.data(), n);
        buffer[n] = '\0';
        m_inbound.bytes.erase(0, n);
        return (int)n;
    }
    int Send(const char* data, int length) override {
        if (!m_connected) return 0;
        if (length <= 0) return 1;
        m_outbound.Put(data, (size_t)length, Due(m_sendDelay));
        return 1;
    }

    size_t Readable() { return m_inbound.Arrived(m_relay->m_pass); }
    // The bytes at the front of what the game sent that have reached the relay by this pass.
    size_t Arrived() { return m_outbound.Arrived(m_relay->m_pass); }
    unsigned long Due(int delay) {
        const unsigned spread = m_jitter > 0 ? m_relay->Draw((unsigned)m_jitter + 1) : 0;
        return m_relay->m_pass + (unsigned long)delay + spread;
    }

    CFakeRelay* m_relay;
    const size_t m_chunksBeforeJoin;
    int m_connected = 1;  // the game's end of the connection
    int m_leaving = 0;    // the game closed its end; the close reaches the relay at m_closeDue
    unsigned long m_closeDue = 0;
    int m_sendDelay = 0;
    int m_receiveDelay = 0;
    int m_jitter = 0;
    unsigned m_leftSinceList = 0;
    LineQueue m_outbound;  // sent by the game, not yet received by the relay
    std::string m_held;    // received by the relay, the start of a message waiting for its rest
    LineQueue m_inbound;   // relayed to the game, not yet received by it
};

CFakeRelay::CFakeRelay(unsigned seed) : m_random(seed) {}
CFakeRelay::~CFakeRelay() = default;

unsigned CFakeRelay::Draw(unsigned bound) {
    if (bound == 0) return 0;
    return (unsigned)(m_random() % bound);
}

CFakeRelay::Link* CFakeRelay::Find(const CNetLink* link) const {
    for (const auto& l : m_links)
        if (l.get() == link) return l.get();
    return nullptr;
}

CNetLink* CFakeRelay::Join() {
    for (int i = 0; i < kFakeRelaySlots; ++i) {
        if (m_slots[i]) continue;
        m_links.push_back(std::make_unique<Link>(this, m_chunkCount));
        m_slots[i] = m_links.back().get();
        return m_slots[i];
    }
    return nullptr;
}

void CFakeRelay::Leave(CNetLink* link) {
    Link* l = Find(link);
    if (!l || SlotOf(l) < 0 || l->m_leaving) return;
    l->m_connected = 0;
    l->m_leaving = 1;
    l->m_inbound.Clear();
    // The close travels behind the last send.
    l->m_closeDue = l->m_outbound.LastDue(m_pass + (unsigned long)l->m_sendDelay);
}

void CFakeRelay::FreeSlot(int slot) {
    m_slots[slot] = nullptr;
    for (Link* other : m_slots)
        if (other) other->m_leftSinceList |= 1u << slot;
}

void CFakeRelay::SetDelay(const CNetLink* link, int passes) {
    if (Link* l = Find(link)) l->m_sendDelay = std::max(passes, 0);
}

void CFakeRelay::SetLinkDelay(const CNetLink* link, int sendPasses, int receivePasses, int jitterPasses) {
    Link* l = Find(link);
    if (!l) return;
    l->m_sendDelay = std::max(sendPasses, 0);
    l->m_receiveDelay = std::max(receivePasses, 0);
    l->m_jitter = std::max(jitterPasses, 0);
}

int CFakeRelay::SlotOf(const CNetLink* link) const {
    for (int i = 0; i < kFakeRelaySlots; ++i)
        if (m_slots[i] && m_slots[i] == link) return i;
    return -1;
}

size_t CFakeRelay::ChunksBeforeJoin(const CNetLink* link) const {
    const Link* l = Find(link);
    return l ? l->m_chunksBeforeJoin : 0;
}

void CFakeRelay::Pump() {
    ++m_pass;
    for (int i = 0; i < kFakeRelaySlots; ++i)
        if (m_slots[i]) RelayFrom(i, false);
}

void CFakeRelay::Drain(const CNetLink* link) {
    const int slot = SlotOf(link);
    if (slot >= 0) RelayFrom(slot, true);
}

// A quarter of the time the relay is late for a game, so its sends join up with later ones.
void CFakeRelay::RelayFrom(int slot, bool all) {
    Link* link = m_slots[slot];
    for (;;) {
        const size_t arrived = link->Arrived();
        const bool closed = link->m_leaving && link->m_closeDue <= m_pass;
        if (arrived == 0 && !closed) return;
        if (!all && Draw(4) == 0) return;
        if (arrived == 0) {
            // The receive that finds the close: the kept start of a message has nothing to wait for.
            if (!link->m_held.empty()) Relay(link->m_held);
            FreeSlot(slot);
            return;
        }
        size_t n = std::min(arrived, (size_t)kFakeRelayChunk - link->m_held.size());
        if (m_splits && n > 1 && Draw(4) == 0) n = 1 + Draw((unsigned)n - 1);
        std::string buffer = link->m_held + link->m_outbound.bytes.substr(0, n);
        link->m_outbound.bytes.erase(0, n);
        const size_t whole = WholeMessagesEnd(buffer, arrived > n);
        link->m_held = buffer.substr(whole);
        if (whole > 0) Relay(buffer.substr(0, whole));
    }
}

void CFakeRelay::Relay(const std::string& chunk) {
    ++m_chunkCount;
    if (m_keepChunks) m_chunks.push_back(chunk);
    for (int i = 0; i < kFakeRelaySlots; ++i) {
        Link* to = m_slots[i];
        // A game on its way out still holds its slot, but nothing reaches it any more.
        if (!to || !to->m_connected) continue;
        int inUse[kMaxClients];
        for (int j = 0; j < kMaxClients; ++j) inUse[j] = m_slots[j] && !(to->m_leftSinceList & (1u << j));
        std::string copy = chunk;
        if (RewriteChunkFront(copy.data(), (int)copy.size(), i, inUse)) to->m_leftSinceList = 0;
        to->m_inbound.Put(copy.data(), copy.size(), to->Due(to->m_receiveDelay));
    }
}

size_t CFakeRelay::Backlog() const {
    size_t n = 0;
    for (const Link* link : m_slots)
        if (link) n += link->m_outbound.bytes.size() + link->m_held.size() + link->m_inbound.bytes.size();
    return n;
}
