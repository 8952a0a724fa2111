#pragma once
// Hands every built screen's preload record to the scene table; the host
// calls it once at start-up, before the engine launches.
void installScreens();
