#pragma once
// Singleton<T>: one instance of T, created with new on the first getInstance()
// (thread-safe static initialisation) and deleted through the virtual destructor
// at process exit. A class takes part by deriving from Singleton<itself>.

#include <memory>

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    // Never null.
    static T* getInstance() {
        static std::unique_ptr<T> s_singleton(new T());
        return s_singleton.get();
    }
};
