// Swept movement: every object whose near edge the mover's box crosses on the
// straight path of one step is a contact; contacts are told in path order and
// the first one the mover is blocked by stops it, after which it slides along
// the other axis in a fresh call.
#include <queue>
#include <vector>

#include "objects/bimlo.h"
#include "objects/object.h"
#include "world/game.h"
#include "world/view.h"

namespace {

struct BLOCKINFO {
    CObject* object;
    int x;
    int y;
    int axis;
    int side;
    bool corner;
};

// Orders the queue so that the top is the contact the path reaches first.
struct BLOCKINFOCompare {
    bool leftward;
    bool upward;

    // True when a is taken before b.
    bool TakenBefore(const BLOCKINFO& a, const BLOCKINFO& b) const {
        if (a.x != b.x) return leftward ? a.x > b.x : a.x < b.x;
        if (a.y != b.y) return upward ? a.y > b.y : a.y < b.y;
        return !a.corner && b.corner;
    }
    // std::priority_queue puts the largest on top: "a < b" means b comes first.
    bool operator()(const BLOCKINFO& a, const BLOCKINFO& b) const { return TakenBefore(b, a); }
};

using CandidateQueue = std::priority_queue<BLOCKINFO, std::vector<BLOCKINFO>, BLOCKINFOCompare>;

// Reused between calls; a nested call (a block moving inside a contact)
// works above the caller's entries and leaves them as they were.
std::vector<BLOCKINFO>& LateralScratch() {
    static std::vector<BLOCKINFO> scratch;
    return scratch;
}

void Tell(CObject* mover, CObject* other, int side) {
    mover->OnCollide(other, side, true);
    other->OnCollide(mover, MirrorSide(side), false);
}

}  // namespace

int CGame::MoveObject(CObject* obj, int dx, int dy) {
    const int L = obj->x, T = obj->y, W = obj->width, H = obj->height;
    const int tx = L + dx, ty = T + dy;
    int result = 0;
    CandidateQueue queue(BLOCKINFOCompare{dx <= 0, dy <= 0});
    // The objects already dealt with in this call: a handful at most, so a
    // small flat set.
    CObject* dealtInline[16];
    std::vector<CObject*> dealtMore;
    int dealtCount = 0;
    auto firstTime = [&](CObject* o) {
        for (int i = 0; i < dealtCount && i < 16; ++i)
            if (dealtInline[i] == o) return false;
        for (CObject* d : dealtMore)
            if (d == o) return false;
        if (dealtCount < 16) {
            dealtInline[dealtCount] = o;
        } else {
            dealtMore.push_back(o);
        }
        ++dealtCount;
        return true;
    };

    // One walk over the set finds both axes' candidates. The horizontal ones
    // are queued after all vertical ones, in set order, as two separate walks
    // would queue them: equal contacts then come out of the queue alike.
    std::vector<BLOCKINFO>& lateral = LateralScratch();
    const size_t lateralStart = lateral.size();
    for (CObject* o : objects) {
        if (o == obj) continue;
        if (dy != 0) {
            int e, cx, yAt, side;
            bool met;
            if (dy < 0) {
                e = o->y + o->height;
                met = T + dy < e && e <= T;
                cx = met ? (e - T) * dx / dy + L : 0;
                yAt = e;
                side = SIDE_TOP;
            } else {
                e = o->y;
                met = T + H <= e && e < T + H + dy;
                cx = met ? (e - (T + H)) * dx / dy + L : 0;
                yAt = e - H;
                side = SIDE_BOTTOM;
            }
            if (met) {
                const int cr = cx + W;
                if (o->x < cr && o->x + o->width > cx) {
                    queue.push({o, cx, yAt, MOVE_BLOCKED_Y, side, false});
                } else if ((dx > 0 && o->x == cr) || (dx < 0 && o->x + o->width == cx)) {
                    queue.push({o, cx, yAt, 0, 0, true});
                }
            }
        }
        if (dx != 0) {
            int e, cy, xAt;
            bool met;
            if (dx < 0) {
                e = o->x + o->width;
                met = L + dx < e && e <= L;
                cy = met ? (e - L) * dy / dx + T : 0;
                xAt = e;
            } else {
                e = o->x;
                met = L + W <= e && e < L + W + dx;
                cy = met ? (e - (L + W)) * dy / dx + T : 0;
                xAt = e - W;
            }
            if (met) {
                const int cb = cy + H;
                if (o->y < cb && o->y + o->height > cy) {
                    lateral.push_back({o, xAt, cy, MOVE_BLOCKED_X, SIDE_LATERAL, false});
                } else if ((dy > 0 && o->y == cb) || (dy < 0 && o->y + o->height == cy)) {
                    lateral.push_back({o, xAt, cy, 0, 0, true});
                }
            }
        }
    }
    for (size_t i = lateralStart; i < lateral.size(); ++i)
        queue.push(lateral[i]);
    lateral.resize(lateralStart);
    if (dx < 0 && L + dx < 0) {
        queue.push({nullptr, 0, (0 - L) * dy / dx + T, MOVE_BLOCKED_X, 0, false});
    } else if (dx > 0 && L + W + dx > VIEW_WIDTH) {
        queue.push({nullptr, VIEW_WIDTH - W, (VIEW_WIDTH - (L + W)) * dy / dx + T, MOVE_BLOCKED_X,
                    0, false});
    }

    obj->x = tx;
    obj->y = ty;

    while (!queue.empty()) {
        const BLOCKINFO c = queue.top();
        queue.pop();
        if (!firstTime(c.object)) continue;

        if (c.corner) {
            int flag, side;
            if (obj == static_cast<CObject*>(hero)) {
                flag = MOVE_BLOCKED_Y;
                side = dy > 0 ? SIDE_BOTTOM : SIDE_TOP;
            } else {
                flag = MOVE_BLOCKED_X;
                side = SIDE_LATERAL;
            }
            Tell(obj, c.object, side);
            if (obj->IsBlockedBy(c.object)) {
                obj->x = c.x;
                obj->y = c.y;
                result = flag;
                break;
            }
            continue;
        }

        if (c.object != nullptr) Tell(obj, c.object, c.side);
        if (!obj->IsBlockedBy(c.object)) continue;
        obj->x = c.x;
        obj->y = c.y;
        result = c.axis;
        // Everything else touching the mover where it stopped is told too.
        while (!queue.empty()) {
            const BLOCKINFO& f = queue.top();
            if (f.corner || f.x != obj->x || f.y != obj->y) break;
            const BLOCKINFO follow = f;
            queue.pop();
            if (follow.object != nullptr) Tell(obj, follow.object, follow.side);
        }
        break;
    }

    if (result == MOVE_BLOCKED_X && obj->y != ty) {
        result |= MoveObject(obj, 0, ty - obj->y);
    } else if (result == MOVE_BLOCKED_Y && obj->x != tx) {
        result |= MoveObject(obj, tx - obj->x, 0);
    }
    return result;
}
