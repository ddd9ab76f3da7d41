#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "DataFixture.h"
#include "data/CSVReader.h"

namespace gemfall::test {
namespace {

// The cell under "V" of a table whose only data line is "1," + `cell` (a
// leading empty cell would end the table).
CSVValue ParseCell(const std::string& cell) {
    const CSVRows rows = CSVReader::ParseData("K,V\n1," + cell + "\n");
    if (rows.size() != 1 || rows[0].Find("V") == nullptr) {
        ADD_FAILURE() << "no cell for " << cell;
        return std::string("<none>");
    }
    return *rows[0].Find("V");
}

std::vector<std::string> Column(const CSVRows& rows, std::string_view header) {
    std::vector<std::string> texts;
    for (const CSVRow& row : rows) {
        const CSVValue* cell = row.Find(header);
        texts.push_back(cell != nullptr ? CSVText(*cell) : "<none>");
    }
    return texts;
}

TEST(CSVReaderTest, EveryKindOfLineBreakEndsALine) {
    // CR LF, LF CR, CR and LF; the empty line after the last LF ends the table.
    const CSVRows rows = CSVReader::ParseData("No\r\n1\r\n2\n\r3\r4\n");
    EXPECT_EQ(Column(rows, "No"), (std::vector<std::string>{"1", "2", "3", "4"}));

    // LF CR is one break, so CR LF CR is a break and then an empty line.
    EXPECT_EQ(Column(CSVReader::ParseData("No\n1\r\n\r2"), "No"), std::vector<std::string>{"1"});
}

TEST(CSVReaderTest, QuotedCommasStayInTheirCell) {
    const CSVRows rows = CSVReader::ParseData("No,Name,Extra\n7,\"Bow,long\",x\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<int>(*rows[0].Find("No")), 7);
    EXPECT_EQ(std::get<std::string>(*rows[0].Find("Name")), "Bow,long");
    EXPECT_EQ(std::get<std::string>(*rows[0].Find("Extra")), "x");
}

TEST(CSVReaderTest, CellsAreCleanedAndTyped) {
    struct Case {
        std::string cell;
        CSVValue value;
        std::string text;
    };
    const Case cases[] = {
        {"\"\"word\"\"", std::string("word"), "word"},
        {"\\n", std::string("\n"), "\n"},
        {"a\\b", std::string("ab"), "ab"},
        {"line\\nbreak", std::string("line\nbreak"), "line\nbreak"},
        {"007", 7, "7"},
        {" 12 ", 12, "12"},
        {"-5", -5, "-5"},
        {"+3", 3, "3"},
        {"1.50", 1.5f, "1.5"},
        {"1e3", 1000.0f, "1000"},
        {"2147483648", 2147483648.0f, "2147483648"},
        {"3e38", 3e38f, "3e+38"},
        {"\"42\"", 42, "42"},
        {"", std::string(), ""},
        {"nan", std::string("nan"), "nan"},
        {"0x10", std::string("0x10"), "0x10"},
        {"Bow", std::string("Bow"), "Bow"},
    };
    for (const Case& c : cases) {
        const CSVValue value = ParseCell(c.cell);
        EXPECT_EQ(value, c.value) << "cell [" << c.cell << "]";
        EXPECT_EQ(CSVText(value), c.text) << "cell [" << c.cell << "]";
    }
}

TEST(CSVReaderTest, ABlankLineEndsTheTable) {
    const CSVRows rows = CSVReader::ParseData("No\n1\n\n2\n3\n");
    EXPECT_EQ(Column(rows, "No"), std::vector<std::string>{"1"});
    // A line whose first field is empty ends it too.
    EXPECT_EQ(Column(CSVReader::ParseData("No,A\n1,a\n,b\n2,c"), "No"),
              std::vector<std::string>{"1"});
}

TEST(CSVReaderTest, ShortAndLongRowsAndRepeatedHeaders) {
    const CSVRows rows = CSVReader::ParseData("A,B,A\n1,2\n3,4,5,6\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(CSVText(*rows[0].Find("A")), "1");
    EXPECT_EQ(rows[0].Find("C"), nullptr);
    // The later "A" column overwrites the earlier; fields past the headers go.
    EXPECT_EQ(rows[1].size(), 2u);
    EXPECT_EQ(CSVText(*rows[1].Find("A")), "5");
    EXPECT_EQ(CSVText(*rows[1].Find("B")), "4");
}

TEST(CSVReaderTest, HeadersAreKeptAsWritten) {
    const CSVRows rows = CSVReader::ParseData("\"Q\", S\n1,2\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].Find("\"Q\""), nullptr);
    EXPECT_NE(rows[0].Find(" S"), nullptr);
}

TEST(CSVReaderTest, TooFewLinesGiveNoRows) {
    EXPECT_TRUE(CSVReader::ParseData("").empty());
    EXPECT_TRUE(CSVReader::ParseData("No,Name").empty());
    EXPECT_TRUE(CSVReader::ParseData("No,Name\n").empty());
}

TEST(CSVReaderTest, ByteOrderMarks) {
    struct Case {
        std::string bytes;
        FileEncoding encoding;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFNo", FileEncoding::UTF8},
        {"\xFE\xFFNo", FileEncoding::UTF16},
        {std::string("\x00\x00\xFE\xFF", 4), FileEncoding::UTF32},
        {"\x2B\x2F\x76No", FileEncoding::UTF7},
        {"\xFF\xFENo", FileEncoding::UTF16LE},
        {"No", FileEncoding::Unknown},
        {"", FileEncoding::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSVReader::GetFileEncoding(c.bytes), c.encoding) << c.bytes;
    }
}

class CSVReaderFileTest : public DataTest {
protected:
    // Reads `name` through the reader and counts the callbacks.
    const CSVRows* Read(std::string_view name) {
        calls = 0;
        rows.reset();
        CSVReader::instance()->ReadNew(name, [this](const CSVRows* read) {
            ++calls;
            if (read != nullptr) {
                rows = *read;
            }
        });
        return rows ? &*rows : nullptr;
    }

    int calls = 0;
    std::optional<CSVRows> rows;
};

TEST_F(CSVReaderFileTest, MarkedUtf8AndEucKrReadTheSame) {
    const std::string text = "No,Name\r\n1,레이븐\r\n2,\"브루노, 폭탄\"\r\n";
    folder.Write("Table/Marked", MarkedUtf8(text));
    folder.Write("Table/Korean", ToEucKr(text));
    ASSERT_NE(ToEucKr(text), text) << "the fixture really is EUC-KR";

    const CSVRows* marked = Read("Table/Marked");
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Column(*marked, "Name"), (std::vector<std::string>{"레이븐", "브루노, 폭탄"}));
    EXPECT_EQ(Column(*marked, "No"), (std::vector<std::string>{"1", "2"}))
        << "the mark does not stick to the first header";

    const CSVRows* korean = Read("Table/Korean");
    ASSERT_NE(korean, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Column(*korean, "Name"), (std::vector<std::string>{"레이븐", "브루노, 폭탄"}));
}

TEST_F(CSVReaderFileTest, UnmarkedTextIsReadAsEucKr) {
    // Plain ASCII is the same in both.
    folder.Write("Table/Ascii", "No,Name\n1,Raven\n");
    ASSERT_NE(Read("Table/Ascii"), nullptr);
    EXPECT_EQ(Column(*rows, "Name"), std::vector<std::string>{"Raven"});

    // UTF-8 without the mark is not EUC-KR: it comes out changed, and the game
    // goes on with a warning about the bytes that are not Korean text at all.
    LogCapture log;
    folder.Write("Table/Unmarked", "No,Name\n1,\xED\x95\x9C\n");
    ASSERT_NE(Read("Table/Unmarked"), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(Column(*rows, "Name")[0], "한");
    EXPECT_TRUE(log.Contains("Table/Unmarked: 1 bytes are not Korean text (CP949, EUC-KR)"));
}

// A table saved by a Korean editor as CP949 holds syllables that EUC-KR
// lacks: they read as themselves, not as control characters.
TEST_F(CSVReaderFileTest, SyllablesBeyondEucKrReadFromCp949) {
    // 똠방각하 and 뷁: CP949 8C 63, B9 E6, B0 A2, C7 CF and 94 EE, where
    // 8C 63 and 94 EE are no EUC-KR at all.
    folder.Write("Table/Cp949", "No,Name\r\n1,\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF\r\n2,\x94\xEE\r\n");
    LogCapture log;
    ASSERT_NE(Read("Table/Cp949"), nullptr);
    EXPECT_EQ(Column(*rows, "Name"), (std::vector<std::string>{"똠방각하", "뷁"}));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(CSVReaderFileTest, AMissingFileGivesNoListOnce) {
    LogCapture log;
    EXPECT_EQ(Read("Table/Table_Nothing"), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("no file Table/Table_Nothing"));
}

TEST_F(CSVReaderFileTest, TextIsParsedWithoutAFile) {
    int calls = 0;
    CSVReader::instance()->ReadNewFromData("No\n5\n", [&calls](const CSVRows* read) {
        ++calls;
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Column(*read, "No"), std::vector<std::string>{"5"});
    });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gemfall::test
