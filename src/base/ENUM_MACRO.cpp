/*
 * Keeps one process-wide list of enumeration records and turns enumerator spellings into numbers
 * and back. Constructing a record copies its name and enters it in the list; EnumIndexOf and
 * EnumSpellingOf then find it by name and hand the question to its own methods. BuildSpellingTable
 * cuts a comma-separated list into a null-terminated array of the kind SpellingTableIndexOf
 * searches.
 */
#include "ENUM_MACRO.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ErrorLog.h"

DefaultEnumStruct::DefaultEnumStruct(const char* enumName) {
    const std::size_t length = std::strlen(enumName);
    name = new char[length + 1];
    std::memcpy(name, enumName, length + 1);
    // Must come after the name is copied, because RegisterEnum compares names.
    RegisterEnum(this);
}

DefaultEnumStruct::~DefaultEnumStruct() { delete[] name; }

int DefaultEnumStruct::IndexOf(const char* spelling) {
    std::printf("%s\n", spelling ? spelling : "");
    ReportError("This function should never be called! The virtual function should.",
                "include\\ENUM_MACRO", 35);
    return -1;
}

const char* DefaultEnumStruct::SpellingOf(int value) {
    std::printf("%d\n", value);
    ReportError("This function should never be called! The virtual function should.",
                "include\\ENUM_MACRO", 43);
    return nullptr;
}

// The list is created on first call, so records constructed during static initialisation find it
// ready.
std::vector<DefaultEnumStruct*>& EnumRegistry() {
    static std::vector<DefaultEnumStruct*> registry;
    return registry;
}

static DefaultEnumStruct* FindRecord(const char* enumName) {
    if (enumName == nullptr) return nullptr;
    for (DefaultEnumStruct* record : EnumRegistry()) {
        if (std::strcmp(record->name, enumName) == 0) return record;
    }
    return nullptr;
}

// The first record with a given name wins; a later one with the same name is not added.
void RegisterEnum(DefaultEnumStruct* record) {
    if (FindRecord(record->name) != nullptr) return;
    EnumRegistry().push_back(record);
}

int EnumIndexOf(const char* enumName, const char* spelling) {
    DefaultEnumStruct* record = FindRecord(enumName);
    if (record == nullptr || spelling == nullptr) return -1;
    return record->IndexOf(spelling);
}

const char* EnumSpellingOf(const char* enumName, int value) {
    DefaultEnumStruct* record = FindRecord(enumName);
    if (record == nullptr) return nullptr;
    return record->SpellingOf(value);
}

int SpellingTableIndexOf(const char* const* spellings, const char* spelling) {
    if (spelling == nullptr) return -1;
    // No count is passed, so the table must end in a null pointer.
    for (int i = 0; spellings[i] != nullptr; ++i) {
        if (std::strcmp(spellings[i], spelling) == 0) return i;
    }
    return -1;
}

static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const char* const* BuildSpellingTable(const char* enumeratorList, std::size_t* count) {
    std::vector<std::string> names;
    std::string current;
    // The terminator is handled inside the loop, so the last name is stored too. "A, B,,C " gives
    // A, B and C: blanks around a name are trimmed and empty pieces dropped.
    for (const char* p = enumeratorList;; ++p) {
        if (*p == ',' || *p == '\0') {
            std::size_t b = 0, e = current.size();
            while (b < e && IsSpace(current[b])) ++b;
            while (e > b && IsSpace(current[e - 1])) --e;
            if (e > b) names.push_back(current.substr(b, e - b));
            current.clear();
            if (*p == '\0') break;
        } else {
            current.push_back(*p);
        }
    }
    // Deliberately never freed: lookups stay valid until the process exits.
    char** table = new char*[names.size() + 1];
    for (std::size_t i = 0; i < names.size(); ++i) {
        table[i] = new char[names[i].size() + 1];
        std::memcpy(table[i], names[i].c_str(), names[i].size() + 1);
    }
    // The closing null stops SpellingTableIndexOf; the returned count leaves it out.
    table[names.size()] = nullptr;
    *count = names.size();
    return table;
}
