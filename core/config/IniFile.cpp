/*
 * Keeps an ini file in memory as sections with key and value items, loads it line by line and
 * writes it back whole. Opening fills the sections, the item methods look up or change them, and
 * the changes made through IniFile set m_modified. Save clears that flag, and the destructor saves
 * if it is still set. Lines that are neither a section header nor an item are not stored, so a
 * save does not write them out.
 */
#include "core/config/IniFile.h"

#include <cstdlib>
#include <fstream>

#include "core/config/XmlUtil.h"
#include "core/util/Util.h"
#include "engine/Log.h"

namespace {
std::string trimSpaces(const std::string& s) { return ltrim(rtrim(s)); }
}  // namespace

// Returns the first match, so among duplicate keys the oldest is the one found. Writing through
// the returned pointer does not set the file's m_modified flag.
IniItem* IniField::FindItem(const std::string& key) {
    for (IniItem& item : m_items)
        if (item.key == key) return &item;
    return nullptr;
}

// Appends without looking for an existing key; SetItem is the one that avoids duplicates.
IniItem* IniField::NewItem(const std::string& key, const std::string& value) {
    m_items.push_back(IniItem{key, value});
    return &m_items.back();
}

IniItem* IniField::SetItem(const std::string& key, const std::string& value) {
    if (IniItem* item = FindItem(key)) {
        item->value = value;
        return item;
    }
    return NewItem(key, value);
}

void IniField::Release() { m_items.clear(); }

// The result of Open is dropped here; after a failure the object is simply empty.
IniFile::IniFile(const std::string& path) { Open(path); }

IniFile::~IniFile() {
    // Writes pending changes, so m_path must still be the intended target at this point.
    if (m_modified) Save();
    Release();
}

bool IniFile::Open(const std::string& path) {
    m_path = path;
    return Open();
}

bool IniFile::Open() {
    // Reopening discards sections in memory, including changes not yet saved.
    Release();
    m_modified = false;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened for reading is created empty, and success then depends on
        // that creation.
        std::ofstream create(m_path, std::ios::binary);
        if (!create) eng::log("ini file cannot be created: %s", m_path.c_str());
        return static_cast<bool>(create);
    }
    IniField* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        line = trimSpaces(line);
        if (line.empty() || line[0] == ';') continue;
        // A lone "[" fails the second test, so the line has at least two characters and size() - 2
        // cannot wrap around. "[]" yields a section with an empty name.
        if (line.front() == '[' && line.back() == ']') {
            std::string name = line.substr(1, line.size() - 2);
            // A section that appears twice is merged into its first occurrence.
            current = FindField(name);
            if (!current) current = NewField(name);
            continue;
        }
        size_t eq = line.find('=');
        // Items ahead of the first section header have nowhere to go and are skipped, as are lines
        // without "=".
        if (!current || eq == std::string::npos) continue;
        // Splits at the first "=", so "url = a=b" gives key "url" and value "a=b". A repeated key
        // keeps the last value.
        current->SetItem(trimSpaces(line.substr(0, eq)), trimSpaces(line.substr(eq + 1)));
    }
    // NewField set the flag while loading; without this reset, merely reading a file would make
    // the destructor rewrite it.
    m_modified = false;
    return true;
}

bool IniFile::Save() {
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    if (!out) {
        eng::log("ini file cannot be written: %s", m_path.c_str());
        return false;
    }
    for (const IniField& field : m_fields) {
        out << "[" << field.name() << "]\n";
        for (const IniItem& item : field.items()) out << item.key << " = " << item.value << "\n";
        out << "\n";
    }
    // Flushing first brings out errors from buffered writes, so the test below sees them. On
    // failure m_modified is not cleared, and the destructor tries again if it was set.
    out.flush();
    if (!out) return false;
    m_modified = false;
    return true;
}

void IniFile::Release() { m_fields.clear(); }

IniField* IniFile::FindField(const std::string& section) {
    for (IniField& field : m_fields)
        if (field.name() == section) return &field;
    return nullptr;
}

IniField* IniFile::NewField(const std::string& section) {
    m_fields.emplace_back(section);
    m_modified = true;
    return &m_fields.back();
}

IniItem* IniFile::FindItem(const std::string& section, const std::string& key) {
    IniField* field = FindField(section);
    return field ? field->FindItem(key) : nullptr;
}

// Creates the section when needed, then always appends. With an existing key, FindItem goes on
// returning the older item.
IniItem* IniFile::NewItem(const std::string& section, const std::string& key, const std::string& value) {
    IniField* field = FindField(section);
    if (!field) field = NewField(section);
    m_modified = true;
    return field->NewItem(key, value);
}

IniItem* IniFile::SetItem(const std::string& section, const std::string& key, const std::string& value) {
    IniField* field = FindField(section);
    if (!field) field = NewField(section);
    // Set even when the new value equals the old one.
    m_modified = true;
    return field->SetItem(key, value);
}

std::string IniFile::GetItemString(const std::string& section, const std::string& key) {
    IniItem* item = FindItem(section, key);
    return item ? item->value : std::string();
}

int IniFile::GetItemInt(const std::string& section, const std::string& key) {
    return xmlutil::toInt(GetItemString(section, key).c_str());  // atoi, clamped
}

double IniFile::GetItemDouble(const std::string& section, const std::string& key) {
    // Reads the leading number and ignores what follows: "1.5abc" gives 1.5. Text without a
    // number, or a missing item, gives 0.
    return std::strtod(GetItemString(section, key).c_str(), nullptr);
}
