#pragma once
// A detached worker thread: its body waits until the object is released and
// then runs the subclass's Run() once. onStart() on an idle object starts the
// body again.
//
// Teardown: the destructor stops a body that still waits (Run() is then never
// called), sets running false so that a Run() loop polling IsRunning() ends,
// and waits until the body has left the object. Subclasses whose Run() may
// still be going when they are destroyed should call stopThread() first in
// their own destructor, so Run() never sees a half-destroyed object.
#include <pthread.h>

#include <memory>

class CThread {
public:
    explicit CThread(bool release);
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    virtual void Run() = 0;

    // Creates the detached thread. On a body that still waits for release it
    // does nothing; while Run() is going (also from inside Run()) the body
    // runs Run() once more afterwards. False when the thread could not be
    // created or teardown has begun.
    bool onStart();  // any thread

    bool IsRunning() const;         // any thread
    void SetRunning(bool running);  // any thread
    bool IsRelease() const;         // any thread
    void SetRelease(bool release);  // any thread
    bool DeleteOnExit() const;      // any thread
    void SetDeleteOnExit(bool del); // any thread
    bool IsDestructor() const;      // any thread

protected:
    // Marks teardown, ends a waiting body, asks a running Run() to stop
    // (running false) and waits until the body is done. Safe to call twice;
    // does not wait when called from the body's own thread.
    void stopThread();

private:
    struct State;
    static void* threadBody(void* arg);

    std::shared_ptr<State> m_state;
};
