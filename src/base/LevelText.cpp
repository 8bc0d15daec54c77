#include "base/LevelText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <set>
#include <utility>

#include "ENUM_MACRO.h"
#include "base/ErrorLog.h"

namespace {

constexpr std::size_t kLongestNumber = 64;
constexpr std::size_t kLongestWord = 128;

bool IsSpace(int c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool IsNumberCharacter(int c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The first character after any whitespace, or EOF (with eofbit and failbit set).
int SkipSpace(std::istream& in) {
    if (!in) return std::char_traits<char>::eof();
    std::streambuf* buffer = in.rdbuf();
    int c = buffer->sgetc();
    while (c != std::char_traits<char>::eof() && IsSpace(c)) c = buffer->snextc();
    if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit | std::ios::failbit);
    return c;
}

// The file buffer throws when the operating system fails a read (a folder
// opened as a file, an I/O error), and these readers pull characters from
// the buffer directly, outside the stream's own guard. Such a read leaves
// the stream bad, which every caller already treats as damage.
template <class Read, class Result>
Result GuardedRead(std::istream& in, Result failed, Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);
        return failed;
    }
}

// Collects the characters that can make up a number; the stream is left on
// the first one that cannot (a separator may follow a number directly). A
// number longer than any real one is damage: the stream fails there, so
// neither its tail nor anything after it is read as a value.
template <class T>
bool ReadNumber(std::istream& in, T& value) {
    int c = SkipSpace(in);
    if (!in) return false;
    std::streambuf* buffer = in.rdbuf();
    char text[kLongestNumber];
    std::size_t length = 0;
    bool tooLong = false;
    while (c != std::char_traits<char>::eof() && IsNumberCharacter(c)) {
        if (length == sizeof text) {
            tooLong = true;  // reading stops here: the rest is not looked at
            break;
        }
        text[length++] = static_cast<char>(c);
        c = buffer->snextc();
    }
    if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit);
    const char* begin = text;
    if (length > 1 && text[0] == '+' && text[1] != '-') ++begin;
    const char* end = text + length;
    const auto result = std::from_chars(begin, end, value);
    if (tooLong || length == 0 || result.ec != std::errc() || result.ptr != end) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// The enumeration records by name, looked up once per name: levels name a
// handful of enumerations tens of thousands of times.
DefaultEnumStruct* EnumRecordOf(const char* enumName) {
    struct Entry {
        const char* name;
        DefaultEnumStruct* record;
    };
    static std::vector<Entry> seen;
    for (const Entry& entry : seen) {
        if (entry.name == enumName) return entry.record;
    }
    for (DefaultEnumStruct* record : EnumRegistry()) {
        if (std::strcmp(record->name, enumName) == 0) {
            seen.push_back({enumName, record});
            return record;
        }
    }
    return nullptr;
}

}  // namespace

bool ReadReal(std::istream& in, double& value) {
    return GuardedRead(in, false, [&] { return ReadNumber(in, value); });
}

bool ReadReal(std::istream& in, float& value) {
    return GuardedRead(in, false, [&] { return ReadNumber(in, value); });
}

bool ReadInteger(std::istream& in, long long& value) {
    return GuardedRead(in, false, [&] { return ReadNumber(in, value); });
}

namespace {

const std::string* SpellingReportSource = nullptr;
std::set<std::pair<std::string, std::string>> UnknownSpellingsReported;  // (enumeration, word)

void ReportUnknownSpelling(const char* enumName, const char* word) {
    if (SpellingReportSource == nullptr || std::strcmp(word, "-1") == 0) return;
    if (!UnknownSpellingsReported.emplace(enumName, word).second) return;
    const std::string message =
        "Unknown word \"" + std::string(word) + "\" for " + enumName + " in " + *SpellingReportSource;
    ReportError(message.c_str(), "src\\LevelLoad", __LINE__);
}

void ReportOverlongWord(const char* enumName) {
    if (SpellingReportSource == nullptr) return;
    const std::string message = "A word for " + std::string(enumName) + " is longer than " +
                                std::to_string(kLongestWord) + " characters in " + *SpellingReportSource;
    ReportError(message.c_str(), "src\\LevelLoad", __LINE__);
}

bool ReadSeparatorUnguarded(std::istream& in) {
    if (SkipSpace(in) == std::char_traits<char>::eof()) return false;
    in.rdbuf()->sbumpc();
    return true;
}

int ReadSpellingUnguarded(std::istream& in, const char* enumName) {
    int c = SkipSpace(in);
    if (!in) return -1;
    std::streambuf* buffer = in.rdbuf();
    char word[kLongestWord + 1];
    std::size_t length = 0;
    while (c != std::char_traits<char>::eof() && !IsSpace(c)) {
        if (length == kLongestWord) {
            // Longer than any spelling: damage, and nothing more of it is
            // read (a file of one endless word would never end otherwise).
            ReportOverlongWord(enumName);
            in.setstate(std::ios::failbit);
            return -1;
        }
        word[length++] = static_cast<char>(c);
        c = buffer->snextc();
    }
    if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit);
    if (!ReadSeparatorUnguarded(in)) return -1;
    word[length] = '\0';
    DefaultEnumStruct* record = EnumRecordOf(enumName);
    const int value = record ? record->IndexOf(word) : -1;
    if (value == -1) ReportUnknownSpelling(enumName, word);
    return value;
}

}  // namespace

void ReportUnknownSpellingsOf(const std::string* source) {
    SpellingReportSource = source;
    UnknownSpellingsReported.clear();
}

bool ReadSeparator(std::istream& in) {
    return GuardedRead(in, false, [&] { return ReadSeparatorUnguarded(in); });
}

int ReadSpelling(std::istream& in, const char* enumName) {
    return GuardedRead(in, -1, [&] { return ReadSpellingUnguarded(in, enumName); });
}

namespace {

constexpr std::string_view kSeparator = " , ";

template <class T>
void WriteNumber(std::ostream& out, T value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.write(text, result.ptr - text);
    out << kSeparator;
}

// Reals in plain decimals where that stays short (-300000 rather than
// -3e+05), else in the shortest form; both read back to the same value.
constexpr std::ptrdiff_t kLongestPlainReal = 24;

template <class T>
void WriteReal(std::ostream& out, T value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr - text > kLongestPlainReal) {
        result = std::to_chars(text, text + sizeof text, value);
    }
    out.write(text, result.ptr - text);
    out << kSeparator;
}

}  // namespace

void WriteInt(std::ostream& out, long long value) { WriteNumber(out, value); }

void WriteUnsigned(std::ostream& out, unsigned long long value) { WriteNumber(out, value); }

void WriteBool(std::ostream& out, bool value) { out << (value ? '1' : '0') << kSeparator; }

void WriteFloat(std::ostream& out, float value) { WriteReal(out, value); }

void WriteDouble(std::ostream& out, double value) { WriteReal(out, value); }

void WriteWord(std::ostream& out, std::string_view word) { out << word << kSeparator; }

void WriteSpellingFromTable(std::ostream& out, const char* const* spellings, std::size_t count, int value) {
    const bool known = value >= 0 && static_cast<std::size_t>(value) < count;
    WriteWord(out, known ? spellings[value] : "-1");
}

