/*
 * Runs a subclass's Run() on a detached pthread, with a state block owned jointly by object and
 * body. The phase goes from Idle to Waiting in onStart, to Running once released, and back to Idle
 * when the body leaves. One mutex guards the block, and its condition variable wakes both the
 * waiting body and a waiting teardown. A detached thread cannot be joined, so teardown waits for
 * Idle instead.
 */
#include "core/util/CThread.h"

#include <condition_variable>
#include <mutex>

namespace {
enum class Phase { Idle, Waiting, Running };
// The object whose body runs on this thread, null elsewhere. It lets stopThread notice a call from
// its own body, where waiting for Idle would never end.
thread_local const CThread* t_current = nullptr;
}  // namespace

// Shared between the object and its body, so the body never touches freed
// memory after the object is gone.
struct CThread::State {
    std::mutex mutex;
    std::condition_variable cond;
    pthread_t tid{};
    // True from construction, so it does not prove that a thread exists; phase tells that.
    bool running = true;
    bool release = false;
    bool deleteOnExit = false;
    bool destructor = false;
    bool again = false;  // onStart() while Run() was going: run once more
    Phase phase = Phase::Idle;
};

namespace {
// Freed by the body, or by onStart when no thread was created.
struct StartArg {
    CThread* self;
    std::shared_ptr<void> keep;
};
}  // namespace

CThread::CThread(bool release) : m_state(std::make_shared<State>()) { m_state->release = release; }

CThread::~CThread() { stopThread(); }

void CThread::stopThread() {
    State& s = *m_state;
    std::unique_lock<std::mutex> lk(s.mutex);
    s.destructor = true;
    s.running = false;
    s.cond.notify_all();
    if (t_current == this) return;
    s.cond.wait(lk, [&s] { return s.phase == Phase::Idle; });
}

bool CThread::onStart() {
    // A local reference: a delete-on-exit body may free the object before
    // pthread_create returns here.
    std::shared_ptr<State> state = m_state;
    State& s = *state;
    {
        std::lock_guard<std::mutex> lk(s.mutex);
        if (s.destructor) return false;
        if (s.phase == Phase::Waiting) return true;
        if (s.phase == Phase::Running) {
            s.again = true;
            return true;
        }
        s.running = true;
        // Set under the lock before the thread exists, so a second onStart() in between does not
        // create another.
        s.phase = Phase::Waiting;
    }
    auto* arg = new StartArg{this, state};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t tid;
    int rc = pthread_create(&tid, &attr, &CThread::threadBody, arg);
    pthread_attr_destroy(&attr);
    std::lock_guard<std::mutex> lk(s.mutex);
    if (rc != 0) {
        delete arg;
        s.running = false;
        s.phase = Phase::Idle;
        // A teardown may already be waiting on the Waiting phase set above.
        s.cond.notify_all();
        return false;
    }
    s.tid = tid;
    return true;
}

void* CThread::threadBody(void* p) {
    auto* arg = static_cast<StartArg*>(p);
    CThread* self = arg->self;
    std::shared_ptr<State> state = std::static_pointer_cast<State>(arg->keep);
    delete arg;
    State& s = *state;
    t_current = self;

    std::unique_lock<std::mutex> lk(s.mutex);
    for (;;) {
        s.cond.wait(lk, [&s] { return !s.running || s.release || s.destructor; });
        // A stop beats a release: with both set, the body leaves without calling Run().
        if (!s.running || !s.release || s.destructor) break;
        s.phase = Phase::Running;
        // Run() goes unlocked because the accessors it may poll take this same mutex.
        lk.unlock();
        self->Run();
        lk.lock();
        // Several onStart() calls during one Run() set the same flag, so they give one further
        // run.
        if (!s.again || s.destructor) break;
        s.again = false;
        s.running = true;
        s.phase = Phase::Waiting;
    }
    s.again = false;
    s.running = false;
    // Once teardown has begun elsewhere, the object is not the body's to delete; doing so would
    // free it twice.
    bool del = s.deleteOnExit && !s.destructor;
    if (del) s.destructor = true;  // the delete below is ours; its teardown must not wait for us
    s.phase = Phase::Idle;
    s.cond.notify_all();
    // Unlocked before the delete, since the destructor takes this mutex again. Without a delete,
    // the object may be gone from here on, and only the shared state is still held.
    lk.unlock();
    if (del) delete self;
    t_current = nullptr;
    return nullptr;
}

bool CThread::IsRunning() const {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    return m_state->running;
}

void CThread::SetRunning(bool running) {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    m_state->running = running;
    m_state->cond.notify_all();
}

bool CThread::IsRelease() const {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    return m_state->release;
}

void CThread::SetRelease(bool release) {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    m_state->release = release;
    m_state->cond.notify_all();
}

bool CThread::DeleteOnExit() const {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    return m_state->deleteOnExit;
}

void CThread::SetDeleteOnExit(bool del) {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    m_state->deleteOnExit = del;
}

bool CThread::IsDestructor() const {
    std::lock_guard<std::mutex> lk(m_state->mutex);
    return m_state->destructor;
}
