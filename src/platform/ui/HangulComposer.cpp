/*
 * Turns Latin keys into jamo and builds Hangul syllables from them, one at a time. Feed sorts a
 * jamo into consonant or vowel; each either fills the next free slot of the open syllable or
 * commits that syllable and starts another. The slots keep the jamo as typed, so composition can
 * work out the character afresh on each call, and Commit is that character followed by clearing
 * the slots.
 */
#include "platform/ui/HangulComposer.h"

#include <array>
#include <utility>

#include "platform/ui/Utf8.h"

namespace gemfall {

namespace {

// Compatibility jamo: the consonants, then the vowels.
constexpr char32_t kFirstConsonant = 0x3131;
constexpr char32_t kLastConsonant = 0x314E;
constexpr char32_t kFirstVowel = 0x314F;
constexpr char32_t kLastVowel = 0x3163;
constexpr char32_t kFirstSyllable = 0xAC00;
constexpr int kVowelCount = 21;
// The 27 final consonants and, as index 0, no final at all.
constexpr int kFinalCount = 28;

bool IsConsonant(char32_t c) {
    return c >= kFirstConsonant && c <= kLastConsonant;
}

bool IsVowel(char32_t c) {
    return c >= kFirstVowel && c <= kLastVowel;
}

// Index of a consonant as the first sound of a syllable, or -1 for the
// clusters that only end one.
int InitialIndex(char32_t c) {
    static constexpr std::array<int, 30> kInitial = {0,  1,  -1, 2,  -1, -1, 3,  4,  5,  -1,
                                                     -1, -1, -1, -1, -1, -1, 6,  7,  8,  -1,
                                                     9,  10, 11, 12, 13, 14, 15, 16, 17, 18};
    return IsConsonant(c) ? kInitial[c - kFirstConsonant] : -1;
}

// Index of a consonant as the last sound of a syllable (1..27), or 0 for
// the three that never end one.
int FinalIndex(char32_t c) {
    if (!IsConsonant(c) || c == 0x3138 || c == 0x3143 || c == 0x3149) {
        return 0;
    }
    // Counts from 1 and closes the gaps left by the three consonants excluded above: 0x314E gives
    // 29 + 1 - 3 = 27, the last index.
    int index = static_cast<int>(c - kFirstConsonant) + 1;
    index -= c > 0x3138 ? 1 : 0;
    index -= c > 0x3143 ? 1 : 0;
    index -= c > 0x3149 ? 1 : 0;
    return index;
}

struct Pair {
    char32_t first;
    char32_t second;
    char32_t joined;
};

constexpr std::array kVowelPairs = {
    Pair{0x3157, 0x314F, 0x3158}, Pair{0x3157, 0x3150, 0x3159}, Pair{0x3157, 0x3163, 0x315A},
    Pair{0x315C, 0x3153, 0x315D}, Pair{0x315C, 0x3154, 0x315E}, Pair{0x315C, 0x3163, 0x315F},
    Pair{0x3161, 0x3163, 0x3162},
};

// Doubled consonants are not listed, as they have keys of their own: a second ㄱ after 각 commits 각
// and starts a new syllable.
constexpr std::array kFinalPairs = {
    Pair{0x3131, 0x3145, 0x3133}, Pair{0x3134, 0x3148, 0x3135}, Pair{0x3134, 0x314E, 0x3136},
    Pair{0x3139, 0x3131, 0x313A}, Pair{0x3139, 0x3141, 0x313B}, Pair{0x3139, 0x3142, 0x313C},
    Pair{0x3139, 0x3145, 0x313D}, Pair{0x3139, 0x314C, 0x313E}, Pair{0x3139, 0x314D, 0x313F},
    Pair{0x3139, 0x314E, 0x3140}, Pair{0x3142, 0x3145, 0x3144},
};

template <std::size_t N>
char32_t Join(const std::array<Pair, N>& pairs, char32_t first, char32_t second) {
    // With one jamo there is nothing to join, so it comes back as it is, even when it is 0.
    // Otherwise 0 means that the two do not combine.
    if (second == 0) {
        return first;
    }
    for (const Pair& pair : pairs) {
        if (pair.first == first && pair.second == second) {
            return pair.joined;
        }
    }
    return 0;
}

}  // namespace

char32_t HangulComposer::JamoForKey(char32_t latin) {
    // a..z, then the keys Shift changes.
    static constexpr std::array<char32_t, 26> kLower = {
        0x3141, 0x3160, 0x314A, 0x3147, 0x3137, 0x3139, 0x314E, 0x3157, 0x3151,
        0x3153, 0x314F, 0x3163, 0x3161, 0x315C, 0x3150, 0x3154, 0x3142, 0x3131,
        0x3134, 0x3145, 0x3155, 0x314D, 0x3148, 0x314C, 0x315B, 0x314B};
    switch (latin) {
        case U'Q':
            return 0x3143;
        case U'W':
            return 0x3149;
        case U'E':
            return 0x3138;
        case U'R':
            return 0x3132;
        case U'T':
            return 0x3146;
        case U'O':
            return 0x3152;
        case U'P':
            return 0x3156;
        default:
            break;
    }
    // A capital without a jamo of its own counts as its small letter. This has to follow the
    // switch, which would otherwise never see its capitals.
    if (latin >= U'A' && latin <= U'Z') {
        latin += U'a' - U'A';
    }
    return latin >= U'a' && latin <= U'z' ? kLower[latin - U'a'] : 0;
}

std::string HangulComposer::Feed(char32_t jamo) {
    if (IsConsonant(jamo)) {
        return FeedConsonant(jamo);
    }
    if (IsVowel(jamo)) {
        return FeedVowel(jamo);
    }
    // Neither consonant nor vowel: it ends the syllable and goes out right behind it.
    std::string out = Commit();
    Utf8::Append(out, jamo);
    return out;
}

std::string HangulComposer::FeedConsonant(char32_t consonant) {
    if (empty()) {
        initial_ = consonant;
        return {};
    }
    const bool syllable = initial_ != 0 && vowel1_ != 0;
    // A consonant that cannot end a syllable, such as ㄸ, falls through to the commit below and
    // opens the next one.
    if (syllable && final1_ == 0 && FinalIndex(consonant) != 0) {
        final1_ = consonant;
        return {};
    }
    if (syllable && final1_ != 0 && final2_ == 0 && Join(kFinalPairs, final1_, consonant) != 0) {
        final2_ = consonant;
        return {};
    }
    std::string out = Commit();
    initial_ = consonant;
    return out;
}

std::string HangulComposer::FeedVowel(char32_t vowel) {
    if (vowel1_ == 0) {
        vowel1_ = vowel;
        return {};
    }
    // Also joins two vowels typed without a consonant: ㅗ then ㅏ shows ㅘ.
    if (final1_ == 0 && vowel2_ == 0 && Join(kVowelPairs, vowel1_, vowel) != 0) {
        vowel2_ = vowel;
        return {};
    }
    // The last consonant of the syllable starts the next one: 각 + ㅏ is 가가.
    char32_t moved = 0;
    // Only the second half of a cluster moves: 닭 + ㅣ commits 달 and leaves 기 open. It must leave
    // its slot before Commit, or it would be written twice. With no final to move, the new vowel
    // stands alone.
    if (final2_ != 0) {
        moved = std::exchange(final2_, 0);
    } else if (final1_ != 0) {
        moved = std::exchange(final1_, 0);
    }
    std::string out = Commit();
    initial_ = moved;
    vowel1_ = vowel;
    return out;
}

bool HangulComposer::Backspace() {
    // Newest slot first: 닭 goes back to 달, 다, ㄷ and then nothing.
    for (char32_t* jamo : {&final2_, &final1_, &vowel2_, &vowel1_, &initial_}) {
        if (*jamo != 0) {
            *jamo = 0;
            return true;
        }
    }
    return false;
}

std::string HangulComposer::Commit() {
    std::string out = composition();
    Clear();
    return out;
}

std::string HangulComposer::composition() const {
    std::string out;
    const char32_t vowel = Join(kVowelPairs, vowel1_, vowel2_);
    if (initial_ != 0 && vowel != 0) {
        const char32_t last = Join(kFinalPairs, final1_, final2_);
        // Unicode orders syllables by initial, then vowel, then final. For 한 the indices are 18, 0
        // and 4: (18 * 21 + 0) * 28 + 4 = 10588, and 0xAC00 + 10588 is 0xD55C.
        const int syllable =
            (InitialIndex(initial_) * kVowelCount + static_cast<int>(vowel - kFirstVowel)) *
                kFinalCount +
            FinalIndex(last);
        Utf8::Append(out, kFirstSyllable + static_cast<char32_t>(syllable));
    } else if (initial_ != 0) {
        Utf8::Append(out, initial_);
    } else if (vowel != 0) {
        Utf8::Append(out, vowel);
    }
    return out;
}

}  // namespace gemfall
