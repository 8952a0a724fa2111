#pragma once
// What every screen and popup asks of the platform bridge and the
// configuration, in one place. Main thread only.
#include <string>

class BaseGamePlat;

// The platform bridge, null before start-up has made it.
BaseGamePlat* screenPlat();
// One platform action: its answer, or an empty text without a bridge.
std::string platAction(int actionId, const std::string& text = std::string());
// The configuration's web address under the key; empty when the key is not
// configured or no configuration is loaded.
std::string webUrl(const std::string& key);
