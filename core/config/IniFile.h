/*
 * Keeps an INI file in memory as named sections, each with a list of key and value texts. Callers
 * reach a section through the file object and an item through its section. Numbers are held as
 * text too, so the typed getters have to convert them.
 */
#pragma once
// A small INI file reader and writer.
#include <list>
#include <string>

struct IniItem {
    std::string key;
    std::string value;
};

class IniField {
public:
    explicit IniField(const std::string& name) : m_name(name) {}
    const std::string& name() const { return m_name; }
    const std::list<IniItem>& items() const { return m_items; }

    IniItem* FindItem(const std::string& key);
    IniItem* NewItem(const std::string& key, const std::string& value);
    // Sets the item, creating it when absent.
    IniItem* SetItem(const std::string& key, const std::string& value);
    void Release();

private:
    std::string m_name;
    std::list<IniItem> m_items;
};

class IniFile {
public:
    explicit IniFile(const std::string& path);
    ~IniFile();  // saves when modified
    // A copy would hold the same path and modified flag, so two destructors could write one file.
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    bool Open(const std::string& path);
    // Reads the file (a missing file is created empty); false when unreadable.
    bool Open();
    bool Save();
    void Release();

    IniField* FindField(const std::string& section);
    IniField* NewField(const std::string& section);
    IniItem* FindItem(const std::string& section, const std::string& key);
    IniItem* NewItem(const std::string& section, const std::string& key, const std::string& value);
    IniItem* SetItem(const std::string& section, const std::string& key, const std::string& value);
    std::string GetItemString(const std::string& section, const std::string& key);
    int GetItemInt(const std::string& section, const std::string& key);
    double GetItemDouble(const std::string& section, const std::string& key);

private:
    // IniItem is a plain struct, so writing to its value through a pointer does not set this flag.
    bool m_modified = false;
    std::string m_path;
    // std::list keeps its elements in place, so adding a section leaves pointers to the others
    // valid.
    std::list<IniField> m_fields;
};
