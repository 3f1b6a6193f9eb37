// The packed rows of a dataset's snapshot: every kind of value reads back exactly as it went
// in, by row, by field and as a model's bytes, through the edits a dataset makes.
#include "catalogue/row_store.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>

using namespace cardan::catalogue;

namespace {

// The values whose packing has edges: the integers around the variable length's steps and
// the extremes, doubles by their bits (minus zero, NaN), texts around a length byte's
// limit, models empty and large.
Row everyKind() {
    Bytes model(300000);
    for (std::size_t i = 0; i < model.size(); ++i)
        model[i] = static_cast<std::uint8_t>(i * 7);
    return {Value{},
            std::int64_t{0},
            std::int64_t{-1},
            std::int64_t{63},
            std::int64_t{64},
            std::int64_t{-65},
            std::numeric_limits<std::int64_t>::max(),
            std::numeric_limits<std::int64_t>::min(),
            0.1 + 0.2,
            -0.0,
            std::numeric_limits<double>::quiet_NaN(),
            std::string(),
            std::string("Вал-000123"),
            std::string(127, 'x'),
            std::string(128, 'y') + "ё",
            Bytes(),
            model};
}

// Equal, with doubles compared by their bits so that NaN and minus zero count.
void expectSame(const Value& a, const Value& b) {
    ASSERT_EQ(a.index(), b.index());
    if (const auto* d = std::get_if<double>(&a)) {
        const double e = std::get<double>(b);
        EXPECT_EQ(std::memcmp(d, &e, sizeof e), 0) << *d << " / " << e;
    } else {
        EXPECT_TRUE(a == b);
    }
}

void expectSameRow(const Row& a, const Row& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) {
        SCOPED_TRACE(f);
        expectSame(a[f], b[f]);
    }
}

TEST(RowStore, ReadsEveryKindBackExactlyByRowFieldAndModel) {
    const Row row = everyKind();
    RowStore store;
    store.push_back(Row(row));
    ASSERT_EQ(store.size(), 1u);
    expectSameRow(store.row(0), row);
    for (std::size_t f = 0; f < row.size(); ++f) {
        SCOPED_TRACE(f);
        expectSame(store.value(0, f), row[f]);
        const Bytes* bytes = store.bytes(0, f);
        if (const auto* model = std::get_if<Bytes>(&row[f])) {
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(*bytes, *model);
        } else {
            EXPECT_EQ(bytes, nullptr); // a text is no model
        }
    }
    expectSame(store.value(0, row.size()), Value{}); // past the row's fields: missing
}

TEST(RowStore, KeepsItsRowsInOrderThroughInsertSetAndErase) {
    auto numbered = [](std::int64_t n) {
        return Row{n, std::string("ряд ") + std::to_string(n), Bytes(std::size_t(n), 1)};
    };
    RowStore store;
    for (std::int64_t n : {1, 3})
        store.push_back(numbered(n));
    store.insert(1, numbered(2));
    store.insert(3, numbered(4));
    store.set(0, numbered(10));
    store.erase(2);
    const std::int64_t expected[] = {10, 2, 4}; // 1 replaced, 3 erased
    ASSERT_EQ(store.size(), std::size(expected));
    for (std::size_t i = 0; i < store.size(); ++i) {
        const std::int64_t n = expected[i];
        expectSameRow(store.row(i), numbered(n));
        EXPECT_EQ(store.bytes(i, 2)->size(), std::size_t(n));
    }
    store.clear();
    EXPECT_TRUE(store.empty());
}

} // namespace
