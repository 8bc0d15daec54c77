#include "frontend/HowToPlaySheet.h"

#include <algorithm>
#include <cctype>

#include "ENUM_MACRO.h"
#include "base/Input.h"
#include "objects/Object.h"

namespace {

// Layout in screen-fixed units over a sheet centred on the view. A glyph
// of size g advances g / 2.
constexpr double TitleY = 0.74;
constexpr double TitleGlyph = 0.11;
constexpr double FirstRowY = 0.55;
constexpr double LastRowY = -0.76;
constexpr double LargestRowStep = 0.12;
constexpr double RowLeft = -1.09;
constexpr double RowWidth = 2.18;
constexpr double TextGlyph = 0.06;
constexpr double CapHeight = 0.085;   // a key cap; its ends are half as wide
constexpr double KeyGlyph = 0.05;     // the name on a cap
constexpr double CapPadding = 0.025;  // between a cap's edge and its name
constexpr double CapGap = 0.012;      // either side of a cap in a line
// Of the cap's height: how far the middle reaches over each end, inside
// the flat part of a key's end and where a button's round end is still
// as high as the middle.
constexpr double KeyOverlap = 0.15;
constexpr double PadOverlap = 0.05;

const Color4f TitleInk{0.85f, 0.2f, 0.42f, 1};
const Color4f TextInk{0.16f, 0.1f, 0.23f, 1};
const Color4f KeyTint{1.0f, 0.98f, 0.93f, 1};  // light keys with dark names
const Color4f KeyInk{0.12f, 0.08f, 0.18f, 1};
const Color4f PadTint{0.3f, 0.33f, 0.42f, 1};  // dark buttons with light names
const Color4f PadInk{1, 1, 1, 1};

// A page's lines; {Action} is a control of the page's device, {Action:R}
// one of the right hand of a shared keyboard.
const char* const ControllerLines[] = {
    "Move: {Left1} {Right1}  or  {Left2} {Right2}",
    "Look up / crouch: {Up1} {Down1}  or  {Up2} {Down2}",
    "Jump: {Jump1}  or  {Jump2}",
    "Run: hold {Run1}  or  {Run2}",
    "Attack: {Action}    Dodge: {Dodge}",
    "Pause: {Pause2}  or  {Pause1}",
    "Give up (back to the checkpoint): {Kill_Self}",
    "Menus: {Jump1} select, {Back1} back",
    "Join: plug a pad in, it plays at once",
    "Change any button: Options, Controls",
};
const char* const KeyboardLines[] = {
    "Move: {Left1} {Right1}  or  {Left2} {Right2}",
    "Look up / crouch: {Up1} {Down1}  or  {Up2} {Down2}",
    "Jump: {Jump1}  or  {Jump2}",
    "Run: hold {Run1}  or  {Run2}",
    "Attack: {Action}    Dodge: {Dodge}",
    "Pause: {Pause1}  or  {Pause2}",
    "Give up (back to the checkpoint): {Kill_Self}",
    "Menus: {Selection1} select, {Back1} back    Full screen: {FullScreen_Toggle}",
    "A second player at this keyboard: {Jump1:R} joins,",
    "  then moves {Left2:R} {Right2:R} {Up2:R} {Down2:R} and jumps {Jump1:R}",
    "Change any key: Options, Controls",
};
const char* const MovesLines[] = {
    "Everyone: hold {Run1} to run, {Jump1} jump, {Action} attack, {Dodge} dodge",
    "Ground pound: {Down1} in the air",
    "Samson: {Action} three times: punches;  {Up1} + {Action}: uppercut",
    "Samson's wall climb: run at a wall, jump and keep {Jump1} held,",
    "  {Up1} / {Down1} climb, {Jump1} again kicks off the wall",
    "Styx: hold {Jump1} in the air: flutter",
    "Chromeo: hold {Action}: charged shot;  {Down1} standing still: car",
    "Reznor: {Jump1} in the air: balloon;  {Up1} in the air: spider web",
    "Ride a friend: hold {Up1} and jump {Jump1} onto them",
    "Join: any key or button;  a second at the keyboard: {Jump1:R}",
    "Knocked out friends come back at the checkpoint",
};

struct PageText {
    const char* title;
    const char* const* lines;
    std::size_t count;
};

PageText TextOf(HowToPlayPage page) {
    switch (page) {
        case HowToPlayPage::Controller: return {"CONTROLLER", ControllerLines, std::size(ControllerLines)};
        case HowToPlayPage::Keyboard: return {"KEYBOARD", KeyboardLines, std::size(KeyboardLines)};
        case HowToPlayPage::Moves: break;
    }
    return {"MOVES & FRIENDS", MovesLines, std::size(MovesLines)};
}

// A line in pieces: runs of words and controls.
struct Piece {
    std::string text;  // the words, or the control's name
    int action = -1;   // -1 for words
    int device = 0;
};

std::vector<Piece> PiecesOf(const std::string& line, int device) {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t open = line.find('{', at);
        const std::size_t close = open == std::string::npos ? open : line.find('}', open);
        if (close == std::string::npos) {
            pieces.push_back({line.substr(at), -1, 0});
            break;
        }
        if (open > at) pieces.push_back({line.substr(at, open - at), -1, 0});
        std::string name = line.substr(open + 1, close - open - 1);
        int pieceDevice = device;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ":R") == 0) {
            name.resize(name.size() - 2);
            pieceDevice = KeyboardRightIndex;
        }
        const int action = EnumIndexOf("InputActions", name.c_str());
        if (action >= 0) {
            pieces.push_back({HowToPlayControlName(static_cast<InputActions>(action), pieceDevice), action,
                              pieceDevice});
        }
        at = close + 1;
    }
    return pieces;
}

double CapWidth(const std::string& name, double scale) {
    const double text = static_cast<double>(name.size()) * 0.5 * KeyGlyph * scale + 2 * CapPadding * scale;
    return std::max(CapHeight * scale, text);
}

double PieceWidth(const Piece& piece, double scale) {
    if (piece.action < 0) return static_cast<double>(piece.text.size()) * 0.5 * TextGlyph * scale;
    return CapWidth(piece.text, scale) + 2 * CapGap * scale;
}

GameObject* MakePiece(Texture texture, Layer layer, double x, double y, double width, double height, Color4f tint) {
    GameObject* o = CreateObject(texture, layer, 0, CollisionType::Rectangle, false, -1, CollisionLayer::Not_Specified,
                                 x, y, width, height, tint.r, tint.g, tint.b, 0.0f, 0.0);
    if (o != nullptr) {
        o->Collidable = false;
        o->Ghost = true;
    }
    return o;
}

// Left-aligned words: the first glyph's ink starts at left.
void WriteWords(HowToPlaySheet& sheet, const std::string& text, double left, double y, double glyph, Color4f ink,
                Layer layer) {
    sheet.textLabels.emplace_back();
    const double centre = left + static_cast<double>(text.size()) * 0.25 * glyph;
    CreateTextLabel(&sheet.textLabels.back(), text, layer, 0.0f, {centre, y}, {glyph, glyph},
                    {ink.r, ink.g, ink.b, 0.0f}, 0.0f);
}

// A cap in three pieces (the ends are never stretched) and its name over it.
void WriteCap(HowToPlaySheet& sheet, const Piece& piece, double left, double y, double scale, Layer layer) {
    const bool pad = piece.device >= 0;
    const Texture end = pad ? Texture::HUD_PadButton_End : Texture::HUD_KeyCap_End;
    const Color4f tint = pad ? PadTint : KeyTint;
    const double h = CapHeight * scale, w = CapWidth(piece.text, scale);
    const double x0 = left + CapGap * scale;
    // The middle comes last and reaches over the flat inner edge of both
    // ends, so no seam shows where the pieces meet, even on a cap as narrow
    // as its two ends.
    const double overlap = 2 * h * (pad ? PadOverlap : KeyOverlap);
    for (GameObject* o : {MakePiece(end, layer, x0 + h / 4, y, h / 2, h, tint),
                          MakePiece(end, layer, x0 + w - h / 4, y, -h / 2, h, tint),
                          MakePiece(Texture::HUD_KeyCap_Middle, layer, x0 + w / 2, y, w - h + overlap, h, tint)}) {
        if (o != nullptr) sheet.capPieces.push_back(o->Id);
    }
    const Color4f ink = pad ? PadInk : KeyInk;
    const double glyph = KeyGlyph * scale;
    sheet.keyLabels.emplace_back();
    // The cap's face sits a little above its middle, over the lip.
    CreateTextLabel(&sheet.keyLabels.back(), piece.text, layer, 0.0f, {x0 + w / 2 + glyph * 0.02, y + h * 0.04},
                    {glyph, glyph}, {ink.r, ink.g, ink.b, 0.0f}, 0.0f);
    sheet.keyActions.push_back(piece.action);
    sheet.keyDevices.push_back(piece.device);
}

void WriteLine(HowToPlaySheet& sheet, const std::string& line, int device, double y, Layer layer) {
    const std::vector<Piece> pieces = PiecesOf(line, device);
    double width = 0;
    for (const Piece& piece : pieces) width += PieceWidth(piece, 1.0);
    // A line too long for the sheet is written smaller, never outside it.
    const double scale = width > RowWidth ? RowWidth / width : 1.0;
    double x = RowLeft;
    for (const Piece& piece : pieces) {
        if (piece.action < 0) {
            WriteWords(sheet, piece.text, x, y, TextGlyph * scale, TextInk, layer);
        } else {
            WriteCap(sheet, piece, x, y, scale, layer);
        }
        x += PieceWidth(piece, scale);
    }
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string HowToPlayControlName(InputActions action, int device) {
    const int a = EnumValue(action);
    if (a < 0 || a >= InputActionCount) return "?";
    if (const KeyboardInputRecord* keyboard = KeyboardRecordOf(device)) return KeyNameOf(keyboard->keys[a]);
    return Upper(ControlName(action, device));
}

void WriteHowToPlaySheet(HowToPlaySheet& sheet, HowToPlayPage page, int device, Layer layer) {
    ClearHowToPlaySheet(sheet);
    // The controller page shows a pad's buttons whoever asked for it.
    if (page == HowToPlayPage::Controller && (device < 0 || device >= ControllerSlotCount)) device = 0;
    if (page == HowToPlayPage::Keyboard) device = KeyboardControllerIndex;
    const PageText text = TextOf(page);
    const std::string title = text.title;
    WriteWords(sheet, title, -static_cast<double>(title.size()) * 0.25 * TitleGlyph, TitleY, TitleGlyph, TitleInk,
               layer);
    const double step =
        text.count > 1 ? std::min(LargestRowStep, (FirstRowY - LastRowY) / static_cast<double>(text.count - 1)) : 0;
    for (std::size_t i = 0; i < text.count; ++i) {
        WriteLine(sheet, text.lines[i], device, FirstRowY - step * static_cast<double>(i), layer);
    }
    sheet.made = true;
    SetHowToPlaySheetAlpha(sheet, 0.0f);
}

void ClearHowToPlaySheet(HowToPlaySheet& sheet) {
    for (TextLabel& label : sheet.textLabels) DestroyTextLabel(&label);
    for (TextLabel& label : sheet.keyLabels) DestroyTextLabel(&label);
    for (int id : sheet.capPieces) DestroyObject(GetObject(id));
    sheet = HowToPlaySheet{};
}

void SetHowToPlaySheetAlpha(HowToPlaySheet& sheet, float alpha) {
    sheet.alpha = alpha;
    for (std::vector<TextLabel>* labels : {&sheet.textLabels, &sheet.keyLabels}) {
        for (TextLabel& label : *labels) {
            Color4f c = label.color;
            c.a = alpha;
            SetTextLabelColor(&label, c);
        }
    }
    for (int id : sheet.capPieces) {
        if (GameObject* o = GetObject(id)) {
            o->Color.a = alpha;
            o->Moved = true;
        }
    }
}
