#pragma once
// The screens' side of network play: a receiver accepted by its host goes
// to the RemotePlay state, and back to the main menu with a message when
// its game ends; a hosting machine shows the address and port to join at
// on the menus and the level select; the join screen's address entry (four
// numbers and a port, changed digit by digit with Up/Down, Left/Right
// moving between digits, usable from a pad as from the keyboard).
// Uses: base, objects, net, core, frontend.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "core/GameStateManager.h"

// Filled into network play's call table at start-up.
void OnAcceptedByHost();
void OnReceiverGameEnded(const char* message);

// The message of the last network game that ended, shown once by the main
// menu; empty when there is none. Taking it clears it.
std::string TakeNetworkNotice();

// Every frame, after the network step: the hosting line on the menus.
void UpdateNetworkOverlay();
// The network step of a frame's start, then the hosting line.
void NetworkFrameStart();

// The RemotePlay state's handlers: a receiver showing its host's game.
StateHandlers RemotePlayHandlers();
// The hosting line as shown, empty when none is.
std::string NetworkOverlayText();

// The address entry of the join screen. A host name typed on the keyboard
// takes the place of the four numbers (the port stays in the digits).
struct AddressEntry {
    int digits[17] = {1, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 7, 4, 1, 5};  // 127.000.000.001:27415
    int cursor = 0;                                                     // digit being changed
    std::string hostName;                                               // empty: the numbers
};
constexpr std::size_t MaxHostNameLength = 63;
// A key typed into the host name: letters, digits, '.' and '-' are added
// (the first one must be a letter; digits alone keep the numbers), Backspace
// takes the last character off. False when the key changed nothing.
bool TypeHostName(AddressEntry& entry, SDL_Scancode key);
// The port HOST GAME opens and the join entry starts at: the game's port;
// a test beside other games on one machine picks a free one.
extern std::uint16_t MenuNetworkPort;
void SetAddressEntryPort(AddressEntry& entry, std::uint16_t port);
void StepAddressDigit(AddressEntry& entry, int by);   // Up +1, Down -1, wrapping 0..9
void MoveAddressCursor(AddressEntry& entry, int by);  // Right +1, Left -1, wrapping
// "127.000.000.001:27415" with the digit under the cursor in brackets when marked.
std::string AddressEntryText(const AddressEntry& entry, bool markCursor);
// The address as ENet reads it ("127.0.0.1", or the host name) and the
// port; false when a number is above 255 or the port is 0 or above 65535.
bool AddressOfEntry(const AddressEntry& entry, std::string& address, std::uint16_t& port);
