#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace gemfall::fuzz {

// A fuzz target feeds any bytes to the game's own reader of one kind of file.
// Whatever the bytes, it must not crash, hang, leak or trip a sanitizer: that
// is what the fuzzer looks for, and what the tests check again on every file
// of the target's corpus (tests/fuzz/corpus/<name>/).
using Target = void (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;
    Target run;
};

// The CSV reader: decoding, lines and cells, the header line, the layout the
// data check reports.
void CsvReader(const std::uint8_t* data, std::size_t size);
// One table of the fifteen (the first byte picks it) loaded among the shipped
// others, with the whole data check run over them.
void TableLoad(const std::uint8_t* data, std::size_t size);
// The stored profile record and settings record.
void ProfileRecord(const std::uint8_t* data, std::size_t size);
// A profile export imported into a real settings store (the first byte says
// whether the rest is encrypted with the transfer key first, so that the
// fuzzer reaches the record behind the cipher).
void ProfileImport(const std::uint8_t* data, std::size_t size);
// The desktop options file.
void DesktopOptions(const std::uint8_t* data, std::size_t size);
// A stage file read, checked and, when sound, built into a stage template.
void StageLoader(const std::uint8_t* data, std::size_t size);
// One JSON text given to every config file's reader.
void ConfigLoaders(const std::uint8_t* data, std::size_t size);

std::span<const NamedTarget> Targets();

// The data folder shipped in the source tree; the targets read it.
std::filesystem::path ShippedData();
// A folder of this process for files a target writes, removed at its exit.
const std::filesystem::path& ScratchFolder();

}  // namespace gemfall::fuzz
