/*
 * Turns the bytes of a table file into rows of typed cells. ReadText loads the file and has
 * DecodeBytes bring it to UTF-8; ParseData then walks the lines, splits each into fields, and
 * cleans and types the cells it keeps. Layout and ParseHeaders walk the text with the same line
 * and field splitters, so their lines and columns agree with ParseData's. Between calls only the
 * data folder is kept: static state, set by SetDataFolder or worked out at the first need.
 */
#include "data/CSVReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <unordered_map>

#include "data/NumberText.h"
#include "platform/core/AppFolders.h"
#include "platform/core/Log.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"

namespace gemfall {

namespace {

void TrimQuotes(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && text[first] == CSVReader::TRIM_CHARS[0]) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && text[last - 1] == CSVReader::TRIM_CHARS[0]) {
        --last;
    }
    // The tail goes first: cutting the head would shift the text and leave `last` pointing too
    // far.
    text.erase(last);
    text.erase(0, first);
}

// Quotes off both ends, "\n" (backslash, n) to a line break, quotes off again,
// and every other backslash dropped.
void CleanCell(std::string_view raw, std::string& out) {
    out.assign(raw);
    TrimQuotes(out);
    std::size_t write = 0;
    for (std::size_t read = 0; read < out.size(); ++read) {
        if (out[read] == '\\' && read + 1 < out.size() && out[read + 1] == 'n') {
            out[write++] = '\n';
            ++read;
        } else {
            out[write++] = out[read];
        }
    }
    out.resize(write);
    TrimQuotes(out);
    // Done last, because dropping backslashes before the loop would leave a bare n of each line
    // break mark.
    std::erase(out, '\\');
}

// Whole number first, then float, else text. Only text is moved out of `cleaned`; after a number
// it is intact, and ParseData still reads it for a float.
CSVValue TypeCell(std::string& cleaned) {
    if (const auto integer = NumberText::Int(cleaned)) {
        return *integer;
    }
    if (const auto number = NumberText::Float(cleaned)) {
        return *number;
    }
    return std::move(cleaned);
}

// Calls `line` for every line of the text; stops when it returns false.
template <class LineFn>
void ForEachLine(std::string_view text, LineFn&& line) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        if (!line(text.substr(start, i - start))) {
            return;
        }
        // CR LF and LF CR count as one break, two equal characters as two: "a\n\nb" has an empty
        // line in the middle.
        const char pair = c == '\r' ? '\n' : '\r';
        i += (i + 1 < text.size() && text[i + 1] == pair) ? 2 : 1;
        start = i;
    }
    // What follows the last break is a line too, even when empty: "a\n" gives a and an empty line,
    // and empty text gives one empty line.
    line(text.substr(start));
}

// The line's fields; a comma splits only when an even number of quotes
// follows it on the line.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    // Counted once up front, then down as the walk passes each quote. In a,"b,c",d the commas have
    // 2, 1 and 0 quotes ahead, so only the middle one stays inside its field.
    std::size_t quotesAfter = 0;
    for (const char c : line) {
        if (c == '"') {
            ++quotesAfter;
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // Pushed without a test, so even an empty line has one field; Layout relies on that when it
    // takes front().
    fields.push_back(line.substr(start));
}

// Korean tables are saved in CP949 (EUC-KR and the syllables it lacks).
std::string ConvertFromCp949(std::string_view bytes, std::string_view name) {
    int badBytes = 0;
    std::optional<std::string> text = TextEncoding::Cp949ToUtf8(bytes, badBytes);
    if (!text) {
        Log::Error("CP949 conversion is not available; ", name, " read as it is");
        return std::string(bytes);
    }
    if (badBytes > 0) {
        Log::Warning(name, ": ", badBytes,
                     " bytes are not Korean text (CP949, EUC-KR); they read as U+FFFD");
    }
    return *text;
}

}  // namespace

std::string CSVText(const CSVValue& value) {
    if (const int* integer = std::get_if<int>(&value)) {
        return std::to_string(*integer);
    }
    if (const float* number = std::get_if<float>(&value)) {
        // The shortest digits that read back as the same float, whatever the locale: 0.1f gives
        // 0.1.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), *number);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value);
}

CSVRows CSVReader::ParseData(std::string_view fileContent) {
    CSVRows rows;
    std::vector<std::string> headers;
    std::vector<std::size_t> slots;
    std::vector<std::string_view> fields;
    std::string cleaned;
    int lineIndex = 0;
    bool sawSecondLine = false;
    ForEachLine(fileContent, [&](std::string_view line) {
        const int index = lineIndex++;
        if (index == 0) {
            SplitFields(line, fields);
            headers.assign(fields.begin(), fields.end());
            // A repeated header writes into the cell of its first appearance,
            // so that the later column wins. Looked up, not searched: a
            // header line of many thousand columns stays quick.
            slots.resize(headers.size());
            // Slots number the distinct headers by first appearance: a,b,a,c gives 0,1,0,2. The
            // keys are views into `headers`, which must not change while the map lives.
            std::unordered_map<std::string_view, std::size_t> firstSlot;
            firstSlot.reserve(headers.size());
            for (std::size_t j = 0; j < headers.size(); ++j) {
                const auto [at, added] = firstSlot.try_emplace(headers[j], firstSlot.size());
                slots[j] = at->second;
            }
            return true;
        }
        sawSecondLine = true;
        SplitFields(line, fields);
        // Ends the whole table, not just this row: after a blank line or one that begins with a
        // comma, nothing more is read. The field is still raw here, so a quoted empty cell does
        // not stop it.
        if (fields.empty() || fields.front().empty()) {
            return false;
        }
        CSVRow& row = rows.emplace_back();
        const std::size_t count = std::min(headers.size(), fields.size());
        row.Reserve(count);
        for (std::size_t j = 0; j < count; ++j) {
            CleanCell(fields[j], cleaned);
            CSVValue value = TypeCell(cleaned);
            // Kept for floats since the number alone may lose the spelling: 1.50 would print as
            // 1.5.
            std::string written = std::holds_alternative<float>(value) ? cleaned : std::string();
            // Slots rise by one per new header, so a slot equal to the row's size means a first
            // appearance. In a,b,a,c the third column has slot 0 while the row holds two cells, so
            // it replaces the first.
            if (slots[j] == row.size()) {
                row.Append(headers[j], std::move(value), std::move(written));
            } else {
                row.Replace(slots[j], std::move(value), std::move(written));
            }
        }
        return true;
    });
    if (!sawSecondLine) {
        rows.clear();
    }
    return rows;
}

FileEncoding CSVReader::GetFileEncoding(std::string_view bytes) {
    const auto startsWith = [bytes](std::string_view mark) { return bytes.starts_with(mark); };
    if (startsWith("\xEF\xBB\xBF")) {
        return FileEncoding::UTF8;
    }
    if (startsWith("\xFE\xFF")) {
        return FileEncoding::UTF16;
    }
    // The length is given because the mark begins with zero bytes: taken as a C string it would be
    // empty, and every text starts with that.
    if (startsWith(std::string_view("\x00\x00\xFE\xFF", 4))) {
        return FileEncoding::UTF32;
    }
    if (startsWith("\x2B\x2F\x76")) {
        return FileEncoding::UTF7;
    }
    if (startsWith("\xFF\xFE")) {
        return FileEncoding::UTF16LE;
    }
    return FileEncoding::Unknown;
}

// Only the UTF-8 mark decides here; all other bytes go through the CP949 conversion. The mark is
// cut off so that it does not stick to the first header's name.
std::string CSVReader::DecodeBytes(std::string_view bytes, std::string_view name) {
    if (GetFileEncoding(bytes) == FileEncoding::UTF8) {
        return std::string(bytes.substr(3));
    }
    return ConvertFromCp949(bytes, name);
}

std::optional<std::string> CSVReader::ReadText(const std::filesystem::path& folder,
                                               std::string_view file, bool* marked) {
    const std::filesystem::path path = folder / (std::string(file) + ".csv");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Warning("no file ", file);
        return std::nullopt;
    }
    const std::optional<std::string> bytes = TextFile::Read(path, nullptr);
    if (!bytes) {
        Log::Warning("no file ", file, " (", path.string(), " cannot be read)");
        return std::nullopt;
    }
    // Written only after a successful read: on nullopt the caller's flag keeps its value.
    if (marked != nullptr) {
        *marked = GetFileEncoding(*bytes) == FileEncoding::UTF8;
    }
    return DecodeBytes(*bytes, file);
}

std::optional<CSVRows> CSVReader::ReadFile(std::string_view file) {
    const std::optional<std::string> text = ReadText(GetDataFolder(), file);
    if (!text) {
        return std::nullopt;
    }
    return ParseData(*text);
}

CSVLayout CSVReader::Layout(std::string_view fileContent) {
    CSVLayout layout;
    std::vector<std::string_view> fields;
    int lineNumber = 0;
    int lastRowLine = 0;
    std::size_t lastRowCells = 0;
    std::size_t headers = 0;
    ForEachLine(fileContent, [&](std::string_view line) {
        ++lineNumber;
        SplitFields(line, fields);
        if (lineNumber == 1) {
            headers = fields.size();
            layout.headerCount = static_cast<int>(headers);
            return true;
        }
        if (layout.stopLine != 0) {
            // Past the stop the walk goes on only to count the lines with text that ParseData
            // never reaches: header, row, blank, row gives stopLine 3 and unreadLines 1.
            layout.unreadLines += NumberText::TrimSpaces(line).empty() ? 0 : 1;
            return true;
        }
        if (fields.front().empty()) {
            layout.stopLine = lineNumber;
            return true;
        }
        if (fields.size() > headers) {
            layout.longLines.push_back(lineNumber);
        }
        lastRowLine = lineNumber;
        lastRowCells = fields.size();
        return true;
    });
    if (layout.unreadLines == 0) {
        // Blank lines at the end are the file's own ending, not a cut.
        layout.stopLine = 0;
    }
    const bool endsWithBreak =
        !fileContent.empty() && (fileContent.back() == '\n' || fileContent.back() == '\r');
    // A last row that ends the text without a line break and has too few cells counts as cut: with
    // three headers and a final 2,x, cutLineCells is 2.
    if (!endsWithBreak && lastRowLine != 0 && lastRowLine == lineNumber && lastRowCells < headers) {
        layout.cutLine = lastRowLine;
        layout.cutLineCells = static_cast<int>(lastRowCells);
    }
    return layout;
}

std::vector<std::string> CSVReader::ParseHeaders(std::string_view fileContent) {
    std::vector<std::string_view> fields;
    ForEachLine(fileContent, [&fields](std::string_view line) {
        SplitFields(line, fields);
        return false;
    });
    return {fields.begin(), fields.end()};
}

// The callback gets null when the file was not read. The rows are local, so the pointer holds only
// during the call.
void CSVReader::ReadNew(std::string_view file, const Result& result) {
    const std::optional<CSVRows> rows = ReadFile(file);
    if (result) {
        result(rows ? &*rows : nullptr);
    }
}

void CSVReader::ReadNewFromData(std::string_view fileContent, const Result& result) {
    const CSVRows rows = ParseData(fileContent);
    if (result) {
        result(&rows);
    }
}

void CSVReader::SetDataFolder(std::filesystem::path folder) {
    dataFolder = std::move(folder);
    dataFolderSet = true;
}

const std::filesystem::path& CSVReader::GetDataFolder() {
    if (!dataFolderSet) {
        std::error_code error;
        // Linux's link to the running program; if it cannot be read, the path is empty and goes to
        // Resolve like that.
        const std::filesystem::path executable =
            std::filesystem::read_symlink("/proc/self/exe", error);
        dataFolder = AppFolders::Resolve(executable, {}).data;
        dataFolderSet = true;
    }
    return dataFolder;
}

}  // namespace gemfall
