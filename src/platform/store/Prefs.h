#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gemfall {

// The settings store: integers, floats and texts under text keys, kept in
// `settings.sqlite` of the user data folder. Every set is on disk (WAL with
// full sync) before it returns, so a change the game reported done survives a
// crash or a power cut.
//
// The values live in memory too. When the file cannot be opened or written,
// the failure is logged, reads and writes go on in memory, and the writes not
// yet on disk are retried by the next set, Save or Checkpoint. Writes reach
// the file in one transaction with every write still waiting, so the file
// never holds a later write without the earlier ones. A write that fails for
// a full disk folds the log back into the file (which gives its room back)
// and is tried once more.
//
// Opening runs SQLite's quick check. A file that fails it is copied aside
// whole ("settings-damaged-N.sqlite", its log included) and replaced by a new
// one holding every entry that still reads; a sound file is never deleted or
// truncated.
//
// A key holds one value of one type; a get of another type gives its default.
// An entry stored as none of the three (a blob, after damage) is kept as it
// is: HasKey sees it, GetStoredText reads it. Main thread only.
class Prefs {
public:
    static constexpr std::string_view kFileName = "settings.sqlite";
    static constexpr int kCheckpointEvery = 2000;

    // Opens (or creates) `folder`/settings.sqlite and reads it whole; false,
    // with an error line, when it cannot: the store then runs in memory and
    // retries the file on later writes. Closes a store opened before.
    static bool Open(const std::filesystem::path& folder);
    // Writes what is still waiting, checkpoints and closes; forgets the values.
    static void Close();
    // The file is open and was read: the values are the stored ones (writes
    // may still wait, see HasPendingWrites).
    static bool IsOpen();
    static bool HasPendingWrites();
    // Changes are held in memory only, because the file cannot be opened,
    // checked or written; from the failure until a write works again. The
    // game polls it to tell the player that progress is not being saved.
    static bool IsFailing();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Each returns true when the value is on disk, false when it is held in
    // memory only for now.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    // The value under `key` whatever its type: the decimal form of a
    // number, a text as it is, the bytes of a blob; none when absent. For
    // keeping aside a value that is not of the type expected.
    static std::optional<std::string> GetStoredText(std::string_view key);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);

    // Retries the writes still waiting; true when nothing is left waiting.
    static bool Save();
    // Writes what is waiting and folds the write-ahead log back into the
    // file (also when the writes fail); true when both are done. The
    // automatic checkpoint is off because it would stall one save in a few
    // hundred; the game calls this at quiet moments (the lobby, going to the
    // background). Also done by Open and Close, after kCheckpointEvery writes
    // without one, so that the log cannot grow without bound, and when a
    // write finds the disk full.
    static bool Checkpoint();
};

}  // namespace gemfall
