/*
 * Turns the cells of one table row into ints, floats and strings for the code that fills the
 * records. BeginRow selects the row and must come before a read, since the readers go through the
 * row pointer it stores. Int, Float and Text send a problem to the sink and clear ok_ when they
 * cannot deliver, yet still return a value, so the caller has to look at ok() before it uses the
 * record. IntOr and TextOr touch neither the sink nor ok_.
 */
#include "data/TableRowReader.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "data/NumberText.h"

namespace gemfall {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The whole number a float cell's own text writes: "100000.0", "1e5" and
// "1.5e3" are whole, "2.5" is not. Worked out on the digits, not through a
// float, so that it is exact at every size; `why` tells a number that is
// whole but beyond an int.
enum class Whole { no, outOfRange };
// Collects the digits without the point and keeps the point's place as a power of ten: "1.5e3"
// becomes the digits 15 with exponent -1 + 3 = 2, and two appended zeros make 1500. Text that is
// no number at all leaves `why` at no, like a fraction.
std::optional<int> WholeNumber(std::string_view text, Whole& why) {
    why = Whole::no;
    text = NumberText::TrimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    std::size_t at = 0;
    while (at < text.size() && IsDigit(text[at])) {
        digits += text[at++];
    }
    long long exponent = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            digits += text[at++];
            --exponent;
        }
    }
    // A lone sign, point or exponent stops here, while ".5" and "5." have a digit and go on.
    if (digits.empty()) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool down = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            down = text[at] == '-';
            ++at;
        }
        if (at == text.size()) {
            return std::nullopt;
        }
        long long written = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            // Far past any int either way; more digits change nothing.
            written = std::min(written * 10 + (text[at] - '0'), 100000LL);
        }
        exponent += down ? -written : written;
    }
    // Anything left over spoils the number, including an exponent without digits such as "1ex".
    if (at != text.size()) {
        return std::nullopt;
    }
    // Leading zeros would count in the length test below. For "0.00" the search finds nothing, min
    // turns npos into the full length, and the emptied digits mean 0.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Digits past the point must all be zero.
    while (exponent < 0 && !digits.empty()) {
        if (digits.back() != '0') {
            return std::nullopt;
        }
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) {
        return 0;
    }
    // An int has at most 10 digits. Testing the length first keeps "1e100000" from growing a huge
    // string and std::stoll from overflowing; 9999999999 passes here and fails the range test
    // below.
    if (static_cast<long long>(digits.size()) + exponent > 10) {
        why = Whole::outOfRange;
        return std::nullopt;
    }
    digits.append(static_cast<std::size_t>(exponent), '0');
    const long long magnitude = std::stoll(digits);
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) {
        why = Whole::outOfRange;
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

// Keeps only the row's address, so the row must outlive the reads. missing_ is not cleared, as it
// spans the rows of the table.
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
    // ok_ is cleared for each row without the column, but the message goes out only for the first.
    if (std::find(missing_.begin(), missing_.end(), column) == missing_.end()) {
        missing_.emplace_back(column);
        std::string problem = file_ + ".csv line " + std::to_string(line()) + ": no column \"";
        problem.append(column).append("\" (rows without it are skipped)");
        (*sink_)(problem);
    }
    return nullptr;
}

// A 0 may be the cell's value or a failure; ok() tells them apart.
int TableRowReader::Int(std::string_view column) {
    return ReadInt(column).value_or(0);
}

std::optional<int> TableRowReader::ReadInt(std::string_view column) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return std::nullopt;
    }
    if (const int* integer = std::get_if<int>(cell)) {
        return *integer;
    }
    // Told as the file has it, not as the float read from it.
    const std::string text = row_->Written(column);
    Whole why = Whole::no;
    // A float cell is judged by its written text because a float cannot hold every int: 16777217.0
    // would come back as 16777216.
    if (std::holds_alternative<float>(*cell)) {
        if (const auto value = WholeNumber(text, why)) {
            return *value;
        }
    } else if (const auto value = NumberText::Int(text)) {
        return *value;
    }
    Report(column, "\"" + text + "\" is not an integer" +
                       (why == Whole::outOfRange ? " from -2147483648 to 2147483647" : ""));
    return std::nullopt;
}

// A value outside the limits is reported but still returned, so only ok() rejects it. When ReadInt
// gives none it has already reported, and no second message follows.
int TableRowReader::Int(std::string_view column, int least, int most) {
    const std::optional<int> value = ReadInt(column);
    if (value && (*value < least || *value > most)) {
        Report(column, std::to_string(*value) + " is not from " + std::to_string(least) + " to " +
                           std::to_string(most));
    }
    return value.value_or(0);
}

float TableRowReader::Float(std::string_view column) {
    const CSVValue* cell = Cell(column);
    if (cell == nullptr) {
        return 0.0f;
    }
    if (const float* number = std::get_if<float>(cell)) {
        return *number;
    }
    // An int cell also gets here and is parsed from its text like a string cell.
    const std::string text = row_->Written(column);
    if (const auto value = NumberText::Float(text)) {
        return *value;
    }
    Report(column, "\"" + text + "\" is not a number");
    return 0.0f;
}

std::string TableRowReader::Text(std::string_view column) {
    const CSVValue* cell = Cell(column);
    return cell == nullptr ? std::string() : CSVText(*cell);
}

// Asks the row directly instead of through Cell, which would report a missing column. A fraction
// or a number beyond an int gives `fallback` too.
int TableRowReader::IntOr(std::string_view column, int fallback) const {
    const CSVValue* cell = row_->Find(column);
    if (cell == nullptr) {
        return fallback;
    }
    if (const int* integer = std::get_if<int>(cell)) {
        return *integer;
    }
    Whole why = Whole::no;
    if (std::holds_alternative<float>(*cell)) {
        return WholeNumber(row_->Written(column), why).value_or(fallback);
    }
    return NumberText::Int(CSVText(*cell)).value_or(fallback);
}

std::string TableRowReader::TextOr(std::string_view column) const {
    const CSVValue* cell = row_->Find(column);
    return cell == nullptr ? std::string() : CSVText(*cell);
}

}  // namespace gemfall
