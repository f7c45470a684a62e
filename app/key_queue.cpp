#include "app/key_queue.h"

void CKeyQueue::Change(int mask) {
    if (mask != Latest()) waiting.push_back(mask);
}

void CKeyQueue::Flush(const std::function<void(int mask)>& send) {
    // Taken out first: a change given while they go waits for the next tick.
    std::vector<int> now;
    now.swap(waiting);
    for (const int mask : now) {
        sent = mask;
        send(mask);
    }
}

void CKeyQueue::Reset(int held) {
    waiting.clear();
    sent = held;
}
