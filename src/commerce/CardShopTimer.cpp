/*
 * Computes, in 64-bit seconds, whether the card shop's offer must be drawn again or how long it
 * still stands, and writes that wait as a clock.
 */
#include "commerce/CardShopTimer.h"

#include <algorithm>
#include <cstdio>

namespace gemfall {

int CardShopTimer::Lifetime(int refreshTime) {
    return std::max(refreshTime, 1);
}

CardShopTimer::Wait CardShopTimer::Next(int drawnAt, int refreshTime, int now, bool offerEmpty) {
    const long long lifetime = Lifetime(refreshTime);
    const long long left = static_cast<long long>(drawnAt) + lifetime - now;
    // Drawn at 1000 with 600 s: at 1100, 500 s remain; at 900, 700 exceeds 600, so it redraws.
    if (offerEmpty || left <= 0 || left > lifetime) {
        return {true, static_cast<int>(lifetime)};
    }
    return {false, static_cast<int>(left)};
}

std::string CardShopTimer::Clock(int seconds) {
    const int t = std::max(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", t / 3600, t % 3600 / 60, t % 60);
    return text;
}

}  // namespace gemfall
