#pragma once
// Base of the application's managers: the one object of the class, held by value by its
// owner (the application), registers itself on construction and unregisters on
// destruction.

#include <cassert>

template <class T>
class TSingleton {
public:
    static T* GetSingleton() { return ms_Instance; }
    static T* GetSingletonPtr() { return ms_Instance; }

    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

protected:
    TSingleton() {
        assert(!ms_Instance && "a second instance of a singleton");
        ms_Instance = static_cast<T*>(this);
    }
    ~TSingleton() {
        if (ms_Instance == static_cast<T*>(this)) ms_Instance = nullptr;
    }

private:
    static inline T* ms_Instance = nullptr;
};
