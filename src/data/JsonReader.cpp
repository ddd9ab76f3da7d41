/*
 * Parses a JSON file and hands out its values through nodes that check before they assign.
 * ReadFile loads the text and passes it to ReadText, which keeps the parsed tree and points the
 * root at it; Root() and the index operators then build nodes, each with a pointer into that tree
 * and its path. A failed check goes through the node's Report, which adds the path, to the
 * reader's Report, which adds the file, counts it and tells it. Nodes hold plain pointers, so the
 * reader and its tree must outlive them.
 */
#include "data/JsonReader.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "data/CSVReader.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace gemfall {

namespace {

// Values quoted in a problem are cut to this many bytes.
constexpr std::size_t kLongestQuote = 40;

// A bound as a person writes it: 200, -0.5, 1e+30.
std::string NumberText(double value) {
    char text[32];
    // Whole values below 1e15 print in full, so 200 gives "200"; 1e30 is whole but too large and
    // takes the short form, "1e+30".
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        std::snprintf(text, sizeof(text), "%.0f", value);
    } else {
        std::snprintf(text, sizeof(text), "%.6g", value);
    }
    return text;
}

// What a value is, for "is ... where ... belongs".
std::string Describe(const JsonReader::Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "a list";
    }
    std::string text = value.dump();
    if (text.size() > kLongestQuote) {
        text.resize(kLongestQuote);
        text += "...";
    }
    return text;
}

}  // namespace

JsonReader::JsonReader(std::string file, Sink sink)
    : file_(std::move(file)), sink_(std::move(sink)) {}

// Defined here because destroying the owned tree needs the complete JSON type, which the header
// only forward declares.
JsonReader::~JsonReader() = default;

bool JsonReader::ReadFile() {
    root_ = nullptr;
    const std::filesystem::path path = CSVReader::GetDataFolder() / file_;
    std::error_code error;
    // The error code keeps a failing lookup from throwing; it counts as no file, as does a folder
    // of that name.
    if (!std::filesystem::is_regular_file(path, error)) {
        Report("there is no such file in the data folder " + CSVReader::GetDataFolder().string());
        return false;
    }
    std::string why;
    const std::optional<std::string> text = TextFile::Read(path, &why);
    if (!text) {
        Report("the file cannot be read (" + why + ")");
        return false;
    }
    return ReadText(*text);
}

// The root is cleared first and set only after a successful parse, so a failure never leaves it on
// an earlier tree. A successful parse frees the tree owned before, and with it the values that
// older nodes point to.
bool JsonReader::ReadText(std::string_view text) {
    root_ = nullptr;
    try {
        own_ = std::make_unique<Json>(Json::parse(text));
    } catch (const Json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 3, ...": the
        // part after the bracket is what a person needs.
        std::string_view why = error.what();
        if (const auto close = why.find("] "); close != std::string_view::npos) {
            why.remove_prefix(close + 2);
        }
        Report("it is not valid JSON (" + std::string(why) + ")");
        return false;
    }
    root_ = own_.get();
    return true;
}

// The empty path marks the root: its problems are told as "the file", and its members' paths start
// without a dot.
JsonReader::Node JsonReader::Root() {
    return Node(*this, root_, std::string());
}

void JsonReader::Report(std::string_view what) {
    // Counted before the sink runs, so a sink that asks for problems() sees this one included.
    ++problems_;
    std::string problem = file_ + ": ";
    problem.append(what);
    if (sink_) {
        sink_(problem);
    } else {
        Log::Warning(problem);
    }
}

// The path grows even when the member is missing, so a chain such as root["a"]["b"] can be
// followed without checks and a required read still names "a.b". A member written as null does
// exist, and typed reads tell it as a wrong type.
JsonReader::Node JsonReader::Node::operator[](std::string_view key) const {
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    const Json* member = nullptr;
    if (json_ != nullptr && json_->is_object()) {
        const auto found = json_->find(key);
        if (found != json_->end()) {
            member = &*found;
        }
    }
    return Node(*reader_, member, std::move(path));
}

JsonReader::Node JsonReader::Node::operator[](std::size_t index) const {
    std::string path = path_ + "[" + std::to_string(index) + "]";
    const Json* element = nullptr;
    // The bound is checked before the element is taken, since indexing a constant JSON array past
    // its end is undefined.
    if (json_ != nullptr && json_->is_array() && index < json_->size()) {
        element = &(*json_)[index];
    }
    return Node(*reader_, element, std::move(path));
}

void JsonReader::Node::Report(std::string_view what) const {
    const std::string where = path_.empty() ? "the file" : "'" + path_ + "'";
    reader_->Report(where + " " + std::string(what));
}

bool JsonReader::Node::Missing(bool required) const {
    if (required) {
        Report("is missing");
    }
    return false;
}

// Needs an existing value, as it describes what is there; callers deal with a missing one first.
void JsonReader::Node::WrongType(std::string_view expected) const {
    Report("is " + Describe(*json_) + " where " + std::string(expected) + " belongs");
}

bool JsonReader::Node::IsObject(bool required) const {
    if (json_ == nullptr) {
        return Missing(required);
    }
    if (!json_->is_object()) {
        WrongType("an object");
        return false;
    }
    return true;
}

// An empty list gives 0, which differs from no result, so callers must test the optional and not
// the count. A list of exactly `most` entries passes.
std::optional<std::size_t> JsonReader::Node::List(std::size_t most, bool required) const {
    if (json_ == nullptr) {
        Missing(required);
        return std::nullopt;
    }
    if (!json_->is_array()) {
        WrongType("a list");
        return std::nullopt;
    }
    if (json_->size() > most) {
        Report("has " + std::to_string(json_->size()) + " entries, more than the " +
               std::to_string(most) + " it may have");
        return std::nullopt;
    }
    return json_->size();
}

bool JsonReader::Node::ReadInts(std::vector<int>& out, std::size_t most, Range range,
                                bool required) const {
    const std::optional<std::size_t> count = List(most, required);
    if (!count) {
        return false;
    }
    // Zeros go in first because a failed element read leaves its slot alone: with a range of 0 to
    // 10, [3, "x", 5] becomes 3, 0, 5 with one problem told, and the call still returns true.
    out.assign(*count, 0);
    for (std::size_t i = 0; i < *count; ++i) {
        (*this)[i].Read(out[i], range, true);
    }
    return true;
}

// Needs an existing value; the public reads return through Missing before calling this. A bound
// itself passes, as only values strictly outside are refused.
std::optional<double> JsonReader::Node::Number(Range range, bool whole) const {
    double value = 0.0;
    if (whole) {
        // This goes by how the number is written: 3 passes, but 3.0 is parsed as floating point
        // and refused.
        if (!json_->is_number_integer()) {
            WrongType("a whole number");
            return std::nullopt;
        }
        // Compared before any narrowing: a huge value must not wrap into the
        // bounds.
        value = json_->is_number_unsigned() ? static_cast<double>(json_->get<std::uint64_t>())
                                            : static_cast<double>(json_->get<std::int64_t>());
    } else {
        if (!json_->is_number()) {
            WrongType("a number");
            return std::nullopt;
        }
        value = json_->get<double>();
    }
    // NaN compares false with both bounds, so without this test it would pass as being within the
    // range.
    if (!std::isfinite(value)) {
        Report("is " + Describe(*json_) + ", not a usable number");
        return std::nullopt;
    }
    if (value < range.min) {
        Report("is " + Describe(*json_) + ", below the smallest, " + NumberText(range.min));
        return std::nullopt;
    }
    if (value > range.max) {
        Report("is " + Describe(*json_) + ", above the largest, " + NumberText(range.max));
        return std::nullopt;
    }
    return value;
}

bool JsonReader::Node::Read(int& out, Range range, bool required) const {
    if (json_ == nullptr) {
        return Missing(required);
    }
    const std::optional<double> value = Number(range, true);
    if (!value) {
        return false;
    }
    // The cast relies on the range lying within what an int can hold.
    out = static_cast<int>(*value);
    return true;
}

bool JsonReader::Node::Read(float& out, Range range, bool required) const {
    if (json_ == nullptr) {
        return Missing(required);
    }
    const std::optional<double> value = Number(range, false);
    if (!value) {
        return false;
    }
    // The bounds were checked on the double, before rounding to float. Whole numbers such as 5 are
    // accepted here too.
    out = static_cast<float>(*value);
    return true;
}

bool JsonReader::Node::Read(bool& out, bool required) const {
    if (json_ == nullptr) {
        return Missing(required);
    }
    if (!json_->is_boolean()) {
        WrongType("true or false");
        return false;
    }
    out = json_->get<bool>();
    return true;
}

bool JsonReader::Node::Read(std::string& out, std::size_t longest, bool required) const {
    if (json_ == nullptr) {
        return Missing(required);
    }
    if (!json_->is_string()) {
        WrongType("text");
        return false;
    }
    const std::string& text = json_->get_ref<const std::string&>();
    // The limit counts bytes, not letters: a Hangul syllable takes three in UTF-8, so 40 bytes
    // hold 13 of them.
    if (text.size() > longest) {
        Report("is " + std::to_string(text.size()) + " bytes long, longer than the " +
               std::to_string(longest) + " it may be");
        return false;
    }
    out = text;
    return true;
}

bool JsonReader::Node::ReadPair(glm::vec2& out, Range range, bool required) const {
    if (json_ == nullptr) {
        return Missing(required);
    }
    if (!json_->is_array() || json_->size() != 2) {
        WrongType("an [x, z] pair");
        return false;
    }
    // Both numbers go into a local first, so a bad second one can't leave the caller with half a
    // pair. Reading stops at the first fault, so one problem is told at most.
    glm::vec2 pair(0.0f);
    const bool ok = (*this)[std::size_t{0}].Read(pair.x, range, true) &&
                    (*this)[std::size_t{1}].Read(pair.y, range, true);
    if (ok) {
        out = pair;
    }
    return ok;
}

// A missing colour is always optional: it returns false with nothing told.
bool JsonReader::Node::ReadColor(glm::vec3& out) const {
    if (json_ == nullptr) {
        return false;
    }
    if (!json_->is_array() || json_->size() != 3) {
        WrongType("an [r, g, b] colour");
        return false;
    }
    glm::vec3 color(0.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        // Reading by index names the faulty channel: [0.2, 1.5, 0] under "tint" tells of
        // 'tint[1]', and the caller's colour stays as it was.
        if (!(*this)[i].Read(color[static_cast<int>(i)], {0.0, 1.0}, true)) {
            return false;
        }
    }
    out = color;
    return true;
}

bool JsonReader::Node::ReadChoice(std::string& out, std::initializer_list<std::string_view> names,
                                  bool required) const {
    std::string text;
    // Text over 40 bytes is refused here as too long, so a name in the list must fit that length
    // to be matched.
    if (!Read(text, kLongestQuote, required)) {
        return false;
    }
    for (const std::string_view name : names) {
        if (text == name) {
            out = std::move(text);
            return true;
        }
    }
    std::string list;
    std::size_t i = 0;
    for (const std::string_view name : names) {
        // Three names come out as "a", "b" or "c": a comma before the middle ones and "or" before
        // the last.
        list += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        list += "\"" + std::string(name) + "\"";
        ++i;
    }
    Report("is \"" + text + "\"; it must be " + list);
    return false;
}

}  // namespace gemfall
