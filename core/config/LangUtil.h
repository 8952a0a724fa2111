#pragma once
// The language table from "tips.xml": texts by key, with "{1}", "{2}" ...
// placeholders filled from typed arguments. Main thread only.
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class LangUtil {
public:
    // One argument of getStr: an integer or a text (a null text renders empty).
    struct Arg {
        bool isText = false;
        long long number = 0;
        std::string text;

        template <class T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
        Arg(T v) : number(static_cast<long long>(v)) {}
        Arg(const char* s) : isText(true), text(s ? s : "") {}
        Arg(const std::string& s) : isText(true), text(s) {}
        std::string render() const { return isText ? text : std::to_string(number); }
    };

    LangUtil();
    explicit LangUtil(std::string file);

    // Empties the table, then reads the file; a second file replaces the first.
    void addFile(std::string file);

    // The text of the key; empty when absent.
    std::string getStr(std::string key) const;

    // The text of the key with its placeholders filled: the n-th '%' of the
    // format fills "{n}" ('d' and 's' take the next argument, 'S' renders
    // empty without one, any other character takes one and renders empty).
    // Each placeholder is filled at its first occurrence, in one pass, so an
    // argument holding "{2}" is never filled again.
    template <class... Args>
    std::string getStr(std::string key, const char* format, const Args&... args) const {
        std::vector<Arg> list{Arg(args)...};
        return fill(getStr(key), format, list);
    }

    // A copy of text with the first occurrence of token replaced by value.
    static std::string replaceStr(std::string text, const std::string& token, const char* value);

    static std::string fill(const std::string& text, const char* format, const std::vector<Arg>& args);

private:
    std::map<std::string, std::string> m_table;
};

extern LangUtil* g_pLangUtil;
