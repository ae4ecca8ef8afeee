#pragma once
// Shared ownership of engine objects (nodes, actions, textures, frames, fonts) by
// an intrusive count: the count lives in the object, and IntrusivePtr<T> is the
// owning pointer, like std::shared_ptr but with no separate control block.
//
// Why intrusive: the scene graph hands out plain pointers everywhere (a child
// found by tag, a node's parent, an action's target, the node a call-back runs
// on), and any plain pointer to a live object can become an owner again simply by
// wrapping it. With std::shared_ptr that would need enable_shared_from_this on
// every class and would break for objects not yet owned. The count is one int and
// is not atomic: main thread only.
//
// RefCounted                 base class; an object starts with no owner and deletes itself
//                            when its last owner lets go
//   retain() / release()     add or drop one owner (IntrusivePtr does this for you)
//   referenceCount()         current number of owners
// IntrusivePtr<T>
//   IntrusivePtr<T> p(raw)   take an owner of raw (may be null); a raw pointer to a live object
//                            may be wrapped any number of times
//   p.get() / -> / *         the object
//   p.reset()                let go
//   p.detach()               give up ownership without releasing
// makeIntrusive<T>(args...)  allocate (null instead of throwing); no init()
// create<T>(args...)         allocate, then T::init(args...); null when either fails

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() { ++m_refs; }
    void release() {
        if (--m_refs == 0) delete this;
    }
    int referenceCount() const { return m_refs; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    int m_refs = 0;
};

template <class T>
class IntrusivePtr {
public:
    IntrusivePtr() = default;
    IntrusivePtr(std::nullptr_t) {}
    IntrusivePtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    IntrusivePtr(const IntrusivePtr& o) : IntrusivePtr(o.m_p) {}
    IntrusivePtr(IntrusivePtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U>
    IntrusivePtr(const IntrusivePtr<U>& o) : IntrusivePtr(static_cast<T*>(o.get())) {}
    template <class U>
    IntrusivePtr(IntrusivePtr<U>&& o) noexcept : m_p(o.detach()) {}
    ~IntrusivePtr() { reset(); }

    IntrusivePtr& operator=(IntrusivePtr o) noexcept {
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

    friend bool operator==(const IntrusivePtr& a, const IntrusivePtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const IntrusivePtr& a, const T* b) { return a.m_p == b; }
    friend bool operator==(const IntrusivePtr& a, std::nullptr_t) { return a.m_p == nullptr; }

private:
    T* m_p = nullptr;
};

template <class T, class... A>
IntrusivePtr<T> makeIntrusive(A&&... args) {
    return IntrusivePtr<T>(new (std::nothrow) T(std::forward<A>(args)...));
}

template <class T, class... A>
IntrusivePtr<T> create(A&&... args) {
    IntrusivePtr<T> p(new (std::nothrow) T());
    if (p && !p->init(std::forward<A>(args)...)) p.reset();
    return p;
}

}  // namespace engine
