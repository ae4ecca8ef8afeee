/*
 * Hands out sprite tags per tree kind from a fixed array in which an entry's index alone settles
 * its kind and tag.
 */
#include "TreePool.h"

TreePool::TreePool() { reset(); }

void TreePool::reset() {
    // Entry 27 gets kind 2 and tag 32.
    for (int i = 0; i < kEntries; ++i) m_entries[i] = {i / kPerKind, i + kFirstTag, false};
}

unsigned int TreePool::getTargetTag(int kind) {
    if (kind < 0 || kind >= kKinds) return kNoTag;
    for (int n = 0; n < kPerKind; ++n) {
        _tTreePoolData& e = m_entries[kind * kPerKind + n];
        if (!e.inUse) {
            // Marked before the tag is returned, so the next call for this kind skips the entry.
            e.inUse = true;
            return static_cast<unsigned int>(e.tag);
        }
    }
    return kNoTag;
}

void TreePool::releaseTargetTag(int tag) {
    int index = getTargetTagIndex(tag);
    if (index >= 0) m_entries[index].inUse = false;
}

int TreePool::getTargetTagIndex(int tag) {
    if (tag < kFirstTag || tag > kLastTag) return -1;
    return tag - kFirstTag;
}

bool TreePool::isInUse(int tag) const {
    int index = getTargetTagIndex(tag);
    return index >= 0 && m_entries[index].inUse;
}
