#pragma once
// The field-level reading and writing of the game's text files (levels,
// save slots, level progress): numbers, words and enumerator spellings, each
// value followed by one separator (" , " when written). Uses: base only.

#include <cstddef>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// Plain numbers read straight from the stream buffer: levels are mostly
// numbers, and locale-aware extraction made them the bulk of a load. Each
// skips leading whitespace; false (failbit set) on a malformed number.
bool ReadReal(std::istream& in, double& value);
bool ReadReal(std::istream& in, float& value);
bool ReadInteger(std::istream& in, long long& value);
// Consumes the separator character that follows every value.
bool ReadSeparator(std::istream& in);

// Reads one value and the separator character after it. False once the
// stream has failed (a malformed value or the end of the file).
template <class T>
bool ReadValue(std::istream& in, T& value) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return ReadReal(in, value) && ReadSeparator(in);
    } else if constexpr ((std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
                          !std::is_same_v<T, signed char>) ||
                         std::is_same_v<T, bool>) {
        long long number = 0;
        if (!ReadInteger(in, number)) return false;
        bool fits = number == 0 || number == 1;
        if constexpr (!std::is_same_v<T, bool>) {
            fits = number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
        }
        if (!fits) {
            in.setstate(std::ios::failbit);
            return false;
        }
        value = static_cast<T>(number);
        return ReadSeparator(in);
    } else {
        char separator;
        in >> value >> separator;
        return !in.fail();
    }
}

// Reads one word and its separator and looks it up as a spelling of the
// named enumeration: -1 for a word that is not one (or a failed stream).
int ReadSpelling(std::istream& in, const char* enumName);

// While a source is set (a level being read), a word that is no spelling
// of its enumeration is reported with the source, the enumeration and the
// word, once per word and enumeration; the writer's "-1" (no value) is not
// reported. Null stops the reports.
void ReportUnknownSpellingsOf(const std::string* source);

template <class E>
bool ReadEnum(std::istream& in, const char* enumName, E& value) {
    value = static_cast<E>(ReadSpelling(in, enumName));
    return !in.fail();
}

void WriteInt(std::ostream& out, long long value);
void WriteUnsigned(std::ostream& out, unsigned long long value);
void WriteBool(std::ostream& out, bool value);
void WriteFloat(std::ostream& out, float value);
void WriteDouble(std::ostream& out, double value);
void WriteWord(std::ostream& out, std::string_view word);

// A value outside the enumeration (the -1 an unknown spelling reads as) is
// written as "-1", which is no spelling and so reads back as -1.
void WriteSpellingFromTable(std::ostream& out, const char* const* spellings, std::size_t count, int value);

template <class Record, class E>
void WriteSpelling(std::ostream& out, const Record& record, E value) {
    WriteSpellingFromTable(out, record.spellings, record.spellingCount, static_cast<int>(value));
}

