#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Immortal.h"
#include "data/CSVRow.h"

namespace gemfall {

// What the leading bytes of a file say about its text encoding.
enum class FileEncoding { UTF8, UTF16, UTF32, UTF7, UTF16LE, Unknown };

// How a table's lines fall into rows beyond their cells: what the data check
// tells about lines the reader leaves unread or cuts short. Lines count from
// 1, the header line.
struct CSVLayout {
    int headerCount = 0;
    // An empty line (or one whose first cell is empty) that ends the table
    // while lines of text follow it, and how many follow; 0 when none.
    int stopLine = 0;
    int unreadLines = 0;
    // Rows with more cells than headers: the cells past the last header are
    // dropped.
    std::vector<int> longLines;
    // The last row when the text ends inside it: no line break after it and
    // fewer cells than headers, as a file cut off in its middle; 0 when none.
    int cutLine = 0;
    int cutLineCells = 0;
};

// Turns a CSV file of the game's data folder into rows of typed cells. It knows
// no table's meaning: it splits lines and fields, cleans and types each cell
// and hands the rows to a completion callback. A file is UTF-8 with a
// byte-order mark or, without that mark, EUC-KR (read as CP949, its
// superset).
class CSVReader final : public Immortal<CSVReader> {
public:
    // Rows of one read, or null when the file was missing or unreadable.
    using Result = std::function<void(const CSVRows* rows)>;

    // The separators as patterns. The splitting below implements them by hand:
    // CR LF and LF CR are one line break each, so is a lone LF or CR; a comma
    // splits only outside a double-quoted stretch (an even number of quotes
    // follows it on the line).
    static constexpr std::string_view LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
    static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    static constexpr char TRIM_CHARS[] = {'"'};

    // Reads data folder + "/" + file + ".csv" and calls `result` exactly once,
    // before returning: with the rows, or with null (and the line
    // "no file " + file) when there is no such file.
    void ReadNew(std::string_view file, const Result& result);
    // ParseData on the text, then `result` with its rows.
    void ReadNewFromData(std::string_view fileContent, const Result& result);

    // Already decoded text to rows; fewer than two lines give none.
    static CSVRows ParseData(std::string_view fileContent);
    static FileEncoding GetFileEncoding(std::string_view bytes);
    // The file's bytes as UTF-8 text: a UTF-8 mark is dropped, anything else
    // is converted from CP949 (EUC-KR and the syllables it lacks). `name`
    // only labels a warning about bytes that are neither.
    static std::string DecodeBytes(std::string_view bytes, std::string_view name);
    // The same read as ReadNew without an engine (tools and the data check);
    // no list when the file is missing or unreadable, with the same log line.
    static std::optional<CSVRows> ReadFile(std::string_view file);
    // The decoded text of `folder`/`file`.csv, or none (with the same log
    // line) when it is missing or unreadable; `marked` tells whether it began
    // with the UTF-8 mark.
    static std::optional<std::string> ReadText(const std::filesystem::path& folder,
                                               std::string_view file, bool* marked = nullptr);
    // The header line's fields exactly as ParseData keys the cells.
    static std::vector<std::string> ParseHeaders(std::string_view fileContent);
    // How the text's lines fall into the rows ParseData makes of them.
    static CSVLayout Layout(std::string_view fileContent);

    // The folder that ReadNew reads from; the assets/ folder found beside the
    // program until set.
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& GetDataFolder();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<CSVReader>(*this); }

private:
    static inline std::filesystem::path dataFolder;
    static inline bool dataFolderSet = false;
};

}  // namespace gemfall
