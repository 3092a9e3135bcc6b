#pragma once
// Base of the application's managers: the one object of the class, held by value by its
// owner (the application), registers itself on construction and unregisters on
// destruction.

#include <cassert>

template <class T>
class TSingleton {
public:
    // The cast happens here, on a finished object: inside the base's constructor the
    // object is not a T yet, and casting it there would be undefined.
    static T* GetSingleton() { return static_cast<T*>(ms_Instance); }
    static T* GetSingletonPtr() { return GetSingleton(); }

    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

protected:
    TSingleton() {
        assert(!ms_Instance && "a second instance of a singleton");
        ms_Instance = this;
    }
    ~TSingleton() {
        if (ms_Instance == this) ms_Instance = nullptr;
    }

private:
    static inline TSingleton* ms_Instance = nullptr;
};
