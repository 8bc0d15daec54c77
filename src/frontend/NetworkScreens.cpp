/*
 * Connects the network session with the front end. Session events become game state requests, with
 * the end message kept until it is taken. Each NetworkFrameStart runs the session first and then
 * brings a single overlay label up to date from the role, game state and status. The remaining
 * functions edit an address entry of digits or a typed host name, show it as text and turn it into
 * an address and port.
 */
#include "frontend/NetworkScreens.h"

#include <algorithm>

#include "base/GameFlags.h"
#include "core/GameStateManager.h"
#include "net/NetSession.h"
#include "objects/Object.h"
#include "objects/TextLabel.h"

namespace {

constexpr float AcceptedFadeSeconds = 0.5f;
constexpr float EndedFadeSeconds = 1.25f;
// The hosting line: top left, small, on the front HUD layer.
constexpr double HostLineX = -0.55;
constexpr double HostLineY = 0.93;
constexpr double HostLineGlyph = 0.035;

// Twelve digits for four three-digit address parts, then five for the port.
constexpr int AddressDigits = 17;
constexpr int PortFirstDigit = 12;

constexpr const char* LeaveLineText = "BACK: LEAVE THE HOST'S GAME";

std::string Notice;

// The one overlay label, shared by the hosting line and the receiver's leave line. The text stays
// after a drop, so it counts only while made is true.
struct HostLine {
    TextLabel label;
    bool made = false;
    std::uint64_t release = 0;  // PoolReleaseCount the glyphs belong to
    std::string text;
} Line;

std::string HostLineText() {
    const int receivers = CurrentNetStatus().receivers;
    return "HOSTING AT " + HostingAddressText() + "  -  " + std::to_string(receivers) +
           (receivers == 1 ? " MACHINE JOINED" : " MACHINES JOINED");
}

// The glyphs went with a level load, or go now.
void DropHostLine() {
    // Only glyphs from the current pool release may be destroyed; after a release the label refers
    // to objects that are already gone.
    if (Line.made && Line.release == PoolReleaseCount) DestroyTextLabel(&Line.label);
    Line.label = TextLabel{};
    Line.made = false;
}

}  // namespace

void OnAcceptedByHost() { RequestGameState(GameState::RemotePlay, AcceptedFadeSeconds); }

void OnReceiverGameEnded(const char* message) {
    // Stored as a string so that it outlasts the fade and the state change. The message must not
    // be null.
    Notice = message;
    RequestGameState(GameState::MainMenu, EndedFadeSeconds);
}

std::string TakeNetworkNotice() {
    std::string taken;
    // The swap leaves Notice empty, so a message is handed out once.
    taken.swap(Notice);
    return taken;
}

void NetworkFrameStart() {
    NetBeforeFrame();
    UpdateNetworkOverlay();
}

StateHandlers RemotePlayHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.init = RemotePlayInit;
    handlers.shutdown = RemotePlayShutdown;
    return handlers;
}

void UpdateNetworkOverlay() {
    const bool hostLine = CurrentNetRole() == NetRole::Host &&
                          (CurrentGameState == GameState::MainMenu || CurrentGameState == GameState::LevelSelect);
    // A receiver's way out, while the host's pause menu shows.
    const bool leaveLine = CurrentNetRole() == NetRole::Receiver && CurrentGameState == GameState::RemotePlay &&
                           CurrentNetStatus().hostPaused;
    if (!hostLine && !leaveLine) {
        DropHostLine();
        return;
    }
    // A label from before a pool release is forgotten here, which makes the next step create a new
    // one.
    if (Line.made && Line.release != PoolReleaseCount) DropHostLine();
    const std::string text = hostLine ? HostLineText() : LeaveLineText;
    if (!Line.made) {
        CreateTextLabel(&Line.label, text, Layer::Hud1, 0.0f, {HostLineX, HostLineY}, {HostLineGlyph, HostLineGlyph},
                        {1.0f, 0.9f, 0.4f, 1.0f}, 0.0f);
        Line.made = true;
        Line.release = PoolReleaseCount;
        Line.text = text;
    } else if (text != Line.text) {
        SetTextLabelText(&Line.label, text);
        Line.text = text;
    }
}

std::string NetworkOverlayText() { return Line.made && Line.release == PoolReleaseCount ? Line.text : ""; }

std::uint16_t MenuNetworkPort = NetDefaultPort;

void SetAddressEntryPort(AddressEntry& entry, std::uint16_t port) {
    // Fills from the last digit backwards, padding with zeros: port 5029 becomes 0, 5, 0, 2, 9.
    for (int i = AddressDigits - 1; i >= PortFirstDigit; --i, port = static_cast<std::uint16_t>(port / 10))
        entry.digits[i] = port % 10;
}

void StepAddressDigit(AddressEntry& entry, int by) {
    int& d = entry.digits[entry.cursor];
    // The added 10 keeps a negative remainder in range: 0 stepped by -1 gives 9.
    d = ((d + by) % 10 + 10) % 10;
}

void MoveAddressCursor(AddressEntry& entry, int by) {
    // With a host name only the port's digits are left to change.
    const int first = entry.hostName.empty() ? 0 : PortFirstDigit;
    const int count = AddressDigits - first;
    // A cursor still in the numeric address is first pulled to the port. With a host name, 12
    // moved by -1 wraps to 16.
    const int at = std::max(entry.cursor, first) - first;
    entry.cursor = first + ((at + by) % count + count) % count;
}

// Returns true only when the key changed the name. Deleting the last letter brings the numeric
// address back into use.
bool TypeHostName(AddressEntry& entry, SDL_Scancode key) {
    std::string& name = entry.hostName;
    if (key == SDL_SCANCODE_BACKSPACE) {
        if (name.empty()) return false;
        name.pop_back();
        return true;
    }
    char c = 0;
    // SDL orders the digit scancodes 1 to 9 and then 0, so 0 needs its own case.
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) c = static_cast<char>('A' + (key - SDL_SCANCODE_A));
    else if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) c = static_cast<char>('1' + (key - SDL_SCANCODE_1));
    else if (key == SDL_SCANCODE_0) c = '0';
    else if (key == SDL_SCANCODE_PERIOD) c = '.';
    else if (key == SDL_SCANCODE_MINUS) c = '-';
    const bool letter = c >= 'A' && c <= 'Z';
    // A name must begin with a letter; digits, periods and minus signs are refused while it is
    // empty.
    if (c == 0 || (name.empty() && !letter) || name.size() >= MaxHostNameLength) return false;
    name.push_back(c);
    entry.cursor = std::max(entry.cursor, PortFirstDigit);  // the numbers are gone; the port stays
    return true;
}

std::string AddressEntryText(const AddressEntry& entry, bool markCursor) {
    const bool named = !entry.hostName.empty();
    std::string text = named ? entry.hostName : "";
    for (int i = named ? PortFirstDigit : 0; i < AddressDigits; ++i) {
        if (i > 0 && i < PortFirstDigit && i % 3 == 0) text += '.';
        if (i == PortFirstDigit) text += ':';
        const char digit = static_cast<char>('0' + entry.digits[i]);
        if (markCursor && i == entry.cursor) {
            text += '[';
            text += digit;
            text += ']';
        } else {
            text += digit;
        }
    }
    return text;
}

// On false the address may be partly written while the port is untouched, so use the results only
// on true.
bool AddressOfEntry(const AddressEntry& entry, std::string& address, std::uint16_t& port) {
    address = entry.hostName;
    for (int part = 0; part < 4 && entry.hostName.empty(); ++part) {
        const int value = entry.digits[part * 3] * 100 + entry.digits[part * 3 + 1] * 10 + entry.digits[part * 3 + 2];
        // Three digits can reach 999, but an address part ends at 255. Converting through a number
        // also drops leading zeros, so 010 becomes 10.
        if (value > 255) return false;
        if (part > 0) address += '.';
        address += std::to_string(value);
    }
    int value = 0;
    for (int i = PortFirstDigit; i < AddressDigits; ++i) value = value * 10 + entry.digits[i];
    // Five digits can reach 99999, so the range is checked before the cast to 16 bits could cut
    // the value.
    if (value == 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}
