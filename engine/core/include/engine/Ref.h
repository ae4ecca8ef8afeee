#pragma once
// Intrusive reference count shared by nodes, actions, textures, frames and fonts.
// An object starts with no owner; RefPtr takes the first one. The object deletes
// itself when its last owner lets go. Main thread only.
//
//   retain()           add one owner
//   release()          drop one owner; deletes the object at zero
//   referenceCount()   current number of owners

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_refs; }
    void release() {
        if (--m_refs == 0) delete this;
    }
    int referenceCount() const { return m_refs; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int m_refs = 0;
};

}  // namespace engine
