#pragma once

#include <string>

namespace gemfall {

// A Hangul input method of our own for keyboards without one: the 2-set
// layout puts a jamo on each Latin key, and the jamo typed in a row are
// composed into syllables as they come (a final consonant moves on to the
// next syllable when a vowel follows it). Backspace takes back the last jamo
// of the syllable being composed, not the whole syllable.
class HangulComposer {
public:
    // The compatibility jamo the 2-set layout puts on a typed Latin letter
    // (Shift gives the tense consonants and the two diphthongs), or 0.
    static char32_t JamoForKey(char32_t latin);

    // Adds one jamo; returns what it finished (a syllable or a lone jamo
    // that cannot take it), empty when it joined the syllable being composed.
    std::string Feed(char32_t jamo);
    // Takes the last jamo off the syllable being composed; false when there
    // is none.
    bool Backspace();
    // Ends the composition and returns it.
    std::string Commit();
    // The syllable being composed as it would be committed now.
    std::string composition() const;
    bool empty() const { return initial_ == 0 && vowel1_ == 0; }

private:
    // Compatibility jamo, 0 where absent; they are always typed in this
    // order, so backspace clears the last one set.
    char32_t initial_ = 0;
    char32_t vowel1_ = 0;
    char32_t vowel2_ = 0;
    char32_t final1_ = 0;
    char32_t final2_ = 0;

    std::string FeedConsonant(char32_t consonant);
    std::string FeedVowel(char32_t vowel);
    void Clear() { initial_ = vowel1_ = vowel2_ = final1_ = final2_ = 0; }
};

}  // namespace gemfall
