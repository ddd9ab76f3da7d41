/*
 * Checks the banner list parser and the cache's file handling with literal text and a temporary
 * folder, so neither a server nor the engine is needed. The parser tests feed whole lists to Parse
 * and compare what survives. The cache tests turn addresses into file names first, then hand those
 * names to Save, Has and Prune, which is the order in which the cache is meant to be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "online/BannerCache.h"
#include "online/BannerList.h"

namespace gemfall::test {
namespace {

// The first line of a list is its switch; after it, every three lines are a type, an address and a
// product ID, told apart by position alone. Were empty lines removed first, "shop.a" in the
// empty-line case would slide into the address's place and shift the lines after it.
TEST(BannerListTest, ReadsTriplesByPositionSkippingEmptyLinesAndUnknownTypes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"one banner", "1\n1\nhttp://h/a.png\nshop.a", {"shop.a"}},
        {"CR LF lines", "1\r\n1\r\nhttp://h/a.png\r\nshop.a\r\n", {"shop.a"}},
        {"a fourth and fifth line start a second triple",
         "1\n1\nhttp://h/a.png\nshop.a\n2\nhttp://h/b.mp4",
         {"shop.a"}},
        {"both kinds",
         "1\n1\nhttp://h/a.png\nshop.a\n2\nhttp://h/b.mp4\nshop.b",
         {"shop.a", "shop.b"}},
        // The empty line takes the address's place: the triple has none.
        {"an empty line keeps its place", "1\n1\n\nshop.a\n1\nhttp://h/c.png\nshop.c", {"shop.c"}},
        {"an unknown type is passed over",
         "1\n7\nhttp://h/a.png\nshop.a\n1\nhttp://h/c.png\nshop.c",
         {"shop.c"}},
        {"no entries", "1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto banners = BannerList::Parse(c.text);
        // An enabled list without entries is still a value, an empty one; only a refused list has
        // none.
        ASSERT_TRUE(banners.has_value());
        std::vector<std::string> ids;
        for (const BannerInfo& banner : *banners) {
            ids.push_back(banner.productID);
        }
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_EQ((*BannerList::Parse("1\n2\nhttp://h/b.mp4\nshop.b"))[0].bannerType, 2);
}

// A type that isn't a number refuses the whole list, while an unknown number such as 7 costs only
// its own triple. The switch has to be exactly "1": a carriage return after it is accepted, a
// space is not.
TEST(BannerListTest, AListSwitchedOffOrWithABadTypeLineGivesNothing) {
    for (const char* text : {"0\n1\nhttp://h/a.png\nshop.a", "", "yes\n1\nhttp://h/a.png\nx",
                             "1\none\nhttp://h/a.png\nshop.a", "1 \n1\nhttp://h/a.png\nx"}) {
        EXPECT_FALSE(BannerList::Parse(text).has_value()) << text;
    }
    EXPECT_TRUE(BannerList::IsEnabled("1\r\n"));
    EXPECT_FALSE(BannerList::IsEnabled("0\n1\nx\ny"));
}

TEST(BannerListTest, ALongListIsCutAtItsLimit) {
    // There is no line break after the switch because each entry brings its own in front. The 40
    // entries must stay above kMaxEntries, or nothing would be cut.
    std::string text = "1";
    for (int i = 0; i < 40; ++i) {
        text += "\n1\nhttp://h/" + std::to_string(i) + ".png\nshop" + std::to_string(i);
    }
    EXPECT_EQ(BannerList::Parse(text)->size(), BannerList::kMaxEntries);
}

TEST(BannerCacheTest, NamesComeFromTheAddressNeverItsPath) {
    struct Case {
        const char* url;
        const char* kind;
    };
    for (const Case& c : {Case{"http://h/a.png", ".png"}, Case{"http://h/A.JPEG?x=1", ".jpg"},
                          Case{"https://h/v/clip.mp4#t", ".mp4"}, Case{"http://h/x.avi", ".avi"},
                          Case{"http://h/../../bannerinfo3.txt", ""},
                          Case{"http://h/a.png.exe", ""}, Case{"http://h/pngs", ""}}) {
        SCOPED_TRACE(c.url);
        const std::string name = BannerCache::FileNameFor(c.url);
        // An empty name is how FileNameFor refuses an address, so the checks on a name's shape
        // don't apply.
        if (*c.kind == '\0') {
            EXPECT_TRUE(name.empty());
            continue;
        }
        // 21 characters are 17 and a four-character ending. The first slash, backslash or dot must
        // then be at index 17, which rules out one anywhere before the ending.
        EXPECT_EQ(name.size(), 21u);
        EXPECT_TRUE(name.ends_with(c.kind));
        EXPECT_EQ(name.find_first_of("/\\."), name.size() - 4) << "one dot, no separator";
    }
    // A climb or a slash in the address changes only the digest.
    const std::string climbing = BannerCache::FileNameFor("http://h/../../../etc/evil.png");
    EXPECT_EQ(climbing.find(".."), std::string::npos);
    EXPECT_NE(climbing, BannerCache::FileNameFor("http://h/evil.png"));
    EXPECT_EQ(BannerCache::FileNameFor("http://h/a.png"),
              BannerCache::FileNameFor("http://h/a.png"));
}

TEST(BannerCacheTest, SavesWholeFilesAndPrunesOnlyItsOwnThatAreNoLongerListed) {
    const TempDir folder;
    const BannerCache cache(folder.path() / "banners");
    const std::string kept = BannerCache::FileNameFor("http://h/kept.png");
    const std::string dropped = BannerCache::FileNameFor("http://h/dropped.mp4");
    std::string why;
    ASSERT_TRUE(cache.Save(kept, "picture", &why)) << why;
    ASSERT_TRUE(cache.Save(dropped, "video", &why)) << why;
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Prune runs.
    std::ofstream(cache.folder() / "notes.txt") << "not the cache's";
    EXPECT_TRUE(cache.Has(kept));
    cache.Prune({kept});
    EXPECT_TRUE(cache.Has(kept));
    EXPECT_FALSE(cache.Has(dropped));
    EXPECT_TRUE(std::filesystem::exists(cache.folder() / "notes.txt"));
    EXPECT_TRUE(BannerCache::IsPicture(kept));
    EXPECT_TRUE(BannerCache::IsVideo(dropped));
    // Joining an empty name to the folder gives the folder itself, which exists, so Has must not
    // settle for a bare check of existence.
    EXPECT_FALSE(cache.Has(""));
}

}  // namespace
}  // namespace gemfall::test
