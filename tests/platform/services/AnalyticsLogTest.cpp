/*
 * Checks that analytics events reach both a file of JSON lines and the game's own log. The fixture
 * opens the log in a folder of its own before each test and closes it afterwards, since
 * AnalyticsLog is used through static calls and its state would carry over. Tests write events,
 * read the whole file back as lines and parse them, while a LogCapture collects what the game's
 * log was told. Besides ordinary events they cover a line cut short by an earlier run, a folder
 * that cannot be written and a log with no folder.
 */
#include "platform/services/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"

namespace gemfall::test {
namespace {

class AnalyticsLogTest : public ::testing::Test {
protected:
    // dir_ is built before this body runs and destroyed after the destructor's body, so the
    // folder's path is valid at Open and the log is closed before the folder object goes.
    AnalyticsLogTest() { AnalyticsLog::Open(logs()); }
    ~AnalyticsLogTest() override { AnalyticsLog::Close(); }

    std::filesystem::path logs() const { return dir_.path() / "logs"; }
    std::string File() const { return TempDir::Read(logs() / AnalyticsLog::kFileName); }

    // The file's lines, without their line breaks; the last one must end
    // with a break.
    std::vector<std::string> Lines() const {
        const std::string text = File();
        // An expectation and not an assertion, because a fatal assertion cannot be used in a
        // function that returns a value. The loop below drops a tail without a break: "a\nb" gives
        // just "a".
        EXPECT_TRUE(text.empty() || text.back() == '\n') << text;
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    TempDir dir_{"analytics"};
};

TEST_F(AnalyticsLogTest, EachEventIsOneWholeJsonLineWithItsTextsAsTheyWere) {
    // Quotes, a line break, a tab, a control character and a backslash all need escaping in JSON.
    // The space after \x01 also ends that escape, which would otherwise take in any hex digits
    // that follow.
    const std::string awkward = "닉네임 \"따옴표\"\n둘째 줄\t\x01 \\ 끝";
    struct Case {
        std::string name;
        std::optional<double> value;
        AnalyticsLog::Parameters parameters;
    };
    // Zero differs from the events without a value: a value of 0.0 must still be written, so the
    // test for it cannot be whether the number is nonzero.
    const std::vector<Case> cases = {
        {"1st_BattleButton", std::nullopt, {}},
        {"Ads_RewardStart", std::nullopt, {{"Type", "1"}}},
        {"전투 \"시작\"", 2.5, {{"캐릭터", awkward}, {"CharacterNo", "3"}}},
        {"Zero", 0.0, {}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        AnalyticsLog::Write(c.name, c.value, c.parameters);
    }

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), cases.size()) << "a line break inside a text is escaped";
    const std::regex utcMillis(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The ordered kind keeps the keys as they stand in the line. Plain nlohmann::json sorts
        // them, and the check of their order below would then say nothing about the file.
        const auto line = nlohmann::ordered_json::parse(lines[i]);
        std::vector<std::string> keys;
        for (const auto& item : line.items()) {
            keys.push_back(item.key());
        }
        // The value, when there is one, comes last; without one the key is left out and not
        // written as null.
        std::vector<std::string> expected{"time", "name", "parameters"};
        if (c.value) {
            expected.emplace_back("value");
            EXPECT_EQ(line["value"].get<double>(), *c.value);
        }
        EXPECT_EQ(keys, expected);
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utcMillis)) << line["time"];
        EXPECT_EQ(line["name"], c.name);
        // An event without parameters must still carry an empty object, so that readers find the
        // same key in every line.
        EXPECT_TRUE(line["parameters"].is_object());
        EXPECT_EQ(line["parameters"].get<AnalyticsLog::Parameters>(), c.parameters);
    }
    // Korean is kept as UTF-8, not as escapes.
    EXPECT_NE(lines[2].find("캐릭터"), std::string::npos) << lines[2];
    EXPECT_TRUE(log.Contains("Analytics: Ads_RewardStart Type=1"));
    EXPECT_TRUE(log.Contains("Analytics: 1st_BattleButton"));
    EXPECT_FALSE(log.Contains("cannot"));
}

TEST_F(AnalyticsLogTest, ANewRunAppendsAndALineCutShortNeverSwallowsTheNext) {
    AnalyticsLog::Write("First", std::nullopt, {});
    // A run before this one was cut off in the middle of a line.
    AnalyticsLog::Close();
    {
        // Opened to append, so First stays in place. The block closes the stream, which puts the
        // fragment on disk before the log is opened again.
        std::ofstream out(logs() / AnalyticsLog::kFileName, std::ios::binary | std::ios::app);
        out << R"({"time": "2026-12-23T03:00:00.000Z", "na)";
    }
    AnalyticsLog::Open(logs());
    AnalyticsLog::Write("Second", std::nullopt, {});
    AnalyticsLog::Write("Third", std::nullopt, {});

    const std::vector<std::string> lines = Lines();
    // First, the fragment, Second and Third. Had Second been glued to the fragment there would be
    // three lines, and a needless break would show as an extra empty one.
    ASSERT_EQ(lines.size(), 4u) << File();
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "First");
    // accept reports bad JSON by returning false, where parse would throw.
    EXPECT_FALSE(nlohmann::json::accept(lines[1])) << "the cut line stays on its own";
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "Second");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "Third");
}

TEST_F(AnalyticsLogTest, AnUnwritableFolderCostsOneErrorLineAndTheGameGoesOn) {
    // A file where the folder should be: no permission bits can help, not
    // even for root.
    TempDir::Write(logs(), "not a folder");
    LogCapture log;
    AnalyticsLog::Write("Ads_RespawnStart", std::nullopt, {});
    AnalyticsLog::Write("Ads_RespawnFinish", std::nullopt, {});
    AnalyticsLog::Write("Ads_RespawnStart", std::nullopt, {});

    // Three writes fail but just one may complain, so the matching lines are counted and not
    // merely looked for.
    int errors = 0;
    for (const std::string& line : log.lines()) {
        errors += line.find("Analytics: cannot") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(AnalyticsLog::kFileName));
    EXPECT_TRUE(log.Contains("Analytics: Ads_RespawnFinish")) << "the game's log still hears";
}

TEST(AnalyticsLogClosedTest, WithoutAFolderEventsGoToTheGamesLogAlone) {
    // This test has no fixture, so it closes whatever might be open and does not depend on which
    // tests ran before it.
    AnalyticsLog::Close();
    LogCapture log;
    AnalyticsLog::Write("Ads_CardShopStart", std::nullopt, {});
    EXPECT_TRUE(log.Contains("Analytics: Ads_CardShopStart"));
    // Exactly one line: having no folder is a normal state and must not add an error.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(AnalyticsLog::filePath().empty());
}

}  // namespace
}  // namespace gemfall::test
