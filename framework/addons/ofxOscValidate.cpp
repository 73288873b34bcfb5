// Structural check of received OSC datagrams. Offsets count from the datagram's first byte (every
// element starts on a multiple of 4 from there), and every size is compared against the bytes that
// remain rather than added to a position, so no sum can overflow. Bundles recurse, bounded in depth.
#include "ofxOscValidate.h"

#include <cstdint>
#include <cstring>
#include <sstream>

namespace {

// Walks one datagram by byte offsets and stops at the first fault. packet() picks message() or
// bundle(), bundle() recurses into its elements, and both pass a begin and end that are multiples
// of 4, with begin below end. The checker holds just the two pointers, so the caller's buffer must
// outlive it.
class packetChecker {
public:
    packetChecker(const char* data, std::string* reason)
        : d(reinterpret_cast<const unsigned char*>(data)), reason(reason) {}

    bool packet(std::size_t size) {
        if (size == 0) return fail("empty datagram");
        if (size % 4 != 0) return fail("size ", size, " is not a multiple of 4");
        // Reading d[0] relies on the empty case having returned above. The outermost bundle counts
        // as depth 1.
        if (d[0] == '#') return bundle(0, size, 1);
        return message(0, size);
    }

private:
    // Two cursors advance together: t over the type tags, arg over the argument data. For "/a"
    // with one int in 12 bytes, tags is 4, arg starts at 8, and the 'i' moves it to 12, which
    // equals end.
    bool message(std::size_t begin, std::size_t end) {
        if (d[begin] != '/') return fail("byte ", begin, " starts neither an address ('/') nor a bundle");
        const char* what = nullptr;
        const std::size_t tags = stringEnd(begin, end, what);
        if (tags == 0) return fail("address at byte ", begin, ": ", what);
        if (tags == end) return true; // an address alone: no arguments
        if (d[tags] != ',') return fail("type tags at byte ", tags, " do not start with ','");
        std::size_t arg = stringEnd(tags, end, what);
        if (arg == 0) return fail("type tags at byte ", tags, ": ", what);
        int arrayDepth = 0;
        // Stops on the NUL that stringEnd() has already found, so t stays inside the tag string.
        for (std::size_t t = tags + 1; d[t] != 0; ++t) {
            const std::size_t n = t - tags; // the tag's place, from 1
            const char tag = char(d[t]);
            std::size_t need = 0;
            switch (tag) {
            case 'T':
            case 'F':
            case 'N':
            case 'I':
                break;
            case '[':
                ++arrayDepth;
                break;
            case ']':
                // Checked at each ']' because a final count alone would accept "][".
                if (arrayDepth == 0) return fail("type tag ", n, " ']' closes no array");
                --arrayDepth;
                break;
            case 'i':
            case 'f':
            case 'c':
            case 'r':
            case 'm':
                need = 4;
                break;
            case 'h':
            case 't':
            case 'd':
                need = 8;
                break;
            case 's':
            case 'S': {
                // With no bytes left, stringEnd() is not called and what is not set, hence the
                // separate "missing" text below.
                const std::size_t next = arg < end ? stringEnd(arg, end, what) : 0;
                if (next == 0)
                    return fail("argument ", n, " ('", tag, "') at byte ", arg, ": ",
                                (arg < end ? what : "missing"));
                arg = next;
                break;
            }
            case 'b': {
                if (end - arg < 4)
                    return fail("argument ", n, " ('b') at byte ", arg, " has no room for its size");
                const std::uint32_t bytes = word(arg);
                // Rounded up in 64 bits: 5 becomes 8, while 0xFFFFFFFF plus 3 would wrap in 32
                // bits and pass as a tiny blob.
                const std::uint64_t padded = (std::uint64_t(bytes) + 3) & ~std::uint64_t(3);
                const std::size_t room = end - arg - 4;
                if (padded > room)
                    return fail("blob argument ", n, " at byte ", arg, " of ", bytes,
                                " bytes runs past the end (", room, " bytes remain)");
                arg += 4 + std::size_t(padded);
                break;
            }
            default:
                if (tag > ' ' && tag < 127) return fail("unknown type tag ", n, " '", tag, "'");
                return fail("unknown type tag ", n, " (byte value ", int(d[t]), ")");
            }
            // Shared by the fixed-size tags. arg never exceeds end, so the subtraction cannot
            // wrap.
            if (need != 0) {
                if (end - arg < need)
                    return fail("argument ", n, " ('", tag, "') at byte ", arg, " needs ", need, " bytes, ",
                                (end - arg), " remain");
                arg += need;
            }
        }
        if (arrayDepth != 0) return fail("type tags at byte ", tags, " leave an array open");
        if (arg != end) return fail((end - arg), " bytes after the last argument at byte ", arg);
        return true;
    }

    bool bundle(std::size_t begin, std::size_t end, int depth) {
        if (depth > OFXOSC_MAX_BUNDLE_DEPTH)
            return fail("bundle at byte ", begin, " nested deeper than ", OFXOSC_MAX_BUNDLE_DEPTH);
        // Must precede the memcmp, which reads 8 bytes including the NUL after "#bundle". A bundle
        // of exactly 16 bytes is accepted as empty.
        if (end - begin < 16) return fail("bundle at byte ", begin, " is shorter than its 16-byte header");
        if (std::memcmp(d + begin, "#bundle", 8) != 0)
            return fail("byte ", begin, " starts neither an address ('/') nor a bundle");
        std::size_t pos = begin + 16;
        while (pos < end) {
            // pos and end are multiples of 4, so the size word is inside.
            const std::uint32_t size = word(pos);
            const std::size_t room = end - pos - 4;
            // With pos 16 and end 40, room is 20: size 20 ends the bundle exactly, 24 is refused.
            // Refusing 0 also guarantees that d[content] below is inside the element.
            if (size == 0 || size % 4 != 0 || size > room)
                return fail("bundle element at byte ", pos, " has size ", size, " (", room,
                            " bytes remain; a size is a multiple of 4 above 0)");
            const std::size_t content = pos + 4;
            // The element's own end becomes the limit, so its strings and arguments cannot run
            // into the next element.
            const bool ok = d[content] == '#' ? bundle(content, content + size, depth + 1)
                                              : message(content, content + size);
            if (!ok) return false;
            pos = content + size;
        }
        return true;
    }

    // The end of the string at pos, past its padding; 0 with why in what when it has no NUL
    // before end, or padding that is not NUL.
    std::size_t stringEnd(std::size_t pos, std::size_t end, const char*& what) const {
        const void* nul = std::memchr(d + pos, 0, end - pos);
        if (!nul) {
            what = "no NUL before the end of the message";
            return 0;
        }
        const std::size_t at = std::size_t(static_cast<const unsigned char*>(nul) - d);
        // The NUL counts as part of the string: at 5 or 7 gives 8, at 8 gives 12. The result is at
        // least 4, which leaves 0 free to mean failure, and cannot pass end, itself a multiple of
        // 4.
        const std::size_t next = (at & ~std::size_t(3)) + 4;
        for (std::size_t i = at + 1; i < next; ++i)
            if (d[i] != 0) {
                what = "padding that is not NUL";
                return 0;
            }
        return next;
    }

    // Big-endian: 00 00 01 04 gives 260. The caller has made sure that four bytes remain. Each
    // byte is widened before shifting, since a high byte shifted as int could reach the sign bit.
    std::uint32_t word(std::size_t pos) const {
        return std::uint32_t(d[pos]) << 24 | std::uint32_t(d[pos + 1]) << 16 |
               std::uint32_t(d[pos + 2]) << 8 | std::uint32_t(d[pos + 3]);
    }

    // Writes the parts into *reason; the text is only made for a datagram that fails.
    template <typename... Parts> bool fail(const Parts&... parts) {
        if (reason) {
            std::ostringstream out;
            (out << ... << parts);
            *reason = out.str();
        }
        // Constant, so a check can record its reason and leave in one return statement.
        return false;
    }

    // Unsigned, so bytes from 0x80 up are not sign-extended in word() or in the printed tag value.
    const unsigned char* d;
    std::string* reason;
};

} // namespace

// Each call builds its own checker, so concurrent calls share no state here. A datagram that
// passes leaves *reason untouched.
bool ofxOscValidatePacket(const char* data, std::size_t size, std::string* reason) {
    return packetChecker(data, reason).packet(size);
}
