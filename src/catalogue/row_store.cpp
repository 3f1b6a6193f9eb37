// The packed row: a header byte (the number of fields, a model among them or not), then
// per field a kind byte: nothing more for a missing value, an integer as a zigzag
// variable-length number, a double as its eight bytes, a text as its length and bytes, a
// model as the address of its bytes kept on their own.
#include "catalogue/row_store.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace cardan::catalogue {

namespace {

// The kind byte that opens every field; a missing value is this byte alone, so it costs one byte
// in the block.
enum Kind : unsigned char { kMissing, kInteger, kDouble, kText, kModel };

// Field counts stay below this bit, so masking the header with 0x7F gives the count, and the bit
// tells Free whether any field has to be walked to delete kept model bytes.
constexpr unsigned char kHasModel = 0x80; // in the header, beside the number of fields

// Counts the bytes putVarint will write for v, seven bits per byte: 127 takes 1, 128 takes 2, 300
// takes 2. It must agree with putVarint, or the size pass in Packed differs from the write pass.
std::size_t varintSize(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Writes v low seven bits first and sets the high bit on every byte but the last, so 300 becomes
// 0xAC then 0x02. Returns the position just past the last byte written.
unsigned char* putVarint(unsigned char* at, std::uint64_t v) {
    while (v >= 0x80) {
        *at++ = static_cast<unsigned char>(v | 0x80);
        v >>= 7;
    }
    *at++ = static_cast<unsigned char>(v);
    return at;
}

// Reads back what putVarint wrote and stops at the first byte below 0x80. It takes no end
// position, because every varint it reads was written by putVarint into a block of this store.
const unsigned char* getVarint(const unsigned char* at, std::uint64_t& v) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        v |= std::uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80)
            return at;
    }
}

// Maps small magnitudes of either sign to small unsigned numbers so the varint stays short: 0→0,
// -1→1, 1→2, -2→3.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// Undoes zigzag: 3 gives 1 XOR all ones, which is -2, and 2 gives 1 XOR 0, which is 1.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// The field at `at` and where the next one starts.
const unsigned char* skipField(const unsigned char* at) {
    std::uint64_t v = 0;
    // Steps past the kind byte first and then past that kind's payload, so a missing or unknown
    // kind returns the position right after its single kind byte.
    switch (*at++) {
    case kInteger:
        return getVarint(at, v);
    case kDouble:
        return at + sizeof(double);
    case kText:
        at = getVarint(at, v);
        return at + v;
    case kModel:
        return at + sizeof(Bytes*);
    default:
        return at;
    }
}

// Decodes the field whose kind byte is at `at`. A model comes back as a copy of the kept bytes,
// while RowStore::bytes hands out the kept object itself.
Value readField(const unsigned char* at) {
    std::uint64_t v = 0;
    switch (*at++) {
    case kInteger:
        getVarint(at, v);
        return unzigzag(v);
    case kDouble: {
        double d;
        std::memcpy(&d, at, sizeof d);
        return d;
    }
    case kText:
        at = getVarint(at, v);
        return std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(v));
    case kModel: {
        const Bytes* bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return *bytes;
    }
    default:
        return {};
    }
}

} // namespace

// Walks the fields only when the header flag says a model was kept, deleting each kept Bytes, and
// then releases the malloc'd block. The header counts only fully written fields, so a block whose
// construction threw is walked exactly as far as it was written.
void RowStore::Packed::Free::operator()(unsigned char* block) const {
    if (block != nullptr && (block[0] & kHasModel) != 0) {
        const unsigned char* at = block + 1;
        for (unsigned fields = block[0] & 0x7Fu; fields > 0; --fields) {
            if (*at == kModel) {
                Bytes* bytes;
                std::memcpy(&bytes, at + 1, sizeof bytes);
                delete bytes;
            }
            at = skipField(at);
        }
    }
    std::free(block);
}

RowStore::Packed::Packed(Row&& row) {
    // Sizing pass: one header byte, then for each value one kind byte plus what the write pass
    // below puts. Both passes must sort values into kinds the same way, or the writes run past the
    // allocation.
    std::size_t size = 1;
    for (const Value& value : row) {
        size += 1;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            size += varintSize(zigzag(*i));
        else if (std::holds_alternative<double>(value))
            size += sizeof(double);
        else if (const auto* s = std::get_if<std::string>(&value))
            size += varintSize(s->size()) + s->size();
        else if (std::holds_alternative<Bytes>(value))
            size += sizeof(Bytes*);
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (block == nullptr)
        throw std::bad_alloc();
    // The block is owned from here on, so an exception thrown by a later new Bytes frees it
    // through Free.
    block_.reset(block);
    // The header counts the fields written so far, so that a failure halfway frees what
    // was kept; the tables have fewer than 128 fields.
    block[0] = 0;
    unsigned char* at = block + 1;
    for (Value& value : row) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            *at++ = kInteger;
            at = putVarint(at, zigzag(*i));
        } else if (const auto* d = std::get_if<double>(&value)) {
            *at++ = kDouble;
            std::memcpy(at, d, sizeof *d);
            at += sizeof *d;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            *at++ = kText;
            at = putVarint(at, s->size());
            std::memcpy(at, s->data(), s->size());
            at += s->size();
        } else if (auto* b = std::get_if<Bytes>(&value)) {
            *at++ = kModel;
            // Moves the model out of the caller's row into its own heap object, so the model's
            // bytes are not copied; the block keeps only the pointer.
            const Bytes* kept = new Bytes(std::move(*b));
            std::memcpy(at, &kept, sizeof kept);
            at += sizeof kept;
            block[0] |= kHasModel; // from here on the block owns the bytes
        } else {
            *at++ = kMissing;
        }
        ++block[0];
    }
}

RowStore::Packed::~Packed() = default;

// Reaches a column by skipping every field before it, so reading column n costs n skips from the
// row's start.
const unsigned char* RowStore::Packed::field(std::size_t column) const {
    if (column >= (block_[0] & 0x7Fu))
        return nullptr;
    const unsigned char* at = block_.get() + 1;
    for (std::size_t c = 0; c < column; ++c)
        at = skipField(at);
    return at;
}

Row RowStore::Packed::unpack() const {
    Row row(block_[0] & 0x7Fu);
    const unsigned char* at = block_.get() + 1;
    for (Value& value : row) {
        value = readField(at);
        at = skipField(at);
    }
    return row;
}

// shrink_to_fit also gives back the vector's capacity; each row's block and its kept models go
// through Free as its Packed is destroyed.
void RowStore::clear() {
    rows_.clear();
    rows_.shrink_to_fit();
}

// at may range from 0 to size() inclusive and is not checked; rows after it shift up by one.
void RowStore::insert(std::size_t at, Row&& row) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), Packed(std::move(row)));
}

void RowStore::erase(std::size_t at) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
}

// The move assignment frees the old block together with any models it kept.
void RowStore::set(std::size_t at, Row&& row) {
    rows_[at] = Packed(std::move(row));
}

Row RowStore::row(std::size_t at) const {
    return rows_[at].unpack();
}

Value RowStore::value(std::size_t at, std::size_t column) const {
    const unsigned char* field = rows_[at].field(column);
    // A column past the row's end reads as a missing value, the same as a stored kMissing.
    return field != nullptr ? readField(field) : Value{};
}

// The pointer stays valid while this row stays in the store: moving rows inside the vector moves
// only the block's owner, but erase, set and clear delete the kept bytes.
const Bytes* RowStore::bytes(std::size_t at, std::size_t column) const {
    const unsigned char* field = rows_[at].field(column);
    if (field == nullptr || *field != kModel)
        return nullptr;
    const Bytes* bytes;
    std::memcpy(&bytes, field + 1, sizeof bytes);
    return bytes;
}

} // namespace cardan::catalogue
