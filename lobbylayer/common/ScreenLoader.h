#pragma once
// Builds a screen from its layout file with the screen's loader registered
// under its class name: the root node (autoreleased), or null with a log
// line when the file cannot be read. Main thread only.
#include <string>

#include "engine/LayoutReader.h"

template <class Screen>
eng::Node* readScreen(const std::string& className, const std::string& file) {
    eng::Node* node = eng::readLayoutAs<Screen>(className, file);
    if (!node) ENG_LOG("the layout %s gives no %s", file.c_str(), className.c_str());
    return node;
}
