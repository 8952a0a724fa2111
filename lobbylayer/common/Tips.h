#pragma once
// The text of a language-table key, empty while no table is loaded.
#include <string>

#include "core/config/LangUtil.h"

inline std::string tipText(const std::string& key) { return g_pLangUtil ? g_pLangUtil->getStr(key) : std::string(); }
