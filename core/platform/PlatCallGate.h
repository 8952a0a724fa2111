#pragma once
// The door between the Java callbacks and the platform bridge. A callback
// holds an Entry for its whole call; uninstall clears g_pIPlat and waits
// until no callback is inside, so a bridge is never destroyed under one.
#include "core/platform/IPlat.h"

namespace platgate {

// Main thread. The first bridge installed becomes g_pIPlat; later ones
// leave it alone (false).
bool install(IPlat* plat);
// Main thread. Clears g_pIPlat when it is plat, then waits for every
// callback still inside. Never call it from a callback.
void uninstall(IPlat* plat);

// Any thread: the bridge for the length of one callback, or null.
class Entry {
public:
    Entry();
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    IPlat* get() const { return m_plat; }

private:
    IPlat* m_plat;
};

}  // namespace platgate
