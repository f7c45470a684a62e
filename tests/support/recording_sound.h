// Tests link this in place of the real sound catalogue: every request the
// world makes is recorded, in order, instead of played.
#pragma once

#include <vector>

struct SOUNDREQUEST {
    bool music;  // PlayMusic when true, PlayEffect otherwise
    int id;
    bool operator==(const SOUNDREQUEST& o) const { return music == o.music && id == o.id; }
};

extern std::vector<SOUNDREQUEST> soundLog;

#include <iosfwd>
std::ostream& operator<<(std::ostream& os, const SOUNDREQUEST& r);

inline SOUNDREQUEST Effect(int id) {
    return {false, id};
}
inline SOUNDREQUEST Music(int id) {
    return {true, id};
}
