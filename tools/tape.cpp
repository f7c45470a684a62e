/*
 * Turns tape text into steps, each with its line number, key mask and tick count. ReadTape goes
 * line by line: it cuts the comment, splits the rest into words, checks the count itself and
 * leaves the key word to ParseKeys. The first bad line ends the read, and the steps of the lines
 * before it stay in the caller's vector.
 */
#include "tools/tape.h"

#include <cctype>
#include <sstream>

#include "app/keys.h"

namespace {
constexpr long MAX_COUNT = 100000000;  // a tape longer than this is surely a typo
}

int ParseKeys(const std::string& word, std::string* reason) {
    if (word == "-") return 0;
    int mask = 0;
    for (char c : word) {
        int bit = 0;
        switch (c) {
            case 'U': bit = KEY_UP; break;
            case 'D': bit = KEY_DOWN; break;
            case 'L': bit = KEY_LEFT; break;
            case 'R': bit = KEY_RIGHT; break;
            case 'W': bit = KEY_JUMP; break;
            case 'Q': bit = KEY_FIRE; break;
            case 'E': bit = KEY_START; break;
            default:
                *reason = std::string("unknown key '") +
                          (std::isprint(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                                       : std::string("?")) +
                          "' (keys are U D L R W Q E, or - for none)";
                return -1;
        }
        // A bit already in the mask means the letter came before: "RR" stops at its second R.
        if (mask & bit) {
            *reason = std::string("key '") + c + "' given twice";
            return -1;
        }
        mask |= bit;
    }
    return mask;
}

bool ReadTape(std::istream& in, std::vector<TAPESTEP>* steps, std::string* error) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        const size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string countWord, keysWord, extra;
        if (!(words >> countWord)) continue;  // blank or comment only
        auto fail = [&](const std::string& reason) {
            *error = "tape:" + std::to_string(lineNo) + ": " + reason;
            return false;
        };
        if (!(words >> keysWord)) return fail("expected COUNT KEYS, e.g. \"30 RQ\"");
        if (words >> extra) return fail("unexpected \"" + extra + "\" after the keys");
        long count = 0;
        for (char c : countWord) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return fail("COUNT \"" + countWord + "\" is not a whole number of ticks");
            // The limit is tested after each digit, so count never gets past 1000000009, which
            // still fits a 32-bit long however many digits follow.
            count = count * 10 + (c - '0');
            if (count > MAX_COUNT) return fail("COUNT is larger than " + std::to_string(MAX_COUNT));
        }
        std::string reason;
        const int keys = ParseKeys(keysWord, &reason);
        if (keys < 0) return fail(reason);
        steps->push_back({lineNo, keys, count});
    }
    // The end of the tape also ends the loop; bad() tells a failed read from it. The failed line
    // was never counted, hence the + 1.
    if (in.bad()) {
        *error = "tape:" + std::to_string(lineNo + 1) + ": read error";
        return false;
    }
    return true;
}
