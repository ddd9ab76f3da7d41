#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gemfall {

// Reads a designer's JSON file (config/*.json, stages/*.json) member by
// member. Every read checks the member's type, and a number its bounds,
// before the value is taken; a member that fails is told with the file and
// its path from the root ("stages/arena_01.json: 'floors[2].size[0]' is
// 1000000, above the largest, 200") and what was to be read keeps its value.
// Without a sink the problems are logged as warnings.
class JsonReader {
public:
    using Json = nlohmann::ordered_json;
    using Sink = std::function<void(const std::string& problem)>;

    // The bounds of a number, both included.
    struct Range {
        double min;
        double max;
    };

    // One value of the file with its path; it may not exist (a member the
    // file leaves out). Reads of a node that does not exist change nothing
    // and are no problem unless the value is required.
    class Node {
    public:
        bool exists() const { return json_ != nullptr; }
        const std::string& path() const { return path_; }
        // The value as parsed, or null.
        const Json* json() const { return json_; }
        // Member `key`; does not exist when this is no object or lacks it.
        Node operator[](std::string_view key) const;
        // Element `index`; does not exist outside an array.
        Node operator[](std::size_t index) const;

        // An object: false when it is something else (told) or, when
        // required, missing (told).
        bool IsObject(bool required = false) const;
        // The number of elements of a list of at most `most`; none when it
        // is something else, longer, or missing while required (all told).
        std::optional<std::size_t> List(std::size_t most, bool required = false) const;

        bool Read(int& out, Range range, bool required = false) const;
        // A list of at most `most` whole numbers within `range`, in place of
        // `out`'s; false with `out` as it was when there is no such list. A
        // number is read by its place: one that is not a whole number within
        // `range` reads as 0 (told).
        bool ReadInts(std::vector<int>& out, std::size_t most, Range range,
                      bool required = false) const;
        bool Read(float& out, Range range, bool required = false) const;
        bool Read(bool& out, bool required = false) const;
        // Text of at most `longest` bytes.
        bool Read(std::string& out, std::size_t longest, bool required = false) const;
        // An [x, z] pair of numbers, each within `range`.
        bool ReadPair(glm::vec2& out, Range range, bool required = false) const;
        // An [r, g, b] colour of numbers from 0 to 1.
        bool ReadColor(glm::vec3& out) const;
        // Text that must be one of `names`.
        bool ReadChoice(std::string& out, std::initializer_list<std::string_view> names,
                        bool required = false) const;

        // A fault of this value that the caller found (two members that do
        // not agree, a reference that does not resolve).
        void Report(std::string_view what) const;

    private:
        friend class JsonReader;
        Node(JsonReader& reader, const Json* json, std::string path)
            : reader_(&reader), json_(json), path_(std::move(path)) {}
        // Tells "is missing" when required; false either way.
        bool Missing(bool required) const;
        void WrongType(std::string_view expected) const;
        // The number, when it is one within `range` (told otherwise).
        std::optional<double> Number(Range range, bool whole) const;

        JsonReader* reader_;
        const Json* json_;
        std::string path_;
    };

    // `file` names the problems, e.g. "config/GameConfig.json".
    explicit JsonReader(std::string file, Sink sink = {});
    ~JsonReader();

    // Reads `file` below the data folder; false (told) when it is missing or
    // is not JSON. Root() is then a node that does not exist.
    bool ReadFile();
    // Reads the given text as the file's content instead.
    bool ReadText(std::string_view text);
    // Uses JSON parsed elsewhere; it must outlive the reader's nodes.
    void Use(const Json& json) { root_ = &json; }

    Node Root();
    const std::string& file() const { return file_; }
    // Problems told so far.
    int problems() const { return problems_; }
    // Tells a problem of the file as a whole.
    void Report(std::string_view what);

private:
    std::string file_;
    Sink sink_;
    // Held apart so that this header needs only JSON's declarations: the
    // full library is heavy, and many sources include this one.
    std::unique_ptr<Json> own_;
    const Json* root_ = nullptr;
    int problems_ = 0;
};

}  // namespace gemfall
