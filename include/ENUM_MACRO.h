#pragma once
// Enumeration reflection: one macro declares an enumeration, its table of
// spellings and a record that converts between the two. Records register
// themselves under the enumeration's name during static initialisation, so
// text readers can look values up by name ("Layer", "Players").

#include <cstddef>
#include <vector>

struct DefaultEnumStruct {
    char* name;  // owned copy of the enumeration's name

    explicit DefaultEnumStruct(const char* enumName);
    ~DefaultEnumStruct();  // frees the name only; records live until exit
    DefaultEnumStruct(const DefaultEnumStruct&) = delete;
    DefaultEnumStruct& operator=(const DefaultEnumStruct&) = delete;

    // Derived records override both; the base versions report misuse.
    virtual int IndexOf(const char* spelling);
    virtual const char* SpellingOf(int value);
};

// Registry of every record, in registration order; never emptied.
std::vector<DefaultEnumStruct*>& EnumRegistry();

// Adds the record unless one with an equal name is present (first one wins).
void RegisterEnum(DefaultEnumStruct* record);

// -1 when the enumeration or the spelling is unknown. Case-sensitive.
int EnumIndexOf(const char* enumName, const char* spelling);
// nullptr when no enumeration of that name is registered.
const char* EnumSpellingOf(const char* enumName, int value);

// Splits the stringised enumerator list "A, B, C" into a null-terminated
// table of spellings. The returned table lives for the whole run.
const char* const* BuildSpellingTable(const char* enumeratorList, std::size_t* count);

template <class E>
constexpr int EnumValue(E e) {
    return static_cast<int>(e);
}

// The enumerators get the values 0, 1, 2, ... in order; the list must end
// with Last. The record is an inline variable: one per program.
#define ENUM_MACRO(EnumName, ...)                                                   \
    enum class EnumName : int { __VA_ARGS__ };                                      \
    struct EnumName##EnumMacroStruct final : DefaultEnumStruct {                    \
        const char* const* spellings;                                               \
        std::size_t spellingCount;                                                  \
        EnumName##EnumMacroStruct() : DefaultEnumStruct(#EnumName) {                \
            spellings = BuildSpellingTable(#__VA_ARGS__, &spellingCount);           \
        }                                                                           \
        int IndexOf(const char* spelling) override;                                 \
        const char* SpellingOf(int value) override { return spellings[value]; }     \
        const char* SpellingOf(EnumName value) { return spellings[EnumValue(value)]; } \
    };                                                                              \
    inline int EnumName##EnumMacroStruct::IndexOf(const char* spelling) {           \
        return SpellingTableIndexOf(spellings, spelling);                           \
    }                                                                               \
    inline EnumName##EnumMacroStruct EnumName##EnumMacroRecord;

// Walks a null-terminated spelling table; exact byte comparison.
int SpellingTableIndexOf(const char* const* spellings, const char* spelling);
