/*
 * Tests JsonReader from text to typed values: ReadFile or ReadText parses, indexing from Root
 * reaches a node, and a read call checks type and bounds before it fills the caller's variable.
 * Problems arrive through the callback given to the constructor, which the fixture appends to
 * `problems`, so the tests can check the wording as well as the result. That list grows through a
 * test, so the indices used on it follow the order of the calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/CSVReader.h"
#include "data/DataFixture.h"
#include "data/JsonReader.h"

namespace gemfall::test {
namespace {

class JsonReaderTest : public DataTest {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "config");
        std::ofstream(folder.path() / "config" / name) << text;
    }

    // The callback holds `this`, so a reader must not outlive the fixture; the tests keep theirs
    // as locals or temporaries.
    JsonReader Reader(const std::string& file) {
        return JsonReader(file,
                          [this](const std::string& problem) { problems.push_back(problem); });
    }

    std::vector<std::string> problems;
};

TEST_F(JsonReaderTest, ReadsMembersInFileOrderAndRefusesWhatIsNotJsonSayingWhere) {
    Write("Tuning.json", R"({"zeta": 1, "alpha": [2, 3]})");
    Write("Broken.json", "{\"zeta\": \n");
    // Well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308, so parsing fails
    // with its own message.
    Write("Huge.json", R"({"zeta": 1e400})");

    JsonReader tuning = Reader("config/Tuning.json");
    ASSERT_TRUE(tuning.ReadFile());
    int zeta = 0;
    EXPECT_TRUE(tuning.Root()["zeta"].Read(zeta, {0, 10}));
    EXPECT_EQ(zeta, 1);
    int alpha = 0;
    EXPECT_TRUE(tuning.Root()["alpha"][1].Read(alpha, {0, 10}));
    EXPECT_EQ(alpha, 3);

    EXPECT_FALSE(Reader("config/Broken.json").ReadFile());
    EXPECT_FALSE(Reader("config/Huge.json").ReadFile());
    EXPECT_FALSE(Reader("config/Missing.json").ReadFile());
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("config/Broken.json: it is not valid JSON (parse error at line 2"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("number overflow"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("config/Missing.json: there is no such file"), std::string::npos)
        << problems[2];
}

// Lists are read by place (a multiplier per place, a score per decision): a
// bad number must not shift the ones after it.
TEST_F(JsonReaderTest, AListOfWholeNumbersKeepsEachNumberInItsPlace) {
    JsonReader reader = Reader("config/Test.json");
    ASSERT_TRUE(reader.ReadText(R"({"good": [1, 2, 3], "bad": [1, "x", 300, 4],
        "long": [1, 2, 3, 4], "word": "x"})"));
    // Starts with a 9 so that the check below also shows the old content being replaced, not added
    // to.
    std::vector<int> out{9};
    EXPECT_TRUE(reader.Root()["good"].ReadInts(out, 3, {0, 100}));
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(problems.empty());

    // "x" is no number and 300 is above 100, so both places hold 0 and the 4 stays fourth. The
    // call still returns true; the faults show only in `problems`.
    EXPECT_TRUE(reader.Root()["bad"].ReadInts(out, 4, {0, 100}));
    EXPECT_EQ(out, (std::vector<int>{1, 0, 0, 4}));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("bad[1]"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("bad[2]"), std::string::npos) << problems[1];

    // No list, too long a list, or none at all: what was there stays.
    for (const char* key : {"long", "word", "missing"}) {
        EXPECT_FALSE(reader.Root()[key].ReadInts(out, 3, {0, 100})) << key;
        EXPECT_EQ(out, (std::vector<int>{1, 0, 0, 4})) << key;
    }
}

TEST_F(JsonReaderTest, AValueThatFailsKeepsWhatWasThereAndIsToldWithItsPath) {
    JsonReader reader = Reader("config/Test.json");
    ASSERT_TRUE(reader.ReadText(R"({"list": [{"big": 18446744073709551615, "neg": -4294967297,
        "half": 2.5, "text": "x", "flag": 0}], "deep": {"pair": [1, 2, 3]}})"));
    const JsonReader::Node entry = reader.Root()["list"][0];
    int whole = 7;
    float number = 7.0f;
    bool flag = true;
    std::string text = "kept";
    // A huge whole number is refused before it can wrap into the bounds.
    EXPECT_FALSE(entry["big"].Read(whole, {0, 100}));
    EXPECT_FALSE(entry["neg"].Read(whole, {0, 100}));
    EXPECT_FALSE(entry["half"].Read(whole, {0, 100}));
    EXPECT_FALSE(entry["text"].Read(number, {0, 100}));
    // The number 0 is not taken as false, so `flag` keeps its true.
    EXPECT_FALSE(entry["flag"].Read(flag));
    EXPECT_FALSE(entry["half"].Read(text, 10));
    // The last argument makes the member required, so its absence is reported; the next call
    // leaves it out and fails without a message.
    EXPECT_FALSE(entry["missing"].Read(whole, {0, 100}, true));
    EXPECT_FALSE(entry["missing"].Read(whole, {0, 100})) << "left out: no problem";
    glm::vec2 pair(0.0f);
    EXPECT_FALSE(reader.Root()["deep"]["pair"].ReadPair(pair, {0, 10}));
    EXPECT_EQ(whole, 7);
    EXPECT_EQ(number, 7.0f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "kept");
    const std::vector<std::string> expected = {
        "config/Test.json: 'list[0].big' is 18446744073709551615, above the largest, 100",
        "config/Test.json: 'list[0].neg' is -4294967297, below the smallest, 0",
        "config/Test.json: 'list[0].half' is 2.5 where a whole number belongs",
        "config/Test.json: 'list[0].text' is \"x\" where a number belongs",
        "config/Test.json: 'list[0].flag' is 0 where true or false belongs",
        "config/Test.json: 'list[0].half' is 2.5 where text belongs",
        "config/Test.json: 'list[0].missing' is missing",
        "config/Test.json: 'deep.pair' is a list where an [x, z] pair belongs",
    };
    // Comparing whole lists fixes the wording, order and count: nine reads fail above, but the
    // optional missing member adds nothing, which leaves eight messages.
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(reader.problems(), static_cast<int>(expected.size()));
}

}  // namespace
}  // namespace gemfall::test
