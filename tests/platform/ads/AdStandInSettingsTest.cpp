/*
 * Checks the two ways the ad settings are filled, from a comma-separated key=value list and from
 * the JSON build settings file. Both are driven by tables that pair an input with the expected
 * message and the resulting values. They treat faults differently: a list with a fault is refused
 * as a whole and the error returned, while the file reader returns usable settings whatever it
 * finds and logs the key at fault. Unless a case says otherwise, the defaults are a fill of 1, a
 * length of 15 seconds and no failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "platform/ads/AdStandInSettings.h"

namespace gemfall::test {
namespace {

// ApplyList returns an empty string on success, otherwise a message that must contain the case's
// fragment. The values are compared in both cases, so a refused list is also shown to have changed
// nothing.
TEST(AdStandInSettingsTest, AListAppliesOverTheSettingsOrNamesWhatIsWrong) {
    struct Case {
        const char* list;
        // Empty: accepted.
        const char* error;
        // The four expected values after the call; for a refused list they are the ones from
        // before it.
        float fill;
        float load;
        float length;
        AdFailure failure;
    };
    // Some limits are easy to miss: a repeated key takes its last value, a load time of 0 is
    // accepted but a length of 0 is not, and both an empty list and a trailing comma count as a
    // malformed entry. "nan" needs a case because NaN compares false with everything and slips
    // through a plain "too small" check.
    const Case cases[] = {
        {"fill=0.5,load=1,length=5,fail=nofill", "", 0.5f, 1.0f, 5.0f, AdFailure::NoFill},
        {"fail=close", "", 1.0f, 2.0f, 15.0f, AdFailure::Close},
        {"fill=0,fill=1", "", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"load=0", "", 1.0f, 0.0f, 15.0f, AdFailure::None},
        {"fill=1.5", "fill", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"fill=half", "fill", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"length=0", "length", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"load=-1", "load", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"fail=sometimes", "sometimes", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"speed=2", "unknown key 'speed'", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"fill", "key=value", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"", "key=value", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"fill=0.5,", "key=value", 1.0f, 2.0f, 15.0f, AdFailure::None},
        // Nothing applies from a list with a fault in it.
        {"fill=0.2,length=x", "length", 1.0f, 2.0f, 15.0f, AdFailure::None},
        {"length=nan", "length", 1.0f, 2.0f, 15.0f, AdFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        AdStandInSettings settings;
        // Set by hand so that rows without a load key show the list being laid over existing
        // settings: "fail=close" must leave this 2.
        settings.loadSeconds = 2.0f;
        const std::string error = settings.ApplyList(c.list);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "");
        } else {
            // Only a fragment is looked for, so the rest of the wording can change freely.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        EXPECT_FLOAT_EQ(settings.fill, c.fill);
        EXPECT_FLOAT_EQ(settings.loadSeconds, c.load);
        EXPECT_FLOAT_EQ(settings.lengthSeconds, c.length);
        EXPECT_EQ(settings.failure, c.failure);
    }
}

TEST(AdStandInSettingsTest, NoFillIsAFillOfNothing) {
    AdStandInSettings settings;
    // A fill other than 0 or 1 shows that the value is passed through, and that NoFill then
    // overrides it.
    settings.fill = 0.8f;
    EXPECT_FLOAT_EQ(settings.effectiveFill(), 0.8f);
    settings.failure = AdFailure::NoFill;
    EXPECT_FLOAT_EQ(settings.effectiveFill(), 0.0f);
}

TEST(AdStandInSettingsTest, TheBuildSettingsFileKeepsDefaultsForWhatIsBadAndSaysWhich) {
    struct Case {
        const char* json;
        // A fragment expected in the log, mostly the dotted path of the bad key; empty means that
        // nothing at all may be logged.
        const char* logged;
        float fill;
        float length;
        AdFailure failure;
    };
    // Foreign keys such as "profileKey" and an absent advertising section pass silently, while a
    // wrong type, a value out of range or text that is not JSON is logged. In the second row all
    // three values are bad, yet only the message for fill is looked for.
    const Case cases[] = {
        {R"({"profileKey":"x","advertising":{"sdkKey":"k","standIn":{"fill":0.25,)"
         R"("loadSeconds":3,"lengthSeconds":8,"failure":"show"}}})",
         "", 0.25f, 8.0f, AdFailure::Show},
        {R"({"advertising":{"standIn":{"fill":2,"lengthSeconds":"long","failure":"often"}}})",
         "advertising.standIn.fill", 1.0f, 15.0f, AdFailure::None},
        {R"({"advertising":{"standIn":{"lengthSeconds":-3}}})", "advertising.standIn.lengthSeconds",
         1.0f, 15.0f, AdFailure::None},
        {R"({"advertising":{"standIn":{"failure":7}}})", "advertising.standIn.failure", 1.0f,
         15.0f, AdFailure::None},
        {R"({"advertising":{"standIn":[]}})", "advertising.standIn", 1.0f, 15.0f, AdFailure::None},
        {R"({"profileKey":"x"})", "", 1.0f, 15.0f, AdFailure::None},
        {R"(not json)", "not a JSON object", 1.0f, 15.0f, AdFailure::None},
    };
    const TempDir dir("ads");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto file = dir.path() / "BuildSettings.json";
        TempDir::Write(file, c.json);
        // Created anew in each pass, so lines from an earlier case cannot satisfy or spoil this
        // one.
        const LogCapture log;
        const AdStandInSettings settings = AdStandInSettings::ReadBuildSettings(file);
        EXPECT_FLOAT_EQ(settings.fill, c.fill);
        EXPECT_FLOAT_EQ(settings.lengthSeconds, c.length);
        EXPECT_EQ(settings.failure, c.failure);
        if (std::string(c.logged).empty()) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
    // A file that does not exist also gives defaults; whether that is logged is not checked here.
    const AdStandInSettings missing = AdStandInSettings::ReadBuildSettings(dir.path() / "none");
    EXPECT_FLOAT_EQ(missing.fill, 1.0f);
}

// Ties the real asset to these numbers, so changing them in the file means changing them here.
// They equal the defaults, which is why the empty log matters: it shows that no value was refused
// and replaced.
TEST(AdStandInSettingsTest, TheShippedBuildSettingsReadWithoutComplaint) {
    const LogCapture log;
    const AdStandInSettings settings = AdStandInSettings::ReadBuildSettings(
        std::filesystem::path(GEMFALL_ASSETS_DIR) / "config" / "BuildSettings.json");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FLOAT_EQ(settings.fill, 1.0f);
    EXPECT_FLOAT_EQ(settings.lengthSeconds, 15.0f);
}

}  // namespace
}  // namespace gemfall::test
