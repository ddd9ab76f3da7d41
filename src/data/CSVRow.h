#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gemfall {

// One cell as the reader typed it: a 32-bit integer, a single-precision float
// or the cleaned text.
using CSVValue = std::variant<int, float, std::string>;

// The cell's text form, through which consumers read it back: decimal digits
// for an integer, the shortest decimal text for a float, the string itself.
std::string CSVText(const CSVValue& value);

// One data line of a table: its cells under their column headers. A column the
// line did not reach has no entry.
class CSVRow {
public:
    // Null when the row has no cell under `header`.
    const CSVValue* Find(std::string_view header) const {
        for (const auto& [name, value] : cells_) {
            if (name == header) {
                return &value;
            }
        }
        return nullptr;
    }

    // A later cell under an equal header replaces the earlier one.
    void Set(std::string_view header, CSVValue value) {
        for (auto& [name, existing] : cells_) {
            if (name == header) {
                existing = std::move(value);
                return;
            }
        }
        cells_.emplace_back(std::string(header), std::move(value));
    }

    // For the reader, which knows its headers: room for `count` cells, a cell
    // under a header not yet in the row, and a new value for cell `slot`.
    void Reserve(std::size_t count) { cells_.reserve(count); }
    void Append(std::string_view header, CSVValue value) {
        cells_.emplace_back(std::string(header), std::move(value));
    }
    void Replace(std::size_t slot, CSVValue value) { cells_[slot].second = std::move(value); }

    std::size_t size() const { return cells_.size(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

private:
    std::vector<std::pair<std::string, CSVValue>> cells_;
};

using CSVRows = std::vector<CSVRow>;

}  // namespace gemfall
