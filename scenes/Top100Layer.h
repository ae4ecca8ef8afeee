#pragma once
// Top100Layer: the rows of one ranking list (top 100 or around me, of one kind)
// from the ranking cache, 33 units a row from the top down: a white stripe behind
// every other row, the mark on the player's own row, and rank, name and score on
// each row the cache supplies; a row whose result the service verified shows the
// verified mark (a picture of its own) between the name and the score, at x 238
// (a name of 8 characters ends by x 222, a result of 3 digits starts after x 254).
// Its content size is 314 x 33n for n rows.
//
//   Top100Layer::create(request)   request: list type (0 top 100, 1 around me), kind
//   init(request)
//   getRowCount() / getOwnRow()    n, and the player's row (-1 when absent)
//   RankScale(rank)                the rank label's scale
//   RowY(n, i)                     centre y of row i of n
//
// Tags: s stripes (s = 0..ceil(n/2) - 1); 101 own-row mark; 102 + i row picture;
// 203 + i score; 304 + i rank and name; 405 + i verified mark.

#include <cstdint>
#include <utility>

#include "engine/base/RefCounted.h"
#include "engine/scene/Layer.h"

class Top100Layer : public engine::Layer {
public:
    enum { TAG_OWN_ROW = 101, TAG_ROW = 102, TAG_SCORE = 203, TAG_RANK = 304, TAG_VERIFIED = 405 };
    static constexpr float kVerifiedX = 238.0f;  // centre x of the verified mark

    static engine::IntrusivePtr<Top100Layer> create(const std::pair<int, int>& request);
    bool init() override;
    bool init(const std::pair<int, int>& request);

    int getRowCount() const { return m_rows; }
    int getOwnRow() const { return m_own_row; }
    static float RankScale(int64_t rank);
    static float RowY(int n, int i) {
        return 33.0f * static_cast<float>(n) - 17.0f - 33.0f * static_cast<float>(i);
    }

private:
    std::pair<int, int> m_request{0, 0};
    int m_rows = 0;
    int m_own_row = -1;
};
