#pragma once
// Lets the checkpointer find a moment when no session is reading the database:
// sessions pass the gate (shared) around their reads, the checkpointer closes it
// (exclusive). A closing gate stops new readers, so a steady stream of them
// cannot keep it open.
//
//   gate.Enter() / gate.Leave()    a session's reads (shared); use ReadGate::Pass
//   gate.Close() / gate.Open()     the checkpointer's moment (exclusive)
//
// Thread safety: every operation may run on any thread.

#include <pthread.h>

class ReadGate {
public:
    ReadGate();
    ~ReadGate();
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    void Enter() { pthread_rwlock_rdlock(&m_lock); }
    void Leave() { pthread_rwlock_unlock(&m_lock); }
    void Close() { pthread_rwlock_wrlock(&m_lock); }
    void Open() { pthread_rwlock_unlock(&m_lock); }

    // Holds the gate shared for its scope.
    class Pass {
    public:
        explicit Pass(ReadGate& gate) : m_gate(gate) { m_gate.Enter(); }
        ~Pass() { m_gate.Leave(); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        ReadGate& m_gate;
    };

private:
    pthread_rwlock_t m_lock;
};
