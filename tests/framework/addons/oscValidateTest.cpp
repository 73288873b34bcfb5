// The datagram check before oscpack: datagrams written byte by byte, valid ones for every type tag
// and their cut, lengthened and boundary-size variants, each with the verdict and the reason worked
// out by hand. Every row also goes through a receiver: a valid one is parsed and queued, a refused
// one is counted and logged, never parsed.
#include "ofxOsc.h"
#include "ofxOscValidate.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Datagram bytes written by hand: padded strings, big-endian words, raw bytes.
struct bytes {
    std::string b;
    bytes& str(const std::string& s) {
        b += s;
        b.push_back('\0');
        while (b.size() % 4)
            b.push_back('\0');
        return *this;
    }
    bytes& u32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(char(v >> shift));
        return *this;
    }
    bytes& u64(std::uint64_t v) { return u32(std::uint32_t(v >> 32)).u32(std::uint32_t(v)); }
    bytes& raw(const std::string& s) {
        b += s;
        return *this;
    }
    // A bundle element: the size of the content, then the content.
    bytes& element(const bytes& content) { return u32(std::uint32_t(content.b.size())).raw(content.b); }
    operator std::string() const { return b; }
};

bytes msg(const std::string& tags) {
    return bytes().str("/a").str(tags);
}
bytes bundleOf(std::initializer_list<bytes> elements) {
    bytes out;
    out.str("#bundle").u64(1);
    for (const bytes& e : elements)
        out.element(e);
    return out;
}
// Bundles nested levels deep around one message ("/a" with no arguments).
bytes nested(int levels) {
    bytes inner = bytes().str("/a");
    for (int i = 0; i < levels; ++i)
        inner = bundleOf({inner});
    return inner;
}
// The datagram that ran oscpack's blob reader outside the packet: two blobs of 2^31 - 1 bytes.
bytes crasher() {
    return bytes().str("/nuvix/par1").str(",bb").u32(0x7fffffff).u32(0x7fffffff);
}

struct Row {
    const char* name;
    std::string data;
    const char* reason; // empty: valid; else a part of the reason
    int messages;       // messages a receiver queues for a valid row
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // Valid: every type tag of OSC 1.0 and 1.1, and the edges of each size.
        {"address alone", bytes().str("/a"), "", 1},
        {"no arguments", msg(","), "", 1},
        {"address of 3 characters", bytes().str("/ab").str(",i").u32(1), "", 1},
        {"address of 4 characters", bytes().str("/abc").str(",i").u32(1), "", 1},
        {"int32", msg(",i").u32(0xffffffff), "", 1},
        {"float", msg(",f").u32(0x3f800000), "", 1},
        {"char", msg(",c").u32('x'), "", 1},
        {"rgba", msg(",r").u32(0x11223344), "", 1},
        {"midi", msg(",m").u32(0x00903c7f), "", 1},
        {"int64", msg(",h").u64(0x8000000000000000ull), "", 1},
        {"time tag", msg(",t").u64(1), "", 1},
        {"double", msg(",d").u64(0x3ff0000000000000ull), "", 1},
        {"empty string", msg(",s").str(""), "", 1},
        {"string of 3", msg(",s").str("abc"), "", 1},
        {"string of 4", msg(",s").str("abcd"), "", 1},
        {"symbol", msg(",S").str("sym"), "", 1},
        {"blob of 0", msg(",b").u32(0), "", 1},
        {"blob of 1", msg(",b").u32(1).raw("x\0\0\0"s), "", 1},
        {"blob of 4", msg(",b").u32(4).raw("wxyz"), "", 1},
        {"blob of 5", msg(",b").u32(5).raw("vwxyz\0\0\0"s), "", 1},
        {"blob padding not NUL", msg(",b").u32(1).raw("xPPP"), "", 1},
        {"true false nil infinitum", msg(",TFNI"), "", 1},
        {"array", msg(",[if]").u32(1).u32(2), "", 1},
        {"empty and nested arrays", msg(",[][[s]b]").str("q").u32(0), "", 1},
        {"every tag in one message",
         msg(",ifsSbhtdcrmTFNI[i]")
             .u32(1)
             .u32(2)
             .str("s")
             .str("S")
             .u32(2)
             .raw("bb\0\0"s)
             .u64(3)
             .u64(4)
             .u64(5)
             .u32('c')
             .u32(6)
             .u32(7)
             .u32(8),
         "", 1},
        {"empty bundle", bytes().str("#bundle").u64(0), "", 0},
        {"bundle of two", bundleOf({msg(",i").u32(1), msg(",s").str("x")}), "", 2},
        {"bundles 8 deep", nested(8), "", 1},

        // The datagram as a whole.
        {"empty datagram", "", "empty datagram", 0},
        {"size 3", "/a\0"s, "size 3 is not a multiple of 4", 0},
        {"size 5", "/a\0\0\0"s, "size 5 is not a multiple of 4", 0},
        {"neither message nor bundle", bytes().str("abc"), "byte 0 starts neither an address", 0},
        {"address without '/'", bytes().str("a").str(",i").u32(1), "byte 0 starts neither", 0},
        {"address not terminated", "/abc"s, "address at byte 0: no NUL before the end of the message", 0},
        {"address padding not NUL", "/a\0X"s, "address at byte 0: padding that is not NUL", 0},
        {"type tags without ','", bytes().str("/a").str("i").u32(1),
         "type tags at byte 4 do not start with ','", 0},
        {"type tags not terminated", bytes().str("/a").raw(",iii"),
         "type tags at byte 4: no NUL before the end", 0},
        {"type tags padding not NUL", bytes().str("/a").raw(",i\0i"s).u32(1),
         "type tags at byte 4: padding that is not NUL", 0},
        // Arguments cut short, or followed by more than they name.
        {"int32 missing", msg(",i"), "argument 1 ('i') at byte 8 needs 4 bytes, 0 remain", 0},
        {"second float missing", msg(",ff").u32(0), "argument 2 ('f') at byte 12 needs 4 bytes, 0 remain", 0},
        {"int64 cut", msg(",h").u32(0), "argument 1 ('h') at byte 8 needs 8 bytes, 4 remain", 0},
        {"double cut", msg(",d").u32(0), "argument 1 ('d') at byte 8 needs 8 bytes, 4 remain", 0},
        {"time tag cut", msg(",Tt").u32(0), "argument 2 ('t') at byte 8 needs 8 bytes, 4 remain", 0},
        {"string missing", msg(",s"), "argument 1 ('s') at byte 8: missing", 0},
        {"string not terminated", msg(",s").raw("abcd"), "argument 1 ('s') at byte 8: no NUL before the end",
         0},
        {"symbol padding not NUL", msg(",S").raw("ab\0c"s),
         "argument 1 ('S') at byte 8: padding that is not NUL", 0},
        {"blob without its size", msg(",b"), "argument 1 ('b') at byte 8 has no room for its size", 0},
        {"blob of 1 with no data", msg(",b").u32(1),
         "blob argument 1 at byte 8 of 1 bytes runs past the end (0", 0},
        {"blob one past the room", msg(",b").u32(5).raw("wxyz"),
         "of 5 bytes runs past the end (4 bytes remain)", 0},
        {"blob of 2^31-1", msg(",b").u32(0x7fffffff).u32(0), "of 2147483647 bytes runs past the end", 0},
        {"blob of 2^31", msg(",b").u32(0x80000000).u32(0), "of 2147483648 bytes runs past", 0},
        {"blob of 2^32-3 (pads to 2^32)", msg(",b").u32(0xfffffffd), "of 4294967293 bytes runs past", 0},
        {"blob of 2^32-1", msg(",b").u32(0xffffffff), "of 4294967295 bytes runs past", 0},
        {"the crasher", crasher(),
         "blob argument 1 at byte 16 of 2147483647 bytes runs past the end (4 bytes remain)", 0},
        {"second blob too long", msg(",bb").u32(0).u32(8).u32(0), "blob argument 2 at byte 12 of 8 bytes", 0},
        {"bytes after the arguments", msg(",i").u32(1).u32(2), "4 bytes after the last argument at byte 12",
         0},
        {"bytes after empty tags", msg(",").u32(0), "4 bytes after the last argument at byte 8", 0},
        {"blob shorter than the bytes", msg(",b").u32(0).u32(0), "4 bytes after the last argument at byte 12",
         0},
        // Type tags that name nothing oscpack reads, or arrays that do not balance.
        {"unknown tag", msg(",x").u32(0), "unknown type tag 1 'x'", 0},
        {"unknown tag after known ones", msg(",iB").u32(0).u32(0), "unknown type tag 2 'B'", 0},
        {"tag of byte 1", msg(",\x01"), "unknown type tag 1 (byte value 1)", 0},
        {"tag of byte 255", msg(",\xff"), "unknown type tag 1 (byte value 255)", 0},
        {"second ','", msg(",,i").u32(0), "unknown type tag 1 ','", 0},
        {"array closed first", msg(",]["), "type tag 1 ']' closes no array", 0},
        {"array left open", msg(",[[i]").u32(0), "type tags at byte 4 leave an array open", 0},
        // Bundles: the header, element sizes against the bytes that remain, and nesting.
        {"bundle without time tag", bytes().str("#bundle"),
         "bundle at byte 0 is shorter than its 16-byte header", 0},
        {"bundle header misspelt", bytes().str("#bundlf").u64(0), "byte 0 starts neither an address", 0},
        {"bundle header not terminated", bytes().raw("#bundles").u64(0), "byte 0 starts neither", 0},
        {"element of size 0", bytes().str("#bundle").u64(0).u32(0),
         "bundle element at byte 16 has size 0 (0 bytes", 0},
        {"element of size 6", bundleOf({}).u32(6).raw("/a\0\0,\0\0\0"s), "has size 6 (8 bytes remain", 0},
        {"element one word past the end", bundleOf({}).u32(12).str("/a").str(","),
         "has size 12 (8 bytes remain", 0},
        {"element of 2^31-1", bundleOf({}).u32(0x7fffffff).str("/a"), "has size 2147483647", 0},
        {"element of 2^31", bundleOf({}).u32(0x80000000).str("/a"), "has size 2147483648", 0},
        {"element of 2^32-4", bundleOf({}).u32(0xfffffffc).str("/a"), "has size 4294967292", 0},
        {"second element too long", bundleOf({bytes().str("/a")}).u32(8).str("/b"),
         "bundle element at byte 24 has size 8 (4 bytes remain", 0},
        {"element neither message nor bundle", bundleOf({bytes().str("xyz")}), "byte 20 starts neither", 0},
        {"the crasher in a bundle", bundleOf({crasher()}),
         "blob argument 1 at byte 36 of 2147483647 bytes runs past the end (4 bytes remain)", 0},
        {"the crasher after a good message", bundleOf({msg(",i").u32(1), crasher()}),
         "blob argument 1 at byte 52 of 2147483647", 0},
        {"cut inner bundle", bundleOf({bytes().str("#bundle")}),
         "bundle at byte 20 is shorter than its 16-byte", 0},
        {"inner element past its bundle", bundleOf({bundleOf({}).u32(4)}),
         "bundle element at byte 36 has size 4 (0", 0},
        {"bundles 9 deep", nested(9), "bundle at byte 160 nested deeper than 8", 0},
    };
    return table;
}

// Parses a datagram with oscpack the way a receiver walks it, reading every argument.
void walk(const osc::ReceivedMessage& m, int& messages) {
    ++messages;
    for (auto a = m.ArgumentsBegin(); a != m.ArgumentsEnd(); ++a) {
        const void* blob = nullptr;
        osc::osc_bundle_element_size_t blobSize = 0;
        switch (a->TypeTag()) {
        case 's':
            (void)std::string(a->AsString());
            break;
        case 'S':
            (void)std::string(a->AsSymbol());
            break;
        case 'b':
            a->AsBlob(blob, blobSize);
            break;
        case 'h':
            (void)a->AsInt64();
            break;
        case 'd':
            (void)a->AsDouble();
            break;
        default:
            break;
        }
    }
}
void walk(const osc::ReceivedBundle& b, int& messages) {
    for (auto e = b.ElementsBegin(); e != b.ElementsEnd(); ++e) {
        if (e->IsBundle())
            walk(osc::ReceivedBundle(*e), messages);
        else
            walk(osc::ReceivedMessage(*e), messages);
    }
}

TEST(OscValidate, TableOfDatagrams) {
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name);
        // Exactly sized, so that a read past the end is caught by the sanitizer build.
        std::vector<char> d(r.data.begin(), r.data.end());
        std::string reason;
        const bool valid = ofxOscValidatePacket(d.data(), d.size(), &reason);
        const bool expectValid = std::string(r.reason).empty();
        EXPECT_EQ(valid, expectValid) << reason;
        if (!expectValid) {
            EXPECT_NE(reason.find(r.reason), std::string::npos) << reason;
        }
        if (valid) {
            // What passes, oscpack parses without complaint, message for message.
            int messages = 0;
            try {
                osc::ReceivedPacket p(d.data(), osc::osc_bundle_element_size_t(d.size()));
                if (p.IsBundle())
                    walk(osc::ReceivedBundle(p), messages);
                else
                    walk(osc::ReceivedMessage(p), messages);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "oscpack refused a datagram that passed: " << e.what();
            }
            EXPECT_EQ(messages, r.messages);
        }
    }
}

// The same rows through a receiver's packet handler: counted, logged once with the reason, and
// nothing queued for a refused row; the named messages queued for a valid one. Each row's lines are
// said in full (flushReports(true) after a row ends its burst).
TEST(OscValidate, TheReceiverDropsWhatFailsAndCountsIt) {
    ofxOscReceiver receiver;
    const IpEndpointName from(127, 0, 0, 1, 9);
    std::size_t refused = 0;
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name);
        LogCapture log;
        std::vector<char> d(r.data.begin(), r.data.end());
        receiver.ProcessPacket(d.data(), int(d.size()), from);
        int queued = 0;
        ofxOscMessage m;
        while (receiver.getNextMessage(m))
            ++queued;
        receiver.flushReports(true);
        if (std::string(r.reason).empty()) {
            EXPECT_EQ(queued, r.messages);
            EXPECT_EQ(receiver.getMalformedCount(), refused);
            EXPECT_FALSE(log.contains("not OSC"));
        } else {
            ++refused;
            EXPECT_EQ(queued, 0);
            EXPECT_EQ(receiver.getMalformedCount(), refused);
            const auto lines = log.all();
            EXPECT_EQ(lines.size(), 1u);
            if (lines.empty()) continue;
            const std::string& line = lines[0].message;
            EXPECT_NE(
                line.find("dropped a datagram of " + std::to_string(d.size()) + " bytes from 127.0.0.1:9"),
                std::string::npos)
                << line;
            EXPECT_NE(line.find(r.reason), std::string::npos) << line;
            const std::string count = "; " + std::to_string(refused) + " malformed datagram" +
                                      (refused == 1 ? "" : "s") + " dropped so far";
            EXPECT_NE(line.find(count), std::string::npos) << line;
        }
    }
    EXPECT_GT(refused, 50u);
}

} // namespace
