/*
 * Checks which addresses Application::OpenURL accepts, what the opening program receives and what
 * is logged. The fixture sets a shell script as that program; it writes its argument count and
 * arguments to a file, which the tests wait for and compare with the address they passed. The last
 * test works without the fixture and sets no program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "TempDir.h"
#include "platform/core/Application.h"

namespace gemfall::test {
namespace {

// Points the opener at a script that writes how many arguments it got and
// each of them, one a line, into a file of the test's folder.
class OpenURLTest : public EngineTest {
protected:
    // The script writes to opened.tmp first and then renames it. Both names are in one folder, so
    // opened.txt appears complete, and a reader that waits for its existence cannot catch half of
    // the text.
    OpenURLTest() {
        TempDir::Write(script(), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                     (dir.path() / "opened.tmp").string() + "\"\nmv \"" +
                                     (dir.path() / "opened.tmp").string() + "\" \"" +
                                     opened().string() + "\"\n");
        // The script is started as a program of its own, which needs the execute permission.
        chmod(script().c_str(), 0755);
        Application::SetOpenURLProgram(script().string());
    }
    // Runs before the dir member is destroyed, so the setting is changed while the script's folder
    // object still exists.
    ~OpenURLTest() override { Application::SetOpenURLProgram(""); }

    std::filesystem::path script() const { return dir.path() / "opener.sh"; }
    std::filesystem::path opened() const { return dir.path() / "opened.txt"; }
    // What the script wrote, once it ran (it runs beside the test).
    std::string WaitForOpened() const {
        // Gives up after 500 waits of 10 ms, about five seconds, so a script that did not run
        // leads to a failed comparison and not to a hang.
        for (int i = 0; i < 500 && !std::filesystem::exists(opened()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return TempDir::Read(opened());
    }

    TempDir dir{"openurl"};
};

TEST_F(OpenURLTest, OnlyWebAddressesAreOpenedAndTheLogKeepsTheirQueryOut) {
    const char* refused[] = {
        "ftp://example.com/file?token=SECRET",
        "file:///etc/passwd?token=SECRET",
        "javascript:alert(1)//?token=SECRET",
        "-h https://example.com/?token=SECRET",
        "",
        "http:/example.com?token=SECRET",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // A fresh capture for each address, so the expected message has to come from this very
        // call.
        const LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(log.Contains("Refused"));
        EXPECT_FALSE(log.Contains("SECRET"));
    }
    const LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.com/page?token=SECRET#part"));
    // The leading 1 is the argument count. The program gets the address whole, with query and
    // fragment, while the log may show only the part before them.
    EXPECT_EQ(WaitForOpened(), "1\nhttps://example.com/page?token=SECRET#part\n");
    EXPECT_TRUE(log.Contains("https://example.com/page"));
    EXPECT_FALSE(log.Contains("SECRET"));
}

TEST_F(OpenURLTest, AnAddressWithShellCharactersArrivesAsOneArgumentUntouched) {
    // A shell would split this at the spaces and act on the special characters. One unchanged
    // argument shows that none has interpreted it.
    const std::string url =
        "http://example.com/a b?x=1&y=$(touch pwned);echo `id` | cat > out 'q' \"d\" *";
    EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(WaitForOpened(), "1\n" + url + "\n");
    // The touch command in the address would leave this file in the current folder, so both likely
    // folders are checked.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST(OpenURLHeadlessTest, HeadlessOpensNoBrowserUnlessAProgramWasSet) {
    EngineOptions options;
    // Built from untouched options, and no program is set, so the call has nothing to open the
    // address with.
    const Engine engine(std::move(options));
    const LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains("No browser"));
}

}  // namespace
}  // namespace gemfall::test
