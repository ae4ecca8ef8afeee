#pragma once
// The settings record (file "System").
//
//   VisitFields(record, visit)    visit every field in file order (used by MessagepackUtil)

#include <cstdint>

class DataSystem {
public:
    virtual ~DataSystem() = default;

    int32_t m_noticeVersion = 0;  // news notice version seen; the notice shows while it is 5 or less
    int32_t m_firstRun = 1;       // 1 on a new installation, 0 once the first game was started
    float m_volume = 1.0f;        // music and effects, 0.0 to 1.0
    float m_volume2 = 1.0f;       // written with the same value as m_volume; not read
    int32_t m_reserved1 = 0;
    int32_t m_reserved2 = 0;
    int32_t m_lv99Checkpoint = 0;  // highest Lv99 checkpoint reached, a multiple of 10
};

template <class Visitor>
void VisitFields(DataSystem& r, Visitor& visit) {
    visit(r.m_noticeVersion);
    visit(r.m_firstRun);
    visit(r.m_volume);
    visit(r.m_volume2);
    visit(r.m_reserved1);
    visit(r.m_reserved2);
    visit(r.m_lv99Checkpoint);
}
