#pragma once
// The one way a screen, a popup or a dialog reads its layout file: the
// root's own class T registered under its class name (in lib when given,
// for layouts whose children need loaders of their own). The root node
// (autoreleased), or null with an error line when the file gives none.
// Main thread only.
#include <string>

#include "engine/LayoutReader.h"
#include "engine/Log.h"

template <class T>
T* readScreen(const std::string& className, const std::string& file, eng::NodeLoaderLibrary* lib = nullptr) {
    T* node = eng::readLayoutAs<T>(className, file, lib);
    if (!node) ENG_LOG_ERROR("the layout %s gives no %s", file.c_str(), className.c_str());
    return node;
}
