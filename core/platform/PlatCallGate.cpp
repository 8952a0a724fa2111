/*
 * Counts the callbacks that hold the bridge, with one mutex over both pointer and count, so an
 * Entry either gets null or is counted before uninstall looks.
 */
#include "core/platform/PlatCallGate.h"

#include <condition_variable>
#include <mutex>

IPlat* g_pIPlat = nullptr;  // written under the gate's mutex only

namespace platgate {
namespace {

std::mutex& gateMutex() {
    static std::mutex m;
    return m;
}
std::condition_variable& gateLeft() {
    static std::condition_variable cv;
    return cv;
}
int s_inside = 0;  // callbacks holding an Entry

}  // namespace

bool install(IPlat* plat) {
    std::lock_guard<std::mutex> lock(gateMutex());
    if (g_pIPlat) return false;
    g_pIPlat = plat;
    return true;
}

void uninstall(IPlat* plat) {
    std::unique_lock<std::mutex> lock(gateMutex());
    if (!plat || g_pIPlat != plat) return;
    g_pIPlat = nullptr;
    // The wait releases the mutex; otherwise no Entry could leave and lower the count.
    gateLeft().wait(lock, [] { return s_inside == 0; });
}

// Java threads.
Entry::Entry() {
    std::lock_guard<std::mutex> lock(gateMutex());
    m_plat = g_pIPlat;
    if (m_plat) ++s_inside;
}

Entry::~Entry() {
    // An Entry that got null was not counted, so it must not lower the count.
    if (!m_plat) return;
    std::lock_guard<std::mutex> lock(gateMutex());
    if (--s_inside == 0) gateLeft().notify_all();
}

}  // namespace platgate
