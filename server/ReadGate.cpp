/*
 * Creates and destroys the read-write lock behind the gate.
 */
#include "ReadGate.h"

ReadGate::ReadGate() {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    // A waiting Close() holds off new readers.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    // With this kind of lock a thread already inside must not Enter() again: a Close() waiting in
    // between would block both.
    pthread_rwlock_init(&m_lock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

ReadGate::~ReadGate() { pthread_rwlock_destroy(&m_lock); }
