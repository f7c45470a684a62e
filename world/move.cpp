// Swept movement: every object whose near edge the mover's box crosses on the
// straight path of one step is a contact; contacts are told in path order and
// the first one the mover is blocked by stops it, after which it slides along
// the other axis in a fresh call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The candidates of one call: a priority queue as std::priority_queue keeps
// one (push_heap and pop_heap over a vector, so equal candidates come out
// alike), held in a vector that every call shares so that a step allocates
// nothing. A nested call (a block moving inside a contact) works above the
// caller's region and gives it back on return.
class CCandidateQueue {
public:
    explicit CCandidateQueue(BLOCKINFOCompare order)
        : order(order), heap(Scratch()), start(heap.size()) {}
    ~CCandidateQueue() { heap.resize(start); }
    CCandidateQueue(const CCandidateQueue&) = delete;
    CCandidateQueue& operator=(const CCandidateQueue&) = delete;

    bool empty() const { return heap.size() == start; }
    // Valid until the next push or pop, here or in a nested call.
    const BLOCKINFO& top() const { return heap[start]; }
    void push(const BLOCKINFO& c) {
        heap.push_back(c);
        std::push_heap(heap.begin() + static_cast<std::ptrdiff_t>(start), heap.end(), order);
    }
    void pop() {
        std::pop_heap(heap.begin() + static_cast<std::ptrdiff_t>(start), heap.end(), order);
        heap.pop_back();
    }

private:
    static std::vector<BLOCKINFO>& Scratch() {
        static std::vector<BLOCKINFO> scratch;
        return scratch;
    }
    BLOCKINFOCompare order;
    std::vector<BLOCKINFO>& heap;
    size_t start;
};

// The mover's box where the call found it, and the step it is asked to take.
struct SWEEP {
    int left;
    int top;
    int width;
    int height;
    int dx;
    int dy;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};

// Reused between calls; a nested call (a block moving inside a contact)
// works above the caller's entries and leaves them as they were.
std::vector<BLOCKINFO>& LateralScratch() {
    static std::vector<BLOCKINFO> scratch;
    return scratch;
}

// The contact, if any, of the mover's leading top or bottom edge with o's
// facing edge. Where that edge is crossed, the mover's box either overlaps o
// sideways (a floor or a ceiling) or only touches it corner to corner.
void FindVerticalContact(const SWEEP& s, CObject* o, CCandidateQueue& queue) {
    int edge, moverX, moverY, side;
    if (s.dy < 0) {
        edge = o->y + o->height;
        if (!(s.top + s.dy < edge && edge <= s.top)) return;
        moverX = (edge - s.top) * s.dx / s.dy + s.left;
        moverY = edge;
        side = SIDE_TOP;
    } else {
        edge = o->y;
        if (!(s.Bottom() <= edge && edge < s.Bottom() + s.dy)) return;
        moverX = (edge - s.Bottom()) * s.dx / s.dy + s.left;
        moverY = edge - s.height;
        side = SIDE_BOTTOM;
    }
    const int moverRight = moverX + s.width;
    if (o->x < moverRight && o->x + o->width > moverX) {
        queue.push({o, moverX, moverY, MOVE_BLOCKED_Y, side, false});
    } else if ((s.dx > 0 && o->x == moverRight) || (s.dx < 0 && o->x + o->width == moverX)) {
        queue.push({o, moverX, moverY, 0, 0, true});
    }
}

// The same for the mover's leading left or right edge.
void FindLateralContact(const SWEEP& s, CObject* o, std::vector<BLOCKINFO>& lateral) {
    int edge, moverX, moverY;
    if (s.dx < 0) {
        edge = o->x + o->width;
        if (!(s.left + s.dx < edge && edge <= s.left)) return;
        moverY = (edge - s.left) * s.dy / s.dx + s.top;
        moverX = edge;
    } else {
        edge = o->x;
        if (!(s.Right() <= edge && edge < s.Right() + s.dx)) return;
        moverY = (edge - s.Right()) * s.dy / s.dx + s.top;
        moverX = edge - s.width;
    }
    const int moverBottom = moverY + s.height;
    if (o->y < moverBottom && o->y + o->height > moverY) {
        lateral.push_back({o, moverX, moverY, MOVE_BLOCKED_X, SIDE_LATERAL, false});
    } else if ((s.dy > 0 && o->y == moverBottom) || (s.dy < 0 && o->y + o->height == moverY)) {
        lateral.push_back({o, moverX, moverY, 0, 0, true});
    }
}

// The view's left and right edges, met as contacts with no object.
void FindViewEdge(const SWEEP& s, CCandidateQueue& queue) {
    if (s.dx < 0 && s.left + s.dx < 0) {
        queue.push({nullptr, 0, (0 - s.left) * s.dy / s.dx + s.top, MOVE_BLOCKED_X, 0, false});
    } else if (s.dx > 0 && s.Right() + s.dx > VIEW_WIDTH) {
        queue.push({nullptr, VIEW_WIDTH - s.width, (VIEW_WIDTH - s.Right()) * s.dy / s.dx + s.top,
                    MOVE_BLOCKED_X, 0, false});
    }
}

// Reused between calls, like the lateral scratch.
std::vector<CObject*>& NearScratch() {
    static std::vector<CObject*> scratch;
    return scratch;
}

// Every contact of the step, queued in path order. One walk over the
// objects finds both axes' candidates; the lateral ones are queued after all
// vertical ones, in set order, as two separate walks would queue them, so
// that equal contacts come out of the queue alike.
//
// Any contact, corner ones included, lies inside or on the edge of the box
// the mover sweeps (boxes are never of negative size), so only the objects
// that meet that box are walked: they meet the same tests in the same order.
void FindContacts(const CGame& game, const CObject* mover, const SWEEP& s, CCandidateQueue& queue) {
    std::vector<CObject*>& near = NearScratch();
    const size_t nearStart = near.size();
    game.FindNear(mover, std::min(s.left, s.left + s.dx), std::min(s.top, s.top + s.dy),
                  std::max(s.Right(), s.Right() + s.dx), std::max(s.Bottom(), s.Bottom() + s.dy),
                  &near);
    std::vector<BLOCKINFO>& lateral = LateralScratch();
    const size_t lateralStart = lateral.size();
    for (size_t i = nearStart; i < near.size(); ++i) {
        CObject* o = near[i];
        if (s.dy != 0) FindVerticalContact(s, o, queue);
        if (s.dx != 0) FindLateralContact(s, o, lateral);
    }
    near.resize(nearStart);
    for (size_t i = lateralStart; i < lateral.size(); ++i)
        queue.push(lateral[i]);
    lateral.resize(lateralStart);
    FindViewEdge(s, queue);
}

// The objects already dealt with in one call: a handful at most, so a small
// flat set.
class CDealtWith {
public:
    // True the first time o is seen; o is then remembered.
    bool FirstTime(CObject* o) {
        for (int i = 0; i < count && i < INLINE; ++i)
            if (inlined[i] == o) return false;
        for (CObject* d : more)
            if (d == o) return false;
        if (count < INLINE) {
            inlined[count] = o;
        } else {
            more.push_back(o);
        }
        ++count;
        return true;
    }

private:
    static constexpr int INLINE = 16;
    CObject* inlined[INLINE];
    std::vector<CObject*> more;
    int count = 0;
};

void Tell(CObject* mover, CObject* other, int side) {
    mover->OnCollide(other, side, true);
    other->OnCollide(mover, MirrorSide(side), false);
}

// Takes the contacts in path order with the mover standing at its target:
// each is told to both parties, and the first the mover is blocked by puts it
// back where it met it. Returns the axis that stopped it, or 0.
int ResolveContacts(CObject* mover, bool isHero, int dy, CCandidateQueue& queue) {
    CDealtWith dealtWith;
    while (!queue.empty()) {
        const BLOCKINFO c = queue.top();
        queue.pop();
        if (!dealtWith.FirstTime(c.object)) continue;

        if (c.corner) {
            // The hero takes a corner as a floor or a ceiling, so it lands on
            // a ledge it only just reaches and bumps a block it jumps at
            // diagonally from below; every other mover turns there as at a
            // wall.
            int axis = MOVE_BLOCKED_X, side = SIDE_LATERAL;
            if (isHero) {
                axis = MOVE_BLOCKED_Y;
                side = dy > 0 ? SIDE_BOTTOM : SIDE_TOP;
            }
            Tell(mover, c.object, side);
            if (!mover->IsBlockedBy(c.object)) continue;
            mover->x = c.x;
            mover->y = c.y;
            return axis;
        }

        if (c.object != nullptr) Tell(mover, c.object, c.side);
        if (!mover->IsBlockedBy(c.object)) continue;
        mover->x = c.x;
        mover->y = c.y;
        // Everything else touching the mover where it stopped is told too.
        while (!queue.empty()) {
            const BLOCKINFO& f = queue.top();
            if (f.corner || f.x != mover->x || f.y != mover->y) break;
            const BLOCKINFO follow = f;
            queue.pop();
            if (follow.object != nullptr) Tell(mover, follow.object, follow.side);
        }
        return c.axis;
    }
    return 0;
}

}  // namespace

void CGame::FindNear(const CObject* except, int left, int top, int right, int bottom,
                     std::vector<CObject*>* out) const {
    auto meets = [&](const CObject* o) {
        return !(o->x > right || o->x + o->width < left || o->y > bottom ||
                 o->y + o->height < top || o == except);
    };
    if (fullScan) {
        for (CObject* o : inOrder)
            if (meets(o)) out->push_back(o);
        return;
    }
    // The cells that hold a corner whose box can reach the area (a cell's
    // size to the left and above it); a span as wide as the ring takes every
    // column (or row) once. Then the large objects.
    // (Rounded down on both sides of zero, so the spans come out right.)
    const uint32_t x0 = CellIndex(left - CELL + scrollX), x1 = CellIndex(right + scrollX);
    const uint32_t y0 = CellIndex(top - CELL), y1 = CellIndex(bottom);
    const uint32_t columns = std::min(x1 - x0 + 1, RING), rows = std::min(y1 - y0 + 1, RING);
    const size_t start = out->size();
    for (uint32_t j = 0; j < rows; ++j) {
        const uint32_t row = ((y0 + j) & (RING - 1)) * RING;
        for (uint32_t i = 0; i < columns; ++i) {
            for (CObject* o : cells[row + ((x0 + i) & (RING - 1))])
                if (meets(o)) out->push_back(o);
        }
    }
    for (CObject* o : cells[LARGE])
        if (meets(o)) out->push_back(o);
    // A handful at most: the set's order by insertion.
    for (size_t i = start + 1; i < out->size(); ++i) {
        CObject* o = (*out)[i];
        size_t k = i;
        for (; k > start && std::less<CObject*>()(o, (*out)[k - 1]); --k)
            (*out)[k] = (*out)[k - 1];
        (*out)[k] = o;
    }
}

int CGame::MoveObject(CObject* obj, int dx, int dy) {
    const SWEEP sweep{obj->x, obj->y, obj->width, obj->height, dx, dy};
    const int targetX = sweep.left + dx, targetY = sweep.top + dy;
    CCandidateQueue queue(BLOCKINFOCompare{dx <= 0, dy <= 0});
    FindContacts(*this, obj, sweep, queue);

    // The contacts are told with the mover at its target, where a move
    // inside a contact must find it.
    obj->x = targetX;
    obj->y = targetY;
    Moved(obj);
    int result = ResolveContacts(obj, obj == static_cast<CObject*>(hero), dy, queue);
    if (obj->x != targetX || obj->y != targetY) Moved(obj);

    // Stopped on one axis, the mover slides on along the other.
    if (result == MOVE_BLOCKED_X && obj->y != targetY) {
        result |= MoveObject(obj, 0, targetY - obj->y);
    } else if (result == MOVE_BLOCKED_Y && obj->x != targetX) {
        result |= MoveObject(obj, targetX - obj->x, 0);
    }
    return result;
}
