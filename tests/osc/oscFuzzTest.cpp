// A structure-aware fuzz of the receive path over loopback: valid messages and bundles with every
// type tag, then cut, lengthened, with blob and element sizes, type tags and string ends replaced
// by boundary values. The receiver stays alive, counts every datagram it refuses, and its memory
// stays flat; whatever the check lets through, oscpack parses without complaint.
#include "oscParameterSync.h"
#include "oscTestSupport.h"

#include "ofLog.h"
#include "ofxOscValidate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NUVIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVIX_ASAN 1
#endif
#endif
#ifdef NUVIX_ASAN
// The sanitizer runtime's count of heap bytes in use (its header does not come with GCC).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
using namespace osctest;

// A datagram and where its fields lie, so that damage can aim at them.
struct datagram {
    std::string b;
    std::vector<std::size_t> sizes; // 32-bit blob and bundle-element sizes
    std::vector<std::size_t> tags;  // type-tag characters
    std::vector<std::size_t> nuls;  // string terminators and padding
};

class generator {
public:
    explicit generator(std::uint32_t seed) : rng(seed) {}

    datagram valid() {
        datagram d;
        if (pick(3) == 0)
            bundle(d, 1);
        else
            message(d);
        return d;
    }

    // A valid datagram, then one to three kinds of damage.
    datagram damaged() {
        datagram d = valid();
        for (unsigned k = 0, n = pick(4); k < n; ++k)
            damage(d);
        return d;
    }

    std::mt19937 rng;

private:
    unsigned pick(unsigned n) { return unsigned(rng() % n); }

    void str(datagram& d, const std::string& s) {
        d.b += s;
        do {
            d.nuls.push_back(d.b.size());
            d.b.push_back('\0');
        } while (d.b.size() % 4);
    }
    void u32(datagram& d, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            d.b.push_back(char(v >> shift));
    }
    std::string text(unsigned maxLength) {
        std::string s(pick(maxLength + 1), 'a');
        for (char& c : s)
            c = char('a' + pick(26));
        return s;
    }

    void message(datagram& d) {
        static const char* addresses[] = {"/nuvix/par1", "/nuvix2/rotary3", "/nuvix3/shiftauto", "/x", "/"};
        str(d, addresses[pick(5)]);
        if (pick(10) == 0) return; // an address alone
        // Type tags from all of OSC 1.0 and 1.1, some runs inside arrays.
        static const char tagSet[] = "ifsSbhtdcrmTFNI";
        std::string tags = ",";
        int open = 0;
        for (unsigned i = 0, n = pick(7); i < n; ++i) {
            if (pick(6) == 0) {
                tags += '[';
                ++open;
            }
            tags += tagSet[pick(sizeof tagSet - 1)];
            if (open > 0 && pick(3) == 0) {
                tags += ']';
                --open;
            }
        }
        tags.append(std::size_t(open), ']');
        const std::size_t tagsAt = d.b.size();
        str(d, tags);
        for (std::size_t i = 1; i < tags.size(); ++i)
            d.tags.push_back(tagsAt + i);
        for (char t : tags) {
            switch (t) {
            case 'i':
            case 'f':
            case 'c':
            case 'r':
            case 'm':
                u32(d, rng());
                break;
            case 'h':
            case 't':
            case 'd':
                u32(d, rng());
                u32(d, rng());
                break;
            case 's':
            case 'S':
                str(d, text(9));
                break;
            case 'b': {
                const unsigned n = pick(10);
                d.sizes.push_back(d.b.size());
                u32(d, n);
                for (unsigned k = 0; k < n; ++k)
                    d.b.push_back(char(rng()));
                while (d.b.size() % 4)
                    d.b.push_back('\0');
                break;
            }
            default:
                break;
            }
        }
    }

    void bundle(datagram& d, int depth) {
        str(d, "#bundle");
        u32(d, rng());
        u32(d, rng());
        for (unsigned i = 0, n = pick(4); i < n; ++i) {
            const std::size_t sizeAt = d.b.size();
            d.sizes.push_back(sizeAt);
            u32(d, 0);
            if (depth < 3 && pick(4) == 0)
                bundle(d, depth + 1);
            else
                message(d);
            const std::uint32_t size = std::uint32_t(d.b.size() - sizeAt - 4);
            for (int k = 0; k < 4; ++k)
                d.b[sizeAt + k] = char(size >> (24 - 8 * k));
        }
    }

    std::uint32_t boundary(std::uint32_t current, std::size_t remaining) {
        const std::uint32_t r = std::uint32_t(remaining);
        const std::uint32_t values[] = {
            0,     1, 3,     4,     0x7fffffff, 0x80000000,  0xffffffff,  0xfffffffc, 0xfffffffd,
            r - 1, r, r + 1, r + 4, r - 4,      current - 1, current + 1, current + 4};
        return values[pick(sizeof values / sizeof values[0])];
    }

    void damage(datagram& d) {
        switch (pick(7)) {
        case 0: // cut, on a word or anywhere
            if (!d.b.empty())
                d.b.resize(pick(2) ? pick(unsigned(d.b.size())) & ~3u : pick(unsigned(d.b.size())));
            break;
        case 1: { // lengthened by zeros or random bytes
            const unsigned n = 1 + pick(12);
            const bool zeros = pick(2);
            for (unsigned k = 0; k < n; ++k)
                d.b.push_back(zeros ? '\0' : char(rng()));
            break;
        }
        case 2:
        case 3: // a blob or element size replaced by a boundary value
            if (!d.sizes.empty()) {
                const std::size_t at = d.sizes[pick(unsigned(d.sizes.size()))];
                if (at + 4 > d.b.size()) break;
                std::uint32_t current = 0;
                for (int k = 0; k < 4; ++k)
                    current = current << 8 | std::uint8_t(d.b[at + k]);
                const std::uint32_t v = boundary(current, d.b.size() - at - 4);
                for (int k = 0; k < 4; ++k)
                    d.b[at + k] = char(v >> (24 - 8 * k));
            }
            break;
        case 4: // a type tag replaced: another tag, an end, an unknown byte
            if (!d.tags.empty()) {
                static const char tags[] = "ifsSbhtdcrmTFNI[]\0x,B";
                const std::size_t at = d.tags[pick(unsigned(d.tags.size()))];
                if (at < d.b.size()) d.b[at] = pick(8) ? tags[pick(sizeof tags - 1)] : char(rng());
            }
            break;
        case 5: // a string end or padding made a character: more type tags, or a longer string
            if (!d.nuls.empty()) {
                static const char tags[] = "ifsSbhtdcrmTFNI[]a";
                const std::size_t at = d.nuls[pick(unsigned(d.nuls.size()))];
                if (at < d.b.size()) d.b[at] = tags[pick(sizeof tags - 1)];
            }
            break;
        default: // left whole
            break;
        }
    }
};

// Reads every argument of every message the way a receiver does; true when oscpack is content.
bool oscpackParses(const std::vector<char>& d, std::string& complaint) {
    struct walker {
        void message(const osc::ReceivedMessage& m) {
            for (auto a = m.ArgumentsBegin(); a != m.ArgumentsEnd(); ++a) {
                const void* data = nullptr;
                osc::osc_bundle_element_size_t size = 0;
                switch (a->TypeTag()) {
                case 's':
                    bytes += std::string(a->AsString()).size();
                    break;
                case 'S':
                    bytes += std::string(a->AsSymbol()).size();
                    break;
                case 'b':
                    a->AsBlob(data, size);
                    for (osc::osc_bundle_element_size_t k = 0; k < size; ++k)
                        bytes += static_cast<const unsigned char*>(data)[k];
                    break;
                case 'd':
                    bytes += std::size_t(a->AsDouble() != 0);
                    break;
                case 'h':
                    bytes += std::size_t(a->AsInt64() & 1);
                    break;
                default:
                    break;
                }
            }
        }
        void bundle(const osc::ReceivedBundle& b) {
            for (auto e = b.ElementsBegin(); e != b.ElementsEnd(); ++e) {
                if (e->IsBundle())
                    bundle(osc::ReceivedBundle(*e));
                else
                    message(osc::ReceivedMessage(*e));
            }
        }
        std::size_t bytes = 0;
    } w;
    try {
        osc::ReceivedPacket p(d.data(), osc::osc_bundle_element_size_t(d.size()));
        if (p.IsBundle())
            w.bundle(osc::ReceivedBundle(p));
        else
            w.message(osc::ReceivedMessage(p));
    } catch (const std::exception& e) {
        complaint = e.what();
        return false;
    }
    return true;
}

// Live memory: the heap in use under AddressSanitizer (its quarantine keeps freed blocks resident),
// else the resident set.
std::size_t memoryInUse() {
#ifdef NUVIX_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::size_t(std::stoul(line.substr(6))) * 1024;
    return 0;
#endif
}

TEST(oscFuzz, StructureAwareDatagramsOverLoopback) {
    // Whole lines of refused datagrams, and the refusals the count lines add up to.
    std::atomic<std::size_t> notOscLines{0}, notOscCounted{0};
    ofSetLogSink([&](ofLogLevel, const std::string&, const std::string& message) {
        if (message.find("that is not OSC (") != std::string::npos) ++notOscLines;
        if (message.rfind("dropped ", 0) == 0 && message.find(" not OSC; ") != std::string::npos)
            notOscCounted += std::stoul(message.substr(8));
    });
    ofParameterGroup group;
    ofParameter<float> rotary3;
    group.setName("nuvix");
    rotary3.set("rotary3", 0.0f, -100, 100);
    group.add(rotary3);
    oscParameterSync sync;
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync.setup(group, port, "127.0.0.1", freePort(), error)) << error;
    ofxOscReceiver& receiver = sync.getReceiver();
    // The same datagrams also go straight to a receiver's packet handler in exactly sized buffers,
    // so that the sanitizer build sees any read past a datagram's end.
    ofxOscReceiver direct;
    const IpEndpointName from(127, 0, 0, 1, 9);

    generator gen(20261216);
    udpSocket peer;
    const int total = 100000, batch = 100, warmUp = 10000;
    std::size_t refused = 0, empty = 0, disagreements = 0, memoryAfterWarmUp = 0;
    std::string firstDisagreement;
    // Refusals by kind, to show that the damage reaches every check.
    const std::vector<std::string> kinds = {"not a multiple of 4",
                                            "starts neither",
                                            "no NUL before the end",
                                            "padding that is not NUL",
                                            "do not start with ','",
                                            "unknown type tag",
                                            "closes no array",
                                            "needs",
                                            "blob argument",
                                            "has no room for its size",
                                            "bundle element",
                                            "after the last argument",
                                            "shorter than its 16-byte header"};
    std::vector<std::size_t> seen(kinds.size(), 0);
    int mark = 0;
    for (int sent = 0; sent < total;) {
        for (int k = 0; k < batch; ++k, ++sent) {
            const datagram g = gen.damaged();
            const std::vector<char> d(g.b.begin(), g.b.end());
            std::string reason;
            if (!ofxOscValidatePacket(d.data(), d.size(), &reason)) {
                ++refused;
                empty += d.empty() ? 1 : 0;
                for (std::size_t i = 0; i < kinds.size(); ++i)
                    if (reason.find(kinds[i]) != std::string::npos) ++seen[i];
            } else if (std::string complaint; !oscpackParses(d, complaint)) {
                if (disagreements++ == 0) firstDisagreement = complaint;
            }
            direct.ProcessPacket(d.data(), int(d.size()), from);
            peer.sendTo(port, d);
        }
        ofxOscMessage m;
        // Folded as the drain folds, so the sanitizer also sees the fold of every damaged address.
        while (direct.getNextMessage(m))
            m.setAddress(oscParameterSync::foldAddress(m.getAddress()));
        // A numbered mark after each batch: the batch has been read once it comes out of the queue.
        ++mark;
        std::vector<char> markPacket(64);
        osc::OutboundPacketStream p(markPacket.data(), markPacket.size());
        p << osc::BeginMessage("/fuzz/mark") << osc::int32(mark) << osc::EndMessage;
        markPacket.resize(p.Size());
        peer.sendTo(port, markPacket);
        bool marked = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!marked && std::chrono::steady_clock::now() < deadline) {
            if (!receiver.getNextMessage(m)) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            marked = m.getAddress() == "/fuzz/mark" && m.getNumArgs() == 1 && m.getArgAsInt32(0) == mark;
        }
        ASSERT_TRUE(marked) << "the receiver stopped reading after " << sent << " datagrams";
        if (sent == warmUp) memoryAfterWarmUp = memoryInUse();
    }
    const std::size_t memoryAtEnd = memoryInUse();
    std::printf("%d datagrams, %zu refused (%zu empty); memory in use %zu kB after warm-up, %zu kB at the end\n",
                total, refused, empty, memoryAfterWarmUp / 1024, memoryAtEnd / 1024);

    EXPECT_EQ(disagreements, 0u) << "oscpack refused a datagram the check let through: " << firstDisagreement;
    // Both receivers counted each refused datagram once (empty ones too), said three of them in
    // whole lines each and the others in counts.
    receiver.flushReports(true);
    direct.flushReports(true);
    EXPECT_GT(empty, 0u);
    EXPECT_EQ(receiver.getMalformedCount(), refused);
    EXPECT_EQ(direct.getMalformedCount(), refused);
    EXPECT_EQ(notOscLines.load(), 6u);
    EXPECT_EQ(notOscLines.load() + notOscCounted.load(), 2 * refused);
    // The damage reaches every kind of refusal, and leaves enough whole datagrams to parse.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_GT(seen[i], 0u) << kinds[i];
    EXPECT_GT(refused, std::size_t(total / 2));
    EXPECT_LT(refused, std::size_t(total - total / 10));
    // Flat memory: less than 2 MB over 90,000 datagrams (a leak of 24 bytes each would show).
    EXPECT_LT(memoryAtEnd, memoryAfterWarmUp + 2 * 1024 * 1024)
        << "after warm-up " << memoryAfterWarmUp << ", at the end " << memoryAtEnd;
    ofSetLogSink(nullptr);

    // Still listening: a control message after the fuzz is applied.
    peer.sendTo(port, floatPacket("/nuvix2/rotary3", 37));
    for (int i = 0; i < 3000 && !receiver.hasWaitingMessages(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sync.update();
    EXPECT_EQ(rotary3.get(), 37.0f);
    EXPECT_TRUE(receiver.isListening());
}

} // namespace
