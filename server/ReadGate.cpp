#include "ReadGate.h"

void ReadGate::Enter() {
    std::unique_lock lock(m_lock);
    m_readerMayEnter.wait(lock, [this] { return !m_closed && m_reading < kReaders; });
    ++m_reading;
}

void ReadGate::Leave() {
    std::unique_lock lock(m_lock);
    --m_reading;
    if (m_closed) {
        if (m_reading == 0) m_allLeft.notify_one();
    } else {
        m_readerMayEnter.notify_one();
    }
}

void ReadGate::Close() {
    std::unique_lock lock(m_lock);
    m_closed = true;
    m_allLeft.wait(lock, [this] { return m_reading == 0; });
}

void ReadGate::Open() {
    std::unique_lock lock(m_lock);
    m_closed = false;
    m_readerMayEnter.notify_all();
}
