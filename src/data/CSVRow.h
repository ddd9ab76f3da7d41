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
    struct Cell {
        std::string header;
        CSVValue value;
        // A float's own text as the file wrote it ("100000.0"), so that a
        // whole number in an integer column reads exactly and messages quote
        // what is in the file; empty for the other kinds, whose text form is
        // their own.
        std::string written;
    };

    // Null when the row has no cell under `header`.
    const CSVValue* Find(std::string_view header) const {
        const Cell* cell = FindCell(header);
        return cell != nullptr ? &cell->value : nullptr;
    }
    // The cell's text as the file wrote it, after cleaning; empty without the
    // cell.
    std::string Written(std::string_view header) const {
        const Cell* cell = FindCell(header);
        if (cell == nullptr) {
            return {};
        }
        return cell->written.empty() ? CSVText(cell->value) : cell->written;
    }

    // A later cell under an equal header replaces the earlier one.
    void Set(std::string_view header, CSVValue value, std::string written = {}) {
        for (Cell& cell : cells_) {
            if (cell.header == header) {
                cell.value = std::move(value);
                cell.written = std::move(written);
                return;
            }
        }
        Append(header, std::move(value), std::move(written));
    }

    // For the reader, which knows its headers: room for `count` cells, a cell
    // under a header not yet in the row, and a new value for cell `slot`.
    void Reserve(std::size_t count) { cells_.reserve(count); }
    void Append(std::string_view header, CSVValue value, std::string written = {}) {
        cells_.push_back({std::string(header), std::move(value), std::move(written)});
    }
    void Replace(std::size_t slot, CSVValue value, std::string written = {}) {
        cells_[slot].value = std::move(value);
        cells_[slot].written = std::move(written);
    }

    std::size_t size() const { return cells_.size(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

private:
    const Cell* FindCell(std::string_view header) const {
        for (const Cell& cell : cells_) {
            if (cell.header == header) {
                return &cell;
            }
        }
        return nullptr;
    }

    std::vector<Cell> cells_;
};

using CSVRows = std::vector<CSVRow>;

}  // namespace gemfall
