/*
 * Checks how a table cell becomes a number and how a bad one is reported. Each case parses a
 * one-row table, points a TableRowReader at that row with BeginRow and reads one column; problems
 * go to a sink that collects them, and ok() turns false. A problem doesn't throw, so a caller has
 * to look at ok() before using the value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "data/TableRowReader.h"

namespace gemfall::test {
namespace {

// An integer column takes a whole number however the table writes it, exactly
// at every size, and a message quotes the cell as the file has it.
TEST(TableRowReaderTest, AWholeNumberWrittenAsAFloatIsAnIntegerAndMessagesQuoteTheCell) {
    struct Case {
        std::string cell;
        int value;
        // Empty: no problem.
        std::string problem;
    };
    // 16777217 is 2^24 + 1, the first whole number a float can't hold, so a detour through float
    // would change it. The lowest int is written as a subtraction because 2147483648 doesn't fit
    // in an int literal. A zero stays zero under any exponent. The message names the limits only
    // for whole numbers out of range.
    const std::vector<Case> cases = {
        {"100000.0", 100000, ""},
        {"1e5", 100000, ""},
        {"1.5e3", 1500, ""},
        {"16777217.0", 16777217, ""},
        {"2147483647.0", 2147483647, ""},
        {"-2147483648.00", -2147483647 - 1, ""},
        {"-0.0", 0, ""},
        {"0.0e999999999999", 0, ""},
        {"2.5", 0, "\"2.5\" is not an integer"},
        {"0.10", 0, "\"0.10\" is not an integer"},
        {"2147483648.0", 0, "\"2147483648.0\" is not an integer from -2147483648 to 2147483647"},
        {"1e10", 0, "\"1e10\" is not an integer from -2147483648 to 2147483647"},
        {"five", 0, "\"five\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const CSVRows rows = CSVReader::ParseData("No,Count\n1," + c.cell + "\n");
        ASSERT_EQ(rows.size(), 1u);
        std::vector<std::string> problems;
        const TableRowReader::Sink sink = [&problems](const std::string& problem) {
            problems.push_back(problem);
        };
        TableRowReader reader("Table/Test", sink);
        reader.BeginRow(rows[0], 0);
        const int value = reader.Int("Count");
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_EQ(value, c.value);
            EXPECT_TRUE(reader.ok());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0], "Table/Test.csv line 2 column \"Count\": " + c.problem);
            EXPECT_FALSE(reader.ok());
        }
    }
}

TEST(TableRowReaderTest, AFloatColumnQuotesTheCellAsWritten) {
    const CSVRows rows = CSVReader::ParseData("No,Price\n1,0.10kg\n");
    std::vector<std::string> problems;
    const TableRowReader::Sink sink = [&problems](const std::string& problem) {
        problems.push_back(problem);
    };
    TableRowReader reader("Table/Test", sink);
    reader.BeginRow(rows[0], 0);
    // Only the report matters here. The cell starts with a valid number, but the trailing "kg"
    // makes it invalid as a whole, and the quote keeps the final zero of 0.10.
    reader.Float("Price");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Table/Test.csv line 2 column \"Price\": \"0.10kg\" is not a number");
}

}  // namespace
}  // namespace gemfall::test
