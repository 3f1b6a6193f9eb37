// The rows of a dataset's snapshot held compactly: each row's values packed one after
// another into a single block, integers in as few bytes as they need, texts inline, a
// model's bytes kept apart (and never copied on the way in). A catalogue of a million
// shafts takes a quarter of the memory it would as rows of values, and far fewer fresh
// pages to open. A value is read back exactly as it was put in.
#pragma once

#include "catalogue/value.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace cardan::catalogue {

class RowStore {
  public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear();
    void reserve(std::size_t rows) { rows_.reserve(rows); }

    // The same operations as a vector of rows, on whole rows.
    void push_back(Row&& row) { rows_.push_back(Packed(std::move(row))); }
    void insert(std::size_t at, Row&& row);
    void erase(std::size_t at);
    void set(std::size_t at, Row&& row);

    Row row(std::size_t at) const;
    Value value(std::size_t at, std::size_t column) const;
    // The model kept in a field, as it lies: nullptr when the field holds no model bytes.
    const Bytes* bytes(std::size_t at, std::size_t column) const;

  private:
    // One row's block: its values, each a kind byte and what that kind needs.
    class Packed {
      public:
        explicit Packed(Row&& row);
        Packed(Packed&&) noexcept = default;
        Packed& operator=(Packed&&) noexcept = default;
        ~Packed();

        Row unpack() const;
        // The position of a field's kind byte, or nullptr past the row's end.
        const unsigned char* field(std::size_t column) const;

      private:
        struct Free {
            void operator()(unsigned char* block) const;
        };
        std::unique_ptr<unsigned char[], Free> block_;
    };

    std::vector<Packed> rows_;
};

} // namespace cardan::catalogue
