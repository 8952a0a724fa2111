#pragma once
// Lock primitives guarding the queues between threads.
#include <pthread.h>

class IMutex {
public:
    virtual ~IMutex() {}
    virtual void Lock() const = 0;
    virtual void Unlock() const = 0;
};

// A plain (non-recursive) POSIX mutex.
class MyMutex : public IMutex {
public:
    MyMutex();
    ~MyMutex() override;
    MyMutex(const MyMutex&) = delete;
    MyMutex& operator=(const MyMutex&) = delete;

    void Lock() const override;    // any thread
    void Unlock() const override;  // any thread

private:
    mutable pthread_mutex_t m_mutex;
};

// Holds the mutex for the lifetime of the object.
class Lock {
public:
    explicit Lock(const IMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~Lock() { m_mutex.Unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    const IMutex& m_mutex;
};
