#include "data/TableRowReader.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace gemfall {

namespace {

std::optional<int> StrictInt(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> StrictFloat(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void TableRowReader::BeginRow(const CSVRow& row, int index) {
    row_ = &row;
    index_ = index;
    ok_ = true;
}

void TableRowReader::Report(std::string_view column, std::string_view what) {
    ok_ = false;
    std::string problem = file_ + ".csv line " + std::to_string(line()) + " column \"";
    problem.append(column).append("\": ").append(what);
    (*sink_)(problem);
}

const CSVValue* TableRowReader::Cell(std::string_view column) {
    const CSVValue* cell = row_->Find(column);
    if (cell != nullptr) {
        return cell;
    }
    ok_ = false;
    if (std::find(missing_.begin(), missing_.end(), column) == missing_.end()) {
        missing_.emplace_back(column);
        std::string problem = file_ + ".csv line " + std::to_string(line()) + ": no column \"";
        problem.append(column).append("\" (rows without it are skipped)");
        (*sink_)(problem);
    }
    return nullptr;
}

int TableRowReader::Int(std::string_view column) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return 0;
    }
    if (const int* integer = std::get_if<int>(cell)) {
        return *integer;
    }
    const std::string text = CSVText(*cell);
    if (const auto value = StrictInt(text)) {
        return *value;
    }
    Report(column, "\"" + text + "\" is not an integer");
    return 0;
}

float TableRowReader::Float(std::string_view column) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return 0.0f;
    }
    if (const float* number = std::get_if<float>(cell)) {
        return *number;
    }
    const std::string text = CSVText(*cell);
    if (const auto value = StrictFloat(text)) {
        return *value;
    }
    Report(column, "\"" + text + "\" is not a number");
    return 0.0f;
}

std::string TableRowReader::Text(std::string_view column) {
    const CSVValue* cell = Cell(column);
    return cell == nullptr ? std::string() : CSVText(*cell);
}

int TableRowReader::IntOr(std::string_view column, int fallback) const {
    const CSVValue* cell = row_->Find(column);
    if (cell == nullptr) {
        return fallback;
    }
    if (const int* integer = std::get_if<int>(cell)) {
        return *integer;
    }
    return StrictInt(CSVText(*cell)).value_or(fallback);
}

std::string TableRowReader::TextOr(std::string_view column) const {
    const CSVValue* cell = row_->Find(column);
    return cell == nullptr ? std::string() : CSVText(*cell);
}

}  // namespace gemfall
