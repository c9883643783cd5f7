/*
 * Turns a ProgressData into one fixed sequence of binary records and back. Encode pushes the
 * fields through a Writer, which appends to a string; Decode walks the same sequence with a
 * Reader, comparing each fixed byte, number and name with the shared constants. The two bodies
 * mirror each other step by step, so a change of order on one side has to be made on the other.
 * Reader keeps its first error and refuses further reads, and Decode judges the loaded values only
 * after the whole sequence has been read.
 */
#include "shell/ProgressFile.h"

#include <fmt/format.h>

#include <cstdint>

namespace Korvu::Player {
namespace {

// Record types, binary types and primitive types of the format.
constexpr uint8_t kSerializedStreamHeader = 0x00;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kBinaryArray = 0x07;
constexpr uint8_t kMemberReference = 0x09;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kBinaryLibrary = 0x0C;
constexpr uint8_t kArraySinglePrimitive = 0x0F;

constexpr uint8_t kBinaryTypePrimitive = 0x00;
constexpr uint8_t kBinaryTypeSystemClass = 0x03;
constexpr uint8_t kBinaryTypePrimitiveArray = 0x07;
constexpr uint8_t kPrimitiveInt32 = 0x08;
constexpr uint8_t kArrayKindRectangular = 0x02;

constexpr std::string_view kMemberCurrentLevel = "currentLevel";
constexpr std::string_view kMemberData = "data";
constexpr std::string_view kDataTypeName = "System.Int32[,,]";

// Ids tie the records together: the class record refers to the arrays by 3 and 4, and the array
// records that follow carry those same numbers. The library has id 2, which the class record
// repeats after its member types.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kCurrentLevelId = 3;
constexpr int32_t kDataId = 4;

class Writer {
public:
    void Byte(uint8_t b) { _out.push_back(static_cast<char>(b)); }
    // Goes through unsigned so that the shifts are well defined for negative numbers, and writes
    // the low byte first: 300 becomes 2C 01 00 00 and -1 becomes FF FF FF FF.
    void Int32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Prefixes the text with its byte length in groups of 7 bits, lowest first, where a set high
    // bit means another group follows. A length of 200 gives C8 01: the low group is 0x48, the 1
    // left over sets its high bit, and 1 is the last group. The loop tests after writing, so an
    // empty string still gets its single 0 byte.
    void String(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t group = n & 0x7F;
            n >>= 7;
            Byte(n ? static_cast<uint8_t>(group | 0x80) : group);
        } while (n);
        _out.append(s);
    }
    // Hands over the buffer by moving it out, so this has to be the last call on a Writer.
    std::string Take() { return std::move(_out); }

private:
    std::string _out;
};

// Cursor over bytes it does not own. Each read returns false on failure, and once an error is set
// all later reads fail without moving, so the first message is the one reported.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    const std::string& error() const { return _error; }
    bool failed() const { return !_error.empty(); }
    size_t remaining() const { return _bytes.size() - _pos; }

    bool Byte(uint8_t& b) {
        if (failed()) return false;
        if (remaining() < 1) return EndOfFile();
        b = static_cast<uint8_t>(_bytes[_pos++]);
        return true;
    }
    bool Int32(int32_t& v) {
        if (failed()) return false;
        if (remaining() < 4) return EndOfFile();
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(_bytes[_pos + i])) << (8 * i);
        _pos += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    // The result is a view into the input, valid only while the caller's buffer lives.
    bool String(std::string_view& s) {
        if (failed()) return false;
        const size_t start = _pos;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            // The fifth byte supplies bits 28 and up, and just three of them fit a non-negative
            // 32-bit length. The mask also covers the continuation bit, so a sixth byte is never
            // read.
            if (shift == 28 && (b & 0xF8) != 0) return Fail(start, "string length out of range");
            // A last group of zero adds nothing: 05 could also be spelled 85 00. Refusing that
            // leaves one encoding per length, the one Writer produces.
            if (shift > 0 && b == 0) return Fail(start, "string length is not in its shortest form");
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > remaining()) return EndOfFile();
        s = _bytes.substr(_pos, length);
        _pos += length;
        return true;
    }

    // Reads a byte that must equal `expected`.
    bool ExpectByte(uint8_t expected, std::string_view what) {
        // Remembered before the read, so the message points at the start of the item and not at
        // the byte after it.
        const size_t at = _pos;
        uint8_t b = 0;
        if (!Byte(b)) return false;
        if (b != expected) return Fail(at, fmt::format("expected {} 0x{:02X}, found 0x{:02X}", what, expected, b));
        return true;
    }
    bool ExpectInt32(int32_t expected, std::string_view what) {
        const size_t at = _pos;
        int32_t v = 0;
        if (!Int32(v)) return false;
        if (v != expected) return Fail(at, fmt::format("expected {} {}, found {}", what, expected, v));
        return true;
    }
    bool ExpectString(std::string_view expected, std::string_view what) {
        const size_t at = _pos;
        std::string_view s;
        if (!String(s)) return false;
        if (s != expected) return Fail(at, fmt::format("{} is not \"{}\"", what, expected));
        return true;
    }

    bool Fail(size_t at, std::string_view message) {
        if (!failed()) _error = fmt::format("Progress file is damaged at byte {}: {}", at, message);
        return false;
    }

private:
    bool EndOfFile() {
        if (!failed()) _error = fmt::format("Progress file ends unexpectedly at byte {}", _bytes.size());
        return false;
    }

    std::string_view _bytes;
    size_t _pos = 0;
    std::string _error;
};

}  // namespace

// Does no range checks of its own: data.values must hold as many numbers as the three lengths
// multiply to, and the values must pass the checks at the end of Decode for the file to be
// readable again.
std::string ProgressFile::Encode(const ProgressData& progress) {
    Writer w;
    w.Byte(kSerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(-1);  // header id
    w.Int32(1);   // major version
    w.Int32(0);   // minor version

    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(LIBRARY_NAME);

    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String(CLASS_NAME);
    w.Int32(2);
    // The class record lists both names, then both binary types, then the extra detail each type
    // needs: the element type for the primitive array and the type name for the system class.
    w.String(kMemberCurrentLevel);
    w.String(kMemberData);
    w.Byte(kBinaryTypePrimitiveArray);
    w.Byte(kBinaryTypeSystemClass);
    w.Byte(kPrimitiveInt32);
    w.String(kDataTypeName);
    w.Int32(kLibraryId);
    w.Byte(kMemberReference);
    w.Int32(kCurrentLevelId);
    w.Byte(kMemberReference);
    w.Int32(kDataId);

    w.Byte(kArraySinglePrimitive);
    w.Int32(kCurrentLevelId);
    w.Int32(static_cast<int32_t>(progress.currentLevel.size()));
    w.Byte(kPrimitiveInt32);
    for (int32_t v : progress.currentLevel) w.Int32(v);

    // The lengths tell how to cut the flat list of values: 4 difficulties by 10 levels by 2 gives
    // 80 numbers, or 320 bytes.
    w.Byte(kBinaryArray);
    w.Int32(kDataId);
    w.Byte(kArrayKindRectangular);
    w.Int32(3);
    for (int32_t len : progress.data.lengths) w.Int32(len);
    w.Byte(kBinaryTypePrimitive);
    w.Byte(kPrimitiveInt32);
    for (int32_t v : progress.data.values) w.Int32(v);

    w.Byte(kMessageEnd);
    return w.Take();
}

// Leaves `error` untouched on success, so the returned optional is what tells the two outcomes
// apart.
std::optional<ProgressData> ProgressFile::Decode(std::string_view bytes, std::string& error) {
    Reader r(bytes);
    ProgressData out;

    auto fail = [&]() -> std::optional<ProgressData> {
        error = r.error();
        return std::nullopt;
    };

    // Stream header.
    if (!r.ExpectByte(kSerializedStreamHeader, "stream header")) return fail();
    if (!r.ExpectInt32(kRootId, "root object id")) return fail();
    if (!r.ExpectInt32(-1, "header id")) return fail();
    if (!r.ExpectInt32(1, "major version")) return fail();
    if (!r.ExpectInt32(0, "minor version")) return fail();

    // Library of the class.
    if (!r.ExpectByte(kBinaryLibrary, "library record")) return fail();
    if (!r.ExpectInt32(kLibraryId, "library id")) return fail();
    if (!r.ExpectString(LIBRARY_NAME, "library name")) return fail();

    // The root object's class and members.
    if (!r.ExpectByte(kClassWithMembersAndTypes, "class record")) return fail();
    if (!r.ExpectInt32(kRootId, "object id")) return fail();
    if (!r.ExpectString(CLASS_NAME, "class name")) return fail();
    if (!r.ExpectInt32(2, "member count")) return fail();
    if (!r.ExpectString(kMemberCurrentLevel, "member name 1")) return fail();
    if (!r.ExpectString(kMemberData, "member name 2")) return fail();
    if (!r.ExpectByte(kBinaryTypePrimitiveArray, "binary type of currentLevel")) return fail();
    if (!r.ExpectByte(kBinaryTypeSystemClass, "binary type of data")) return fail();
    if (!r.ExpectByte(kPrimitiveInt32, "element type of currentLevel")) return fail();
    if (!r.ExpectString(kDataTypeName, "type of data")) return fail();
    if (!r.ExpectInt32(kLibraryId, "library id of the class")) return fail();
    if (!r.ExpectByte(kMemberReference, "member reference")) return fail();
    if (!r.ExpectInt32(kCurrentLevelId, "reference to currentLevel")) return fail();
    if (!r.ExpectByte(kMemberReference, "member reference")) return fail();
    if (!r.ExpectInt32(kDataId, "reference to data")) return fail();

    // currentLevel.
    if (!r.ExpectByte(kArraySinglePrimitive, "primitive array record")) return fail();
    if (!r.ExpectInt32(kCurrentLevelId, "currentLevel object id")) return fail();
    if (!r.ExpectInt32(ProgressData::DIFFICULTY_COUNT, "currentLevel length")) return fail();
    if (!r.ExpectByte(kPrimitiveInt32, "element type")) return fail();
    for (int32_t& v : out.currentLevel)
        if (!r.Int32(v)) return fail();

    // data.
    if (!r.ExpectByte(kBinaryArray, "array record")) return fail();
    if (!r.ExpectInt32(kDataId, "data object id")) return fail();
    if (!r.ExpectByte(kArrayKindRectangular, "array kind")) return fail();
    if (!r.ExpectInt32(3, "rank")) return fail();
    std::array<int32_t, 3> lengths{};
    for (int32_t& len : lengths) {
        // Reader does not expose its position, so it is worked out from what remains: 300 bytes
        // with 20 left means offset 280.
        const size_t at = bytes.size() - r.remaining();
        if (!r.Int32(len)) return fail();
        if (len < 0) {
            r.Fail(at, fmt::format("negative array length {}", len));
            return fail();
        }
    }
    if (!r.ExpectByte(kBinaryTypePrimitive, "element binary type")) return fail();
    if (!r.ExpectByte(kPrimitiveInt32, "element type")) return fail();
    // Size the array only once the file is known to hold all its values.
    const uint64_t count = static_cast<uint64_t>(lengths[0]) * static_cast<uint64_t>(lengths[1]) *
                           static_cast<uint64_t>(lengths[2]);
    if (count > r.remaining() / 4) {
        error = fmt::format("Progress file ends unexpectedly at byte {}", bytes.size());
        return std::nullopt;
    }
    out.data = Int32Array3(lengths[0], lengths[1], lengths[2]);
    for (int32_t& v : out.data.values)
        if (!r.Int32(v)) return fail();

    // Tested before the loaded values are judged, so a file that is cut off or out of step is
    // reported as such and not as a bad value.
    if (!r.ExpectByte(kMessageEnd, "message end")) return fail();

    // Values no writer produces: the record is damaged, not to be trusted in part.
    auto damaged = [&](const std::string& what) -> std::optional<ProgressData> {
        error = "Progress file is damaged: " + what;
        return std::nullopt;
    };
    // The loops below index by these lengths, so the shape has to be settled first. The middle
    // length is free, and 0 levels pass.
    if (lengths[0] != ProgressData::DIFFICULTY_COUNT || lengths[2] != 2)
        return damaged(fmt::format("data lengths {}, {}, {} are not {}, levels, 2", lengths[0], lengths[1], lengths[2],
                                   ProgressData::DIFFICULTY_COUNT));
    for (int d = 0; d < ProgressData::DIFFICULTY_COUNT; ++d)
        if (out.currentLevel[d] < 0) return damaged(fmt::format("current level {} of difficulty {}", out.currentLevel[d], d));
    for (int d = 0; d < lengths[0]; ++d)
        for (int l = 0; l < lengths[1]; ++l) {
            const int32_t state = out.data.at(d, l, ProgressData::STATE), stars = out.data.at(d, l, ProgressData::STARS);
            if (state != ProgressData::STATE_LOCKED && state != ProgressData::STATE_OPEN)
                return damaged(fmt::format("state {} of level {} in difficulty {}", state, l, d));
            if (stars < 0 || stars > ProgressData::MAX_STARS)
                return damaged(fmt::format("{} stars for level {} in difficulty {}", stars, l, d));
        }
    return out;
}

}  // namespace Korvu::Player
