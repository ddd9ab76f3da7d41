#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVRow.h"

namespace gemfall {

// Reads the contract columns of one table's rows into record fields and says
// where a cell is missing or does not parse: file, line and column. A row with
// such a cell is not filed; the rest of the table still is.
class TableRowReader {
public:
    // Receives one line of text per problem.
    using Sink = std::function<void(const std::string& problem)>;

    TableRowReader(std::string_view file, const Sink& sink) : file_(file), sink_(&sink) {}

    // Starts row `index` (0 for the first line after the headers).
    void BeginRow(const CSVRow& row, int index);
    // False once a cell of the current row was missing or malformed.
    bool ok() const { return ok_; }

    // Strict 32-bit integer through the cell's text form.
    int Int(std::string_view column);
    // The same, which must lie from `least` to `most`: a count that sizes
    // what the game makes of it.
    int Int(std::string_view column, int least, int most);
    float Float(std::string_view column);
    // The text form, unchanged.
    std::string Text(std::string_view column);
    // The cell as an integer when it parses, else `fallback`; never a problem.
    int IntOr(std::string_view column, int fallback) const;
    // The text form, or empty without the cell; never a problem.
    std::string TextOr(std::string_view column) const;

    // A problem of the current row that the caller found (a bad value, a
    // repeat), with its place.
    void Report(std::string_view column, std::string_view what);
    // The file line of the current row (the headers are line 1).
    int line() const { return index_ + 2; }

private:
    const CSVValue* Cell(std::string_view column);
    // The integer, or none when the cell is missing or is none (told).
    std::optional<int> ReadInt(std::string_view column);

    std::string file_;
    const Sink* sink_;
    const CSVRow* row_ = nullptr;
    int index_ = 0;
    bool ok_ = true;
    // Columns already reported missing: a missing column is told once.
    std::vector<std::string> missing_;
};

}  // namespace gemfall
