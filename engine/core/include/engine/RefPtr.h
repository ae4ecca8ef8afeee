#pragma once
// Owning pointer to a Ref-counted object; copying adds an owner.
//
//   RefPtr<T> p(raw)         take an owner of raw (may be null); a raw pointer to a
//                            live object may be wrapped any number of times
//   p.get() / -> / *         the object
//   p.reset()                let go
//   makeRef<T>(args...)      allocate (null instead of throwing); no init()
//   create<T>(args...)       allocate, then T::init(args...); null when either fails

#include <cstddef>
#include <new>
#include <utility>

#include "engine/Ref.h"

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : m_p(o.detach()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() {
        T* p = m_p;
        m_p = nullptr;
        if (p) p->release();
    }
    // Gives up ownership without releasing; the caller now holds the owner.
    T* detach() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_p == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

private:
    T* m_p = nullptr;
};

template <class T, class... A>
RefPtr<T> makeRef(A&&... args) {
    return RefPtr<T>(new (std::nothrow) T(std::forward<A>(args)...));
}

template <class T, class... A>
RefPtr<T> create(A&&... args) {
    RefPtr<T> p(new (std::nothrow) T());
    if (p && !p->init(std::forward<A>(args)...)) p.reset();
    return p;
}

}  // namespace engine
