#pragma once
// The pool of tree sprites: 160 entries, ten per tree kind. Entry index
// kind * 10 + n (n = 0 ... 9) belongs to kind index / 10 and to the sprite with
// tag index + 5, so the pool's sprites carry the tags 5 ... 164. All start free.
//
//   TreePool::kFirstTag, kLastTag, kPerKind, kKinds, kEntries   the pool's shape
//   reset()                      every entry free
//   getTargetTag(kind)           take the first free entry of the kind (lowest n); its tag,
//                                or kNoTag (all bits set) when all ten are in use or the kind is unknown
//   releaseTargetTag(tag)        free the entry of a tag; a tag outside 5 ... 164 is ignored
//   getTargetTagIndex(tag)       tag - 5 for a pool tag, else -1
//   isInUse(tag)                 true when the tag's entry is taken
//   tagOf(kind, n)               the tag of the n-th sprite of a kind
//   TreePool::TreeKind           the kinds: 0 ... 14 draw "tree01.png" ... "tree15.png", 15 "tree_end.png"

class TreePool {
public:
    enum TreeKind {
        TREE_KIND_01 = 0,
        TREE_KIND_02,
        TREE_KIND_03,
        TREE_KIND_04,
        TREE_KIND_05,
        TREE_KIND_06,
        TREE_KIND_07,
        TREE_KIND_08,
        TREE_KIND_09,
        TREE_KIND_10,
        TREE_KIND_11,
        TREE_KIND_12,
        TREE_KIND_13,
        TREE_KIND_14,
        TREE_KIND_15,
        TREE_KIND_END = 15,
    };

    static constexpr int kKinds = 16;
    static constexpr int kPerKind = 10;
    static constexpr int kEntries = kKinds * kPerKind;
    static constexpr int kFirstTag = 5;
    static constexpr int kLastTag = kFirstTag + kEntries - 1;
    static constexpr unsigned int kNoTag = ~0u;

    struct _tTreePoolData {
        int kind;
        int tag;
        bool inUse;
    };

    TreePool();
    void reset();
    unsigned int getTargetTag(int kind);
    void releaseTargetTag(int tag);
    static int getTargetTagIndex(int tag);
    bool isInUse(int tag) const;
    static int tagOf(int kind, int n) { return kind * kPerKind + n + kFirstTag; }

private:
    _tTreePoolData m_entries[kEntries];
};
