#pragma once
// Bounds how many sessions read the database at once, and lets the
// checkpointer find a moment when none does.
//
//   gate.Enter() / gate.Leave()    one session's reads; at most kReaders at a time (use ReadGate::Pass)
//   gate.Close() / gate.Open()     the checkpointer's moment: waits until no session reads, holds new ones off
//
// Why a bound: a database in WAL mode has four marks that readers share to tell
// a checkpoint how far it may copy. With more readers than marks at all times,
// the marks are never moved on, checkpoints copy nothing and the log grows
// without end. A few readers at a time read as fast (each read is short) and
// always leave a mark free.
//
// Thread safety: every operation may run on any thread.

#include <condition_variable>
#include <mutex>

class ReadGate {
public:
    static constexpr int kReaders = 2;

    void Enter();
    void Leave();
    void Close();
    void Open();

    // Holds one reader's place for its scope.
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
    std::mutex m_lock;
    std::condition_variable m_readerMayEnter;
    std::condition_variable m_allLeft;
    int m_reading = 0;
    bool m_closed = false;
};
