// Front-end and HUD pictures: logos, menu buttons, save files, stamps, world
// names, character select, how-to-play sheets, pause buttons, portraits and
// the cutscene pictures, plus the non-player characters.

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Characters.h"
#include "Faces.h"

namespace {

const float Pi = static_cast<float>(M_PI);

// Each table has two jobs: HudArt tests whether a slot has a row here to pick the drawing function
// and cell size, and the drawing function then looks the same row up for its words. Adding a row
// is therefore enough to send a slot down that path.
struct Words {
    Texture slot;
    // Points at a string literal, so the tables own nothing and WordsOf can hand the pointer out
    // without copying.
    const char* text;
};

// Menu buttons: a panel with one word or phrase.
const Words ButtonWords[] = {
    {Texture::HUD_letsrock, "LET'S ROCK!"},
    {Texture::HUD_mainmenu_start, "START"},
    {Texture::HUD_mainmenu_play, "PLAY"},
    {Texture::HUD_mainmenu_quit, "QUIT"},
    {Texture::HUD_mainmenu_no, "NO"},
    {Texture::HUD_mainmenu_yes, "YES"},
    {Texture::HUD_mainmenu_areyousure, "ARE YOU SURE?"},
    {Texture::HUD_mainmenu_howtoplay, "HOW TO PLAY"},
    {Texture::HUD_mainmenu_rockandroll, "START"},
    {Texture::HUD_mainmenu_back, "BACK"},
    {Texture::HUD_mainmenu_cheats, "CHEATS"},
    {Texture::HUD_mainmenu_choose_character, "CHOOSE CHARACTER"},
    {Texture::HUD_mainmenu_choose_level, "CHOOSE LEVEL"},
    {Texture::HUD_mainmenu_cutscenes, "CUTSCENES"},
    {Texture::HUD_mainmenu_fullscreen, "FULL SCREEN"},
    {Texture::HUD_mainmenu_game_settings, "GAME SETTINGS"},
    {Texture::HUD_mainmenu_music, "MUSIC"},
    {Texture::HUD_mainmenu_music_player, "MUSIC PLAYER"},
    {Texture::HUD_mainmenu_on, "ON"},
    {Texture::HUD_mainmenu_off, "OFF"},
    {Texture::HUD_mainmenu_options, "OPTIONS"},
    {Texture::HUD_mainmenu_resolution, "RESOLUTION"},
    {Texture::HUD_mainmenu_savei, "SAVE I"},
    {Texture::HUD_mainmenu_saveii, "SAVE II"},
    {Texture::HUD_mainmenu_saveiii, "SAVE III"},
    {Texture::HUD_mainmenu_select_save, "SELECT SAVE"},
    {Texture::HUD_mainmenu_sound, "SOUND"},
    {Texture::HUD_mainmenu_subtitles, "SUBTITLES"},
    {Texture::HUD_mainmenu_system_settings, "SYSTEM SETTINGS"},
    {Texture::HUD_mainmenu_vsync, "VSYNC"},
    {Texture::HUD_mainmenu_brightness, "BRIGHTNESS"},
    {Texture::HUD_mainmenu_credits, "CREDITS"},
    {Texture::HUD_mainmenu_host, "HOST GAME"},
    {Texture::HUD_mainmenu_join, "JOIN GAME"},
    {Texture::HUD_letsrock_blank, ""},
};

// Banners: big words with no panel.
const Words BannerWords[] = {
    {Texture::HUD_demovictory, "STAGE CLEAR!"},
    {Texture::characterselect_selectyourcharacter, "SELECT YOUR CHARACTER"},
    {Texture::characterselect_readytorock, "READY TO ROCK!"},
    {Texture::characterselect_pressanybutton, "PRESS ANY BUTTON"},
    {Texture::HUD_Pause1, "PAUSED"},
    {Texture::HUD_Pause2, "TAKE A BREATHER"},
    {Texture::HUD_Pause3, "HOLD ON!"},
    {Texture::HUD_Pause4, "TIME OUT"},
    {Texture::HUD_rocks, "ROCKS!"},
    {Texture::worldname_bohemianrhapsody, "BOHEMIAN RHAPSODY"},
    {Texture::worldname_chocolatedisco, "CHOCOLATE DISCO"},
    {Texture::worldname_icicletusk, "ICICLE TUSK"},
    {Texture::worldname_intergalaticplanetary, "INTERGALACTIC PLANETARY"},
    {Texture::worldname_neontrees, "NEON TREES"},
    {Texture::worldname_neutralmilkhotel, "NEUTRAL MILK HOTEL"},
    {Texture::worldname_octopusgarden, "OCTOPUS GARDEN"},
    {Texture::worldname_plasticbeach, "PLASTIC BEACH"},
    {Texture::worldname_slicin_sand, "SLICIN' SAND"},
};

// Linear search that stops at the first match, so a slot listed twice would show the earlier row's
// words. The result doubles as a membership test: HudArt looks only at whether it is null, never
// at the characters.
const char* WordsOf(const Words* table, size_t count, Texture slot) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].slot == slot) return table[i].text;
    // Null means "no row in this table", which is a different answer from a row whose text has no
    // characters.
    return nullptr;
}

// Height of a button's panel as a fraction of its square cell.
constexpr float ButtonBand = 0.12f;

// Paints one panel and fits the words inside it. The sizes come from the design height h, so with
// h = 100 the band is 12 high and the panel covers y 44 to 56, leaving the rest of the cell
// untouched.
void DrawButton(const CellJob& job) {
    const char* text = WordsOf(ButtonWords, std::size(ButtonWords), job.slot);
    const float h = job.pen.designHeight;
    // Colour groups are tested in order, warm first, then danger, and a slot in neither list gets
    // the violet fill. A new button is therefore violet until it is added to one of these two
    // lists.
    const bool warm = job.slot == Texture::HUD_letsrock || job.slot == Texture::HUD_mainmenu_start ||
                      job.slot == Texture::HUD_mainmenu_play || job.slot == Texture::HUD_letsrock_blank;
    const bool danger = job.slot == Texture::HUD_mainmenu_quit || job.slot == Texture::HUD_mainmenu_no;
    const Color fill = warm ? Hex(0xff5a8a) : (danger ? Hex(0xe23a3a) : Hex(0x6a4bd6));
    // The cell is square, as the menus lay buttons out as 1 x 1 quads a
    // little more than a band's height apart: the panel fills a band across
    // the middle and the rest stays clear.
    const float band = h * ButtonBand;
    // The on/off marks stand just right of an option's end: short panels in
    // the right half of the cell.
    const bool mark = job.slot == Texture::HUD_mainmenu_on || job.slot == Texture::HUD_mainmenu_off;
    // The two numbers work as a pair: an ordinary panel runs from 50 - 48 = 2 to 98, while an
    // on/off mark runs from 74 - 14 = 60 to 88. The text width below is the panel less 8, so 88
    // units for a button and 20 for a mark.
    const float halfWidth = mark ? 14 : 48;
    const float centre = mark ? 74 : 50;
    PaintPanel(job.pen, {centre, h * 0.5f}, halfWidth, band * 0.5f, fill, band * 0.36f);
    // The null test has to come first because *text reads the first character. When there are no
    // characters the panel stays bare, and the game is free to use it as a background.
    if (text && *text)
        DrawText(job.pen, job.fonts->bold, text, {centre, h * 0.5f + band * 0.02f}, halfWidth * 2 - 8, band * 0.62f,
                 TitleText());
}

// Layers are painted back to front: a burst or plate where the slot has one, then the words.
// Moving the text call up would bury the words under their own background.
void DrawBanner(const CellJob& job) {
    const char* text = WordsOf(BannerWords, std::size(BannerWords), job.slot);
    const float h = job.pen.designHeight;
    // This relies on the world names standing together in the Texture enum between these two ends.
    // HudArt repeats the same range to give them a wider cell, so both places have to change
    // together.
    const bool world = InRange(job.slot, Texture::worldname_bohemianrhapsody, Texture::worldname_slicin_sand);
    if (job.slot == Texture::HUD_demovictory)
        Paint(job.pen, Star({50, h * 0.5f}, 16, 50, h * 0.4f), Filled(Hex(0xff5a8a), 1.2f));
    // The plate is sized from h, which is small in the wide world-name cell: at 1024 x 128 pixels
    // h is 12.5, giving a plate 10 units high with corners of 3.75.
    if (world) Paint(job.pen, Box({50, h * 0.5f}, 49, h * 0.4f, h * 0.3f), Filled(Hex(0x2a1a5a, 0.85f), 1.0f));
    // The level end's sign grows to a 3 x 3 quad and the character screen's
    // ready banner is 2.5 x 2.5: the words fill a band across a square cell.
    if (job.slot == Texture::HUD_rocks || job.slot == Texture::characterselect_readytorock) {
        // ROCKS! gets less width but taller letters than the ready banner: 30 by 0.1 h against 44
        // by 0.07 h. In a square cell with h = 100 that is 10 units high against 7.
        const bool rocks = job.slot == Texture::HUD_rocks;
        // The pointer goes in without a null check here, which holds as long as both slots keep
        // their rows in BannerWords.
        DrawText(job.pen, job.fonts->bold, text, {50, h * 0.5f}, rocks ? 30 : 44, h * (rocks ? 0.1f : 0.07f),
                 TitleText());
        return;
    }
    // The fallback keeps a null pointer from being turned into a string if a slot without a row is
    // ever drawn through here.
    DrawText(job.pen, job.fonts->bold, text ? text : "", {50, h * 0.52f}, 92, h * 0.6f, TitleText());
}

// ---- Sheets of text -------------------------------------------------------

void DrawSheet(const Pen& pen, const Font& font, const std::string& title, const std::vector<std::string>& lines) {
    // The sheet is laid out from the top down: a title band of fixed height, then ruled rows
    // sharing what is left. Width is always 100 units, so h alone carries the shape of the cell.
    const float h = pen.designHeight;
    // The shadow is the same box as the paper moved by 0.8 and 1, and it must be painted first so
    // that just its right and lower edges show.
    Paint(pen, Box({50.8f, h * 0.5f + 1}, 48, h * 0.5f - 2, 2), Flat({0, 0, 0, 0.3f}));
    Paint(pen, Box({50, h * 0.5f}, 48, h * 0.5f - 2, 2), Filled(Hex(0xfff8e6), 0.6f));
    DrawText(pen, font, title, {50, 7}, 90, 7.5f, TitleText());
    // Rows are at least a tenth of the free height, so a short list does not get huge letters and
    // an empty one does not divide by zero. For h = 56.25 and seven lines the step is (56.25 -
    // 15.5 - 3) / 10 = 3.775; from the eleventh line on the rows shrink to fit. The explicit
    // size_t lets std::max compare the size with a plain 10.
    const float top = 15.5f, step = (h - top - 3) / std::max<size_t>(lines.size(), 10);
    // The <= draws one rule more than there are lines, so the last line is closed off underneath
    // as well: seven lines get eight rules.
    for (size_t i = 0; i <= lines.size(); ++i)
        Paint(pen, Capsule({6, top + step * i}, {94, top + step * i}, 0.1f), Flat(Hex(0xbfd8ff)));
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first colon splits a line into a key and its explanation; later colons stay in the
        // explanation. The character right after the colon is kept too, so a space there would
        // shift the second column.
        const size_t colon = lines[i].find(':');
        TextStyle ink = PlainText(Hex(0x2a1a3a));
        // Half a step puts the text midway between its two rules; the first line of the h = 56.25
        // sheet sits at 15.5 + 1.89 = 17.39.
        const float y = top + step * (i + 0.5f);
        // A line with no colon is centred across the whole sheet instead of being set in columns.
        if (colon == std::string::npos) {
            DrawText(pen, font, lines[i], {50, y}, 90, step * 0.62f, ink);
            continue;
        }
        TextStyle key = PlainText(Hex(0xd9336a));
        // The columns meet exactly: the key starts at 8 with 36 units of room, ending at 44 where
        // the explanation starts, and that one ends at 44 + 52 = 96, inside the paper's right edge
        // at 98.
        DrawText(pen, font, lines[i].substr(0, colon), {8, y}, 36, step * 0.62f, key, 0);
        DrawText(pen, font, lines[i].substr(colon + 1), {44, y}, 52, step * 0.62f, ink, 0);
    }
}

// The how-to-play sheets are blank paper: the game writes the title, the
// lines and the key names of the player's own bindings over them.
void DrawBlankSheet(const Pen& pen) {
    // The paper, its thin frame and the rule under the title are all placed from h, so the sheet
    // fills its cell whatever the aspect ratio. With the 1024 x 768 cell h is 75 and the title
    // rule falls at about 11.6; text laid over the sheet has to clear that height.
    const float h = pen.designHeight;
    Paint(pen, Box({50.6f, h * 0.5f + 0.8f}, 48.5f, h * 0.5f - 1.6f, 2), Flat({0, 0, 0, 0.3f}));
    Paint(pen, Box({50, h * 0.5f}, 48.5f, h * 0.5f - 1.6f, 2), Filled(Hex(0xfff8e6), 0.5f));
    // The frame sits inside the paper by 2 units at the sides and 1.8 at top and bottom.
    Paint(pen, Box({50, h * 0.5f}, 46.5f, h * 0.5f - 3.4f, 1.4f), Lined(Hex(0xbfd8ff), 0.35f));
    Paint(pen, Capsule({8, h * 0.155f}, {92, h * 0.155f}, 0.2f), Flat(Hex(0xd9336a)));
}

// Key caps and pad buttons in three pieces: a left end (mirrored for the
// right one) and a middle the game stretches to the name's width. Drawn in
// greys for the game to tint; every size below is in pixels of a 128-pixel
// high cell, so the pieces meet exactly.
constexpr float CapMargin = 4, CapOutline = 3, CapLip = 10, CapPixelsHigh = 128;

// Paints three layers: a grey body, a white face that stops short of the body's bottom so a lip
// shows, and a dark outline on top. cellPixelsWide must equal the cell width HudArt sets for the
// slot, otherwise the pixel sizes come out wrong and the end and middle pieces no longer line up.
void DrawCapPiece(const CellJob& job, float cellPixelsWide) {
    const Pen& pen = job.pen;
    // The cell is 100 units wide whatever its pixel width, so the factor differs per piece: 100 /
    // 64 = 1.5625 for an end and 100 / 16 = 6.25 for the middle. Multiplying the pixel constants
    // by it gives both pieces the same heights in pixels.
    const float k = 100.0f / cellPixelsWide;  // design units per pixel
    const float top = CapMargin * k, bottom = (CapPixelsHigh - CapMargin) * k;
    // In pixels the face runs from 6 to 110 and the body from 4 to 124. The face starts 2 pixels
    // in while the outline covers 3, so they overlap by one pixel and no grey line shows between
    // them.
    const float faceTop = (CapMargin + 2) * k, faceBottom = (CapPixelsHigh - CapMargin - CapLip) * k;
    const Color body = Hex(0xa8a8b4), face = Hex(0xffffff), outline = Hex(0x2a1a3a);
    // The circle is centred on the cell's right edge, so this piece holds just its left half and
    // the mirrored copy supplies the other. Its radius is 60 pixels in a 64-pixel cell, which
    // leaves the same 4-pixel margin at the left as at top and bottom.
    if (job.slot == Texture::HUD_PadButton_End) {
        const V2 centre{100, (top + bottom) * 0.5f};
        const float faceRadius = (faceBottom - faceTop) * 0.5f;
        // Body and face have different centres: 64 pixels down for the body, 58 for the face. That
        // upward shift is what leaves the lip visible along the bottom.
        Paint(pen, Circle(centre, (bottom - top) * 0.5f), Flat(body));
        Paint(pen, Circle({100, (faceTop + faceBottom) * 0.5f}, faceRadius), Flat(face));
        // The ring's middle line is pulled in by half the outline width, so its outer edge
        // coincides with the body's edge at 60 pixels.
        Paint(pen, Ring(centre, (bottom - top) * 0.5f - CapOutline * k * 0.5f, CapOutline * k * 0.5f), Flat(outline));
        return;
    }
    // An end keeps a real left edge and rounded corners; the middle has neither, because anything
    // it showed at its sides would be repeated or smeared when the piece is stretched.
    const bool end = job.slot == Texture::HUD_KeyCap_End;
    // The end's box runs on past the cell's right edge; the middle's past both.
    const float left = end ? CapMargin * k : -100.0f, width = end ? 200.0f : 300.0f;
    // The radius is 0.3 * 128 = 38.4 pixels, converted to units. The middle uses square corners,
    // though its corners lie outside the cell anyway.
    const float corner = end ? 0.3f * CapPixelsHigh * k : 0.0f;
    // Builds a box from its left, top and bottom; the width is fixed, so moving the left edge
    // inwards also moves the right edge outwards. That does no harm because the right edge lies
    // beyond the cell: an end spans 6.25 to 206.25 and the middle -100 to 200.
    const auto box = [&](float x0, float y0, float y1) {
        return Box({x0 + width * 0.5f, (y0 + y1) * 0.5f}, width * 0.5f, (y1 - y0) * 0.5f, corner);
    };
    Paint(pen, box(left, top, bottom), Flat(body));
    Paint(pen, box(left + 2 * k, faceTop, faceBottom), Flat(face));
    // The outline is the outer box minus the same box moved in by 3 pixels. For the middle the
    // inner box runs from -81.25 to 218.75, still past both sides, so what remains in the cell is
    // a top and a bottom stripe with no upright strokes.
    Paint(pen, Subtract(box(left, top, bottom),
                        box(left + CapOutline * k, top + CapOutline * k, bottom - CapOutline * k)),
          Flat(outline));
}

// The three paper slots share one blank picture and differ by name alone; HudArt gives them the
// 1024 x 768 cell, while the remaining slot keeps the wide default.
void DrawTutorial(const CellJob& job) {
    const Font& font = job.fonts->bold;
    switch (job.slot) {
        case Texture::HUD_tutorial_keyboard_paper:
        case Texture::HUD_tutorial_controller_paper:
        case Texture::HUD_tutorial_multiplayer_paper:
            return DrawBlankSheet(job.pen);
        default: {  // controller recommended
            const float h = job.pen.designHeight;
            PaintPanel(job.pen, {50, h * 0.5f}, 48, h * 0.44f, Hex(0x3f8cff), 10);
            const Pen pad = job.pen.Translated(-28, h * 0.5f - 50).Scaled(0.5f, {0, 50});
            Paint(pad, Union({Box({50, 50}, 34, 16, 14), Circle({22, 62}, 14), Circle({78, 62}, 14)}), Filled(Hex(0x3b3f52), 2.5f));
            Paint(pad, Box({28, 48}, 8, 2.5f), Flat(ink::White));
            Paint(pad, Box({28, 48}, 2.5f, 8), Flat(ink::White));
            // Colours and positions are parallel arrays: index i picks both, so they must keep the
            // same length and order.
            const Color buttons[4] = {Hex(0x3ccf4e), Hex(0xff4d4d), Hex(0x3f8cff), Hex(0xffd23f)};
            const V2 at[4] = {{72, 56}, {80, 48}, {64, 48}, {72, 40}};
            for (int i = 0; i < 4; ++i) Paint(pad, Circle(at[i], 3.5f), Filled(buttons[i], 1.0f));
            // The words are centred at 64 with 56 units of room, so they stay between 36 and 92
            // and leave the left part of the panel to the pad.
            DrawText(job.pen, font, "CONTROLLER", {64, h * 0.38f}, 56, h * 0.22f, TitleText());
            DrawText(job.pen, font, "RECOMMENDED", {64, h * 0.64f}, 56, h * 0.22f, TitleText());
            return;
        }
    }
}

// None of these lines contains a colon, so DrawSheet centres them all; a colon added to the
// wording would split that line into two columns.
void DrawDisclaimer(const CellJob& job) {
    DrawSheet(job.pen, job.fonts->bold, "DISCLAIMER",
              {"Quillfen! is a work of fiction.", "Any likeness to real rock stars,", "lions, cockroaches, robots or aliens",
               "is purely coincidental.", "", "Play loud. Take breaks.", "Be kind to your band mates."});
}

// ---- Save files, progress boxes, stamps -----------------------------------

void DrawSaveFile(const CellJob& job) {
    // The two kinds share the number and the colour but not the layout; the progress box returns
    // early after its empty inner panel and heading.
    const bool progress = InRange(job.slot, Texture::progressbox_1, Texture::progressbox_3);
    // The enum distance from the first slot of the run gives the number, so each run of three must
    // stay in order: progressbox_2 is 1 past progressbox_1, hence save 2. n also indexes the three
    // colours as n - 1.
    const int n = progress ? Offset(job.slot, Texture::progressbox_1) + 1 : Offset(job.slot, Texture::savefile_1) + 1;
    const float h = job.pen.designHeight;
    const Color colors[3] = {Hex(0xff5a8a), Hex(0x3fb6ff), Hex(0x8be04e)};
    PaintPanel(job.pen, {50, h * 0.5f}, 48, h * 0.46f, colors[n - 1], 8);
    if (progress) {
        Paint(job.pen, Box({50, h * 0.6f}, 42, h * 0.26f, 4), Filled(Hex(0xfff8e6, 0.9f), 1.0f));
        DrawText(job.pen, job.fonts->bold, "SAVE " + std::to_string(n) + " PROGRESS", {50, h * 0.2f}, 86, h * 0.16f, TitleText());
        return;
    }
    // The picture at the left spans 9 to 35 and the words are centred at 62 with 60 units of room,
    // starting no further left than 32 and usually clear of it.
    Paint(job.pen, Box({22, h * 0.5f}, 13, h * 0.32f, 2), Filled(Hex(0xfff8e6), 1.2f));
    Paint(job.pen, Box({22, h * 0.3f}, 8, h * 0.08f, 1), Filled(Hex(0x5b6478), 0.8f));
    DrawText(job.pen, job.fonts->bold, "SAVE FILE " + std::to_string(n), {62, h * 0.5f}, 60, h * 0.34f, TitleText());
}

// The starting values describe the locked stamp and the switch replaces them for the four other
// states, so an unlisted slot would also read LOCKED. The text, frame and padlock all take their
// colour from c.
void DrawStamp(const CellJob& job) {
    const char* text = "LOCKED";
    Color c = Hex(0x8a8a9a);
    switch (job.slot) {
        case Texture::HUD_status_completed: text = "COMPLETED"; c = Hex(0x2fb84e); break;
        case Texture::HUD_status_incomplete: text = "INCOMPLETE"; c = Hex(0xff8a3d); break;
        case Texture::HUD_status_perfect: text = "PERFECT!"; c = Hex(0xd9336a); break;
        case Texture::HUD_status_perfect_100: text = "PERFECT 100%"; c = Hex(0xb06cff); break;
        default: break;
    }
    const float h = job.pen.designHeight;
    // Everything below is painted with this pen, so frame, padlock and words tilt together about
    // the middle of the cell. Pens turn clockwise for positive angles, so -0.08 lifts the right
    // end slightly.
    const Pen p = job.pen.Rotated(-0.08f, {50, h * 0.5f});
    // The frame is a box with a smaller one cut out, which leaves the inside of the stamp clear.
    // It is 4 units thick at the sides and 0.06 h at top and bottom, or 1.5 with h = 25.
    Paint(p, Subtract(Box({50, h * 0.5f}, 46, h * 0.36f, 6), Box({50, h * 0.5f}, 42, h * 0.3f, 4)), Filled(c, 0.8f));
    if (job.slot == Texture::HUD_status_locked) {
        // The shackle is a full ring; the body painted after it hides the lower part.
        Paint(p, Ring({16, h * 0.42f}, 5, 1.6f), Filled(c, 0.6f));
        Paint(p, Box({16, h * 0.56f}, 7, 6, 1.5f), Filled(c, 0.8f));
    }
    TextStyle t = PlainText(c);
    t.outlineWidth = 0.8f;
    t.outline = Darker(c, 0.5f);
    // The locked text is centred 6 units further right to make room for the padlock, which reaches
    // from 9 to 23.
    DrawText(p, job.fonts->bold, text, {job.slot == Texture::HUD_status_locked ? 56.0f : 50.0f, h * 0.52f}, 72, h * 0.4f, t);
}

// ---- Pause buttons --------------------------------------------------------

void DrawPauseIcon(const Pen& pen, int icon, V2 c, float r) {
    // All shapes are given as fractions of r around c, so one set serves the small round buttons,
    // the worded ones and the skip picture.
    const Style white = Filled(ink::White, 1.0f);
    // The numbers follow the enum order of the pause buttons, as DrawPauseButton passes a slot
    // offset straight in. Number 6 is not drawn here, since its caller writes a question mark
    // instead, and an unknown number paints nothing.
    switch (icon) {
        case 0: Paint(pen, Polygon({c + V2{-r * 0.4f, -r * 0.55f}, c + V2{r * 0.6f, 0}, c + V2{-r * 0.4f, r * 0.55f}}), white); break;
        case 1:
            Paint(pen, Box(c + V2{-r * 0.25f, 0}, r * 0.14f, r * 0.5f, 1), white);
            Paint(pen, Box(c + V2{r * 0.25f, 0}, r * 0.14f, r * 0.5f, 1), white);
            break;
        case 2:
            Paint(pen, Capsule(c + V2{-r * 0.4f, -r * 0.4f}, c + V2{r * 0.4f, r * 0.4f}, r * 0.12f), white);
            Paint(pen, Capsule(c + V2{r * 0.4f, -r * 0.4f}, c + V2{-r * 0.4f, r * 0.4f}, r * 0.12f), white);
            break;
        case 3:
            // A wedge from the centre towards the upper right is cut out of the ring, and the
            // arrowhead on the next line sits at that gap to turn the ring into a circular arrow.
            Paint(pen, Subtract(Ring(c, r * 0.42f, r * 0.1f), Polygon({c, c + V2{r, -r * 0.2f}, c + V2{r, -r}})), white);
            Paint(pen, Polygon({c + V2{r * 0.22f, -r * 0.62f}, c + V2{r * 0.62f, -r * 0.5f}, c + V2{r * 0.4f, -r * 0.16f}}), white);
            break;
        case 4:  // main menu: a little house
            Paint(pen, Polygon({c + V2{-r * 0.55f, -r * 0.05f}, c + V2{0, -r * 0.55f}, c + V2{r * 0.55f, -r * 0.05f}}), white);
            // The walls start at 0.25 r - 0.3 r = -0.05 r, exactly the height of the roof's lower
            // edge, so the two shapes touch without a gap.
            Paint(pen, Box(c + V2{0, r * 0.25f}, r * 0.38f, r * 0.3f), white);
            break;
        case 5:  // respawn / skip
            // The first triangle's tip and the second one's base meet at the centre, giving a
            // fast-forward sign. DrawPillarAndSkip uses this case too, so a change shows up in
            // both pictures.
            Paint(pen, Polygon({c + V2{-r * 0.55f, -r * 0.45f}, c + V2{0, 0}, c + V2{-r * 0.55f, r * 0.45f}}), white);
            Paint(pen, Polygon({c + V2{0, -r * 0.45f}, c + V2{r * 0.55f, 0}, c + V2{0, r * 0.45f}}), white);
            break;
        default: break;
    }
}

void DrawPauseButton(const CellJob& job) {
    // Names, the colours below and the cases in DrawPauseIcon all share one index, so a button
    // inserted in the enum needs a matching entry at the same position in each.
    static const char* const Names[7] = {"RESUME", "PAUSE", "QUIT", "RESTART", "MAIN MENU", "RESPAWN", "HOW TO PLAY"};
    // This comparison expects the whole run of worded slots to come before the wordless run in the
    // enum. Both runs must also list the buttons in the same order, because either one is turned
    // into the same index from 0 to 6.
    const bool words = job.slot <= Texture::HUD_PauseButton_HowToPlay;
    const int icon = words ? Offset(job.slot, Texture::HUD_PauseButton_Resume) : Offset(job.slot, Texture::HUD_PauseButton_Resume_NoWord);
    const float h = job.pen.designHeight;
    const Color colors[7] = {Hex(0x3ccf4e), Hex(0x3f8cff), Hex(0xe23a3a), Hex(0xff8a3d), Hex(0xb06cff), Hex(0x2fc4c4), Hex(0xffb03f)};
    // A worded button puts its disc at the left of a wide cell: with h = 25 the centre is (12.5,
    // 12.5) and the radius 11. A wordless one fills a square cell with radius 44.
    const V2 c = words ? V2{h * 0.5f, h * 0.5f} : V2{50, 50};
    const float r = words ? h * 0.44f : 44.0f;
    if (words) PaintPanel(job.pen, {50, h * 0.5f}, 48, h * 0.4f, Darker(colors[icon], 0.15f), h * 0.3f);
    // The disc goes over the darker panel, so the order of these two calls matters. Its outline is
    // thinner on worded buttons, where the disc is much smaller in units.
    Paint(job.pen, Circle(c, r), Filled(colors[icon], words ? 1.4f : 3.0f));
    if (icon == 6) DrawText(job.pen, job.fonts->bold, "?", c, r, r * 1.2f, PlainText(ink::White));
    else DrawPauseIcon(job.pen, icon, c, r);
    // The text starts 4 units right of the disc and its room is what remains up to 96: with h = 25
    // it starts at 12.5 + 11 + 4 = 27.5 and has 100 - 12.5 - 11 - 8 = 68.5 units.
    if (words) DrawText(job.pen, job.fonts->bold, Names[icon], {c.x + r + 4, h * 0.52f}, 100 - c.x - r - 8, h * 0.5f, TitleText(), 0);
}

// ---- Characters on screens ------------------------------------------------

void DrawCharacter(const Pen& pen, int who, const Rig& rig) {
    // The same numbering, 0 to 3, indexes the colours in DrawCharacterSelect and the letters in
    // DrawMeterAndArrows, and DrawBook derives it from the page number. An index outside it lands
    // in the default and shows Reznor.
    switch (who) {
        case 0: DrawSamsonFigure(pen, rig); break;
        case 1: DrawStyxFigure(pen, rig); break;
        case 2: DrawChromeoFigure(pen, rig); break;
        default: DrawReznorFigure(pen, rig); break;
    }
}

// A generic non-player person: hair colour, shirt colour, face.
struct Person {
    // The constants below fill these fields by position, so inserting or reordering a field
    // silently recolours them.
    Color skin, hair, shirt;
    // Adds a block of hair behind the head, reaching down past the neck.
    bool longHair;
};

// Paints from the far side to the near side: legs, back arm, shirt, hair and head, and the front
// arm last so that a raised hand can pass in front of the body and face. The rig supplies joints
// and expression; who supplies the colours alone.
void DrawPerson(const Pen& pen, const Person& who, const Rig& r) {
    // The back foot comes first so that the front leg covers it where they cross in a stride.
    for (V2 foot : {r.footBack, r.footFront}) {
        Paint(pen, BentLimb(r.hip, foot, 34, 1, 5, 4), Filled(Hex(0x2d3a66)));
        Paint(pen, Ellipse(foot + V2{-3, -1}, 7, 4), Filled(Hex(0x3b2a4a)));
    }
    // The shade of 0.15 separates the far arm from the shirt, and painting it before the shirt
    // hides the shoulder end.
    Paint(pen, BentLimb(r.chest + V2{5, -2}, r.handBack, 30, -1, 4.5f, 3.5f), Filled(Darker(who.shirt, 0.15f)));
    // The torso is centred between hip and chest but has a fixed size, so poses move it without
    // stretching it.
    Paint(pen, Box((r.hip + r.chest) * 0.5f, 12, 15, 6), Filled(who.shirt));
    const V2 h = r.head;
    // This must come before the head circle, which then leaves the hair showing at the side and
    // below.
    if (who.longHair) Paint(pen, Box(h + V2{4, 8}, 14, 16, 8), Filled(who.hair));
    Paint(pen, Circle(h, 14), Filled(who.skin));
    Paint(pen, Union({Ellipse(h + V2{2, -9}, 15, 8, -0.1f), Circle(h + V2{11, -2}, 6)}), Filled(who.hair));
    PaintFace(pen, h + V2{-1, 1}, 13, r.face, r.lookX, r.lookY);
    Paint(pen, BentLimb(r.chest + V2{-3, -1}, r.handFront, 30, -1, 4.5f, 3.5f), Filled(who.shirt));
    Paint(pen, Circle(r.handFront, 4), Filled(who.skin));
}

const Person Leslie{Hex(0xffd1a8), Hex(0xff9a3d), Hex(0x2fc4c4), true};
const Person Ozzy{Hex(0xf2c29a), Hex(0x2b1b3a), Hex(0x2b2b38), true};
const Person Suzie{Hex(0xc98a6a), Hex(0xff4d8d), Hex(0xffd23f), true};
const Person Zoduza{Hex(0xa8e0a0), Hex(0xb06cff), Hex(0x6a4bd6), false};

// Works from the slot's name, not its number: the start picks the person, and words anywhere in it
// pick pose and expression. Renaming an enumerator therefore changes the picture, and the matching
// is case-sensitive.
void DrawNpcSlot(const CellJob& job) {
    const std::string name = SlotName(job.slot);
    // rfind with position 0 can match only at the start, so it acts as a prefix test. Suzie is the
    // fallback, which is how SusieQSassy reaches her despite the different spelling.
    const Person& who = name.rfind("Leslie", 0) == 0 ? Leslie : (name.rfind("Ozzy", 0) == 0 ? Ozzy : Suzie);
    PoseKind pose = PoseKind::Stand;
    int frame = 0;
    if (name.find("Walk") != std::string::npos) {
        pose = PoseKind::Walk;
        // The last character is read as a digit counted from 1, so a name ending in 3 gives frame
        // 2 of the four-frame walk. A walk slot's name must therefore end in its frame number.
        frame = name.back() - '1';
    }
    Rig rig = PoseRig(pose, frame, 4);
    // These tests are independent and run in order, so for a name with several matching words the
    // last match decides the face.
    if (name.find("Surprise") != std::string::npos || name.find("Scream") != std::string::npos) rig.face = Face::Surprised;
    if (name.find("Suspect") != std::string::npos) rig.face = Face::Smug;
    if (name.find("Laugh") != std::string::npos || name.find("Talk") != std::string::npos) rig.face = Face::Shout;
    if (name.find("Sassy") != std::string::npos) {
        rig.face = Face::Smug;
        // Overrides the pose's front hand after PoseRig has placed it, bringing it in near the
        // hip; DrawPerson bends the arm to follow.
        rig.handFront = {40, 58};
    }
    DrawPerson(job.pen, who, rig);
}

// Dialogue portraits ("..._stick"): a head-and-shoulders figure in a round frame.
void DrawPortrait(const CellJob& job) {
    // Portrait names start in lower case, unlike the ones DrawNpcSlot reads, and the prefixes
    // below are spelt to match.
    const std::string name = SlotName(job.slot);
    // The smaller disc on the next line leaves a yellow rim 47 - 41 = 6 units wide.
    Paint(job.pen, Circle({50, 50}, 47), Filled(Hex(0xffe27a), 2.5f));
    Paint(job.pen, Circle({50, 50}, 41), Flat(Hex(0x8fd0ff)));
    Rig rig = PoseRig(PoseKind::Stand, 0, 1);
    // The search word repeats the spelling used in the slot names, so correcting it here alone
    // would stop the match.
    if (name.find("embarassed") != std::string::npos) rig.face = Face::Smug;
    if (name.find("scared") != std::string::npos || name.find("surprised") != std::string::npos || name.find("scream") != std::string::npos)
        rig.face = Face::Surprised;
    if (name.find("sleeping") != std::string::npos) rig.face = Face::Sleepy;
    if (name.find("laugh") != std::string::npos || name.find("talk") != std::string::npos) rig.face = Face::Shout;
    // This has to follow the "talk" test: "trashtalk" contains "talk", so suzie_trashtalk_stick is
    // first given the shouting face and then changed to the smug one here.
    if (name.find("suspect") != std::string::npos || name.find("trashtalk") != std::string::npos) rig.face = Face::Smug;
    // Enlarges the figure 1.4 times about a point near the head, so the head stays large in the
    // frame while the legs move down and away.
    const Pen p = job.pen.Translated(-20, 8).Scaled(1.4f, {50, 20});
    if (name.rfind("samson", 0) == 0) DrawSamsonFigure(p, rig);
    else if (name.rfind("styx", 0) == 0) DrawStyxFigure(p, rig);
    else if (name.rfind("chromeo", 0) == 0) DrawChromeoFigure(p, rig, false);
    else if (name.rfind("reznor", 0) == 0) DrawReznorFigure(p, rig);
    else if (name.rfind("leslie", 0) == 0) DrawPerson(p, Leslie, rig);
    else if (name.rfind("ozzy", 0) == 0) DrawPerson(p, Ozzy, rig);
    else if (name.rfind("suzie", 0) == 0) DrawPerson(p, Suzie, rig);
    else if (name.rfind("zoduza", 0) == 0) DrawPerson(p, Zoduza, rig);
    else if (name.rfind("sleepyhead", 0) == 0) {
        // This portrait and the fallback below are painted straight on the cell with faces of
        // their own, so the expression worked out above has no effect on them.
        Paint(job.pen, Circle({50, 56}, 26), Filled(Hex(0x8c7bff)));
        PaintFace(job.pen, {50, 56}, 20, Face::Sleepy, 0, 0);
        Paint(job.pen, Polygon({{32, 38}, {62, 34}, {76, 12}}), Filled(Hex(0x4fc3f7)));
    } else {
        Paint(job.pen, Circle({50, 56}, 28), Filled(Hex(0xff8a3d)));
        PaintFace(job.pen, {46, 52}, 22, Face::Happy, 0, 0, 1.2f);
    }
}

void DrawCharacterSelect(const CellJob& job) {
    // Samson is the starting choice, and the switch needs cases just for the other three.
    int who = 0;
    const char* name = "SAMSON";
    switch (job.slot) {
        case Texture::characterselect_styx: who = 1; name = "STYX"; break;
        case Texture::characterselect_chromeo: who = 2; name = "CHROMEO"; break;
        case Texture::characterselect_reznor: who = 3; name = "REZNOR"; break;
        default: break;
    }
    const Color colors[4] = {Hex(0xff8a3d), Hex(0x8be04e), Hex(0x3fb6ff), Hex(0xb06cff)};
    const float h = job.pen.designHeight;
    PaintPanel(job.pen, {50, h * 0.5f}, 47, h * 0.48f, colors[who], 10);
    // A lighter window in the character's own colour, painted before the figure so that he stands
    // in front of it.
    Paint(job.pen, Box({50, h * 0.44f}, 40, h * 0.34f, 6), Filled(Lighter(colors[who], 0.45f), 1.0f));
    DrawCharacter(job.pen.Translated(8, h * 0.1f).Scaled(0.84f, {50, 0}), who, PoseRig(PoseKind::Victory, 0, 1));
    // With the 256 x 320 cell h is 125, so the name is centred at 112.5, below the window's lower
    // edge at 97.5.
    DrawText(job.pen, job.fonts->bold, name, {50, h * 0.9f}, 86, h * 0.11f, TitleText());
}

// One loop paints all three curtains, each fold being a red strip with a light stripe left of its
// middle and a dark one to the right.
void DrawCurtain(const CellJob& job) {
    const float h = job.pen.designHeight;
    const Color red = Hex(0xc8202f);
    const bool tile = job.slot == Texture::characterselect_curtains_openingl_repeating;
    // Two folds in the 128-pixel tile and eight in the 512-pixel curtain both come to 64 pixels a
    // fold, so the two pictures match in scale.
    const int folds = tile ? 2 : 8;
    // The opening curtain stops at 60, leaving the right part of its cell clear.
    const float w = job.slot == Texture::characterselect_curtains_openingl ? 60.0f : 100.0f;
    for (int i = 0; i < folds; ++i) {
        // Centre of fold i: the tile's two folds are 50 wide and centred at 25 and 75. As each
        // fold has the same stripes at the same offsets, the right edge carries on into the left
        // one when the tile repeats.
        const float x = (i + 0.5f) * w / folds;
        // The extra 0.5 makes neighbouring strips overlap so no hairline shows between them, and
        // the extra height runs past the cell's top and bottom.
        Paint(job.pen, Box({x, h * 0.5f}, w / folds * 0.5f + 0.5f, h * 0.5f + 1), Flat(red));
        Paint(job.pen, Box({x - w / folds * 0.2f, h * 0.5f}, w / folds * 0.12f, h * 0.5f + 1), Flat(Lighter(red, 0.2f)));
        Paint(job.pen, Box({x + w / folds * 0.32f, h * 0.5f}, w / folds * 0.08f, h * 0.5f + 1), Flat(Darker(red, 0.35f)));
    }
    // The tile gets no rail, which would otherwise appear again at every repeat.
    if (!tile) {
        Paint(job.pen, Box({w * 0.5f, 4}, w * 0.5f, 4), Filled(Hex(0xffc530), 1.0f));
        if (job.slot == Texture::characterselect_curtains_openingl)
            Paint(job.pen, Capsule({w - 8, h * 0.5f}, {w + 2, h * 0.55f}, 2.5f), Filled(Hex(0xffc530), 1.0f));
    }
}

// ---- Logos, icons, meters -------------------------------------------------

void DrawLogo(const CellJob& job) {
    const float h = job.pen.designHeight;
    const Font& font = job.fonts->bold;
    switch (job.slot) {
        case Texture::QuillfenLogo: {
            Paint(job.pen, Star({50, h * 0.5f}, 18, 48, h * 0.38f, 0.1f), Filled(Hex(0x6a4bd6), 1.4f));
            // The inner burst is smaller and turned a further 0.1 radians, so its points do not
            // line up with the outer ones.
            Paint(job.pen, Star({50, h * 0.5f}, 18, 40, h * 0.3f, 0.2f), Flat(Hex(0xff5a8a)));
            for (int i = 0; i < 5; ++i)
                Paint(job.pen, Sparkle({12.0f + i * 19, h * (i % 2 ? 0.12f : 0.88f)}, 3.5f), Filled(ink::White, 0.5f));
            TextStyle t = TitleText();
            // TitleText is copied first, so the thicker outline stays with this title.
            t.outlineWidth = 1.4f;
            DrawText(job.pen, font, "Quillfen!", {50, h * 0.5f}, 84, h * 0.4f, t);
            break;
        }
        case Texture::VeskaryLogo:
            Paint(job.pen, Ngon({20, h * 0.5f}, 6, h * 0.3f), Filled(Hex(0x2fc4c4), 1.4f));
            Paint(job.pen, Polygon({{12, h * 0.35f}, {20, h * 0.65f}, {28, h * 0.35f}}), Filled(ink::White, 0.8f));
            DrawText(job.pen, font, "VESKARY", {62, h * 0.45f}, 60, h * 0.26f, TitleText());
            DrawText(job.pen, font, "GAMES", {62, h * 0.72f}, 40, h * 0.14f, PlainText(Hex(0xdfe6f0)));
            break;
        case Texture::MarrowbyLogo:
            Paint(job.pen, Circle({20, h * 0.5f}, h * 0.3f), Filled(Hex(0xff8a3d), 1.4f));
            Paint(job.pen, Capsule({12, h * 0.5f}, {28, h * 0.5f}, h * 0.05f), Filled(ink::White, 0.8f));
            Paint(job.pen, Circle({12, h * 0.44f}, h * 0.06f), Filled(ink::White, 0.8f));
            Paint(job.pen, Circle({28, h * 0.56f}, h * 0.06f), Filled(ink::White, 0.8f));
            DrawText(job.pen, font, "MARROWBY", {62, h * 0.45f}, 60, h * 0.26f, TitleText());
            DrawText(job.pen, font, "TEAM", {62, h * 0.72f}, 40, h * 0.14f, PlainText(Hex(0xdfe6f0)));
            break;
        default: {  // the profile picture: Samson grinning in a badge
            // A square badge cell, so plain numbers out of 100 serve here in place of fractions of
            // h.
            Paint(job.pen, Circle({50, 50}, 47), Filled(Hex(0x6a4bd6), 2.5f));
            Rig rig = PoseRig(PoseKind::Stand, 0, 1);
            DrawSamsonFigure(job.pen.Translated(-24, 14).Scaled(1.5f, {50, 20}), rig);
            break;
        }
    }
}

void DrawIcon(const CellJob& job) {
    // The four characters' name icons are the level end's winner banner,
    // shown 2 x 2 units large: the medallion keeps to the middle of the cell.
    const bool banner = InRange(job.slot, Texture::HUD_character_chromeo_desperado, Texture::HUD_character_styx_garfunkel);
    // Shrinking the pen about the middle turns the 46-unit disc into one of 20.7. The disc and the
    // figure are both drawn from base, so they shrink together.
    const Pen base = banner ? job.pen.Scaled(0.45f, {50, 50}) : job.pen;
    Paint(base, Circle({50, 50}, 46), Filled(Hex(0xfff8e6), 2.5f));
    const Pen p = base.Translated(-14, 10).Scaled(1.25f, {50, 20});
    Rig rig = PoseRig(PoseKind::Stand, 0, 1);
    switch (job.slot) {
        case Texture::HUD_character_chromeo_desperado: DrawChromeoFigure(p, rig, false); break;
        case Texture::HUD_character_reznor_bawitdaba: DrawReznorFigure(p, rig); break;
        case Texture::HUD_character_samson_hearth: DrawSamsonFigure(p, rig); break;
        case Texture::HUD_character_styx_garfunkel: DrawStyxFigure(p, rig); break;
        // Any icon beyond the four characters' shows Leslie.
        default: DrawPerson(p, Leslie, rig); break;
    }
}

void DrawMeterAndArrows(const CellJob& job) {
    const float h = job.pen.designHeight;
    switch (job.slot) {
        case Texture::Awesometer:
            // Two nested outlines, the dark one wider and the pale one just inside it, form the
            // tube's wall.
            Paint(job.pen, Box({50, h * 0.5f}, 40, h * 0.48f, 30), Lined(ink::Outline, 3));
            Paint(job.pen, Box({50, h * 0.5f}, 38, h * 0.46f, 28), Lined(Hex(0xdfe6f0), 1.5f));
            // Six marks divide the height into seven equal parts. h is a float, so h * i / 7 keeps
            // its fraction: with h = 400 the first mark is at about 57.1.
            for (int i = 1; i < 7; ++i) Paint(job.pen, Capsule({12, h * i / 7}, {30, h * i / 7}, 1), Flat(ink::Outline));
            break;
        case Texture::AwesometerLiquid:
            PaintGradient(job.pen, Hex(0xff3fd2), Hex(0xffb03f));
            // i % 3 cycles the bubbles through heights of 0.2, 0.32 and 0.44 h while x moves
            // steadily right, so the two groups of three repeat one slanting pattern.
            for (int i = 0; i < 6; ++i) Paint(job.pen, Circle({20.0f + i * 13, h * (0.2f + 0.12f * (i % 3))}, 4), Flat(WithAlpha(ink::White, 0.5f)));
            break;
        case Texture::NoteCounter:
            Paint(job.pen, Union({Ellipse({38, 70}, 15, 11, -0.4f), Box({50, 42}, 3.5f, 28), Polygon({{47, 14}, {76, 30}, {72, 44}, {53, 30}})}),
                  Filled(Hex(0xffd21a), 3));
            break;
        case Texture::HUD_Heart:  // one point of health on the players' display
            Paint(job.pen, Union({Circle({33, 38}, 22), Circle({67, 38}, 22), Polygon({{13, 48}, {87, 48}, {50, 90}})}),
                  Filled(Hex(0xff3f5a), 3));
            Paint(job.pen, Circle({30, 32}, 7), Flat(WithAlpha(ink::White, 0.6f)));
            break;
        default: {  // a player's arrow marker with the character's initial
            // White pins: the game tints each in its player's colour.
            const int who = job.slot == Texture::ReznorArrow ? 3 : Offset(job.slot, Texture::SamsonArrow);
            Paint(job.pen, Union({Circle({50, 38}, 34), Polygon({{26, 60}, {74, 60}, {50, 96}})}), Filled(Hex(0xf4f4f4), 3));
            // Indexed by who, in the order of DrawCharacter. Reznor's arrow is set to 3 by hand
            // above instead of by its enum distance, while the other three must follow SamsonArrow
            // in this order.
            const char* letters[4] = {"SA", "ST", "CH", "RE"};
            const TextStyle letter = PlainText(ink::Outline);
            DrawText(job.pen, job.fonts->bold, letters[who], {50, 40}, 50, 36, letter);
            break;
        }
    }
}

void DrawCursor(const CellJob& job) {
    if (job.slot == Texture::HUD_cursor_pointing) {
        // A small arrow pointing right, its tip near the right edge: menus
        // place the cell beside an item and rotate it to point elsewhere.
        Paint(job.pen, Polygon({{94, 50}, {74, 36}, {74, 44}, {58, 44}, {58, 56}, {74, 56}, {74, 64}}), Filled(Hex(0xffd23f), 1.5f));
        return;
    }
    // The rock-on hand: index and little finger up.
    const Style skin = Filled(Hex(0xffc99a), 2.5f);
    // The fingers are painted before the palm, which covers their lower ends: they reach down to
    // about y 57 and the palm begins at 42. The folded fingers and thumb then go on top of the
    // palm.
    Paint(job.pen, Capsule({34, 50}, {30, 12}, 7), skin);
    Paint(job.pen, Capsule({68, 50}, {72, 14}, 7), skin);
    Paint(job.pen, Box({51, 66}, 24, 24, 12), skin);
    Paint(job.pen, Capsule({44, 54}, {60, 56}, 5), Filled(Darker(Hex(0xffc99a), 0.1f), 1.5f));
    Paint(job.pen, Capsule({30, 70}, {46, 62}, 6), skin);
}

void DrawPillarAndSkip(const CellJob& job) {
    const float h = job.pen.designHeight;
    if (job.slot == Texture::HUD_level_end_pillar) {
        // Four pillars stand half a unit apart on 1 x 1 quads: a slim column.
        Paint(job.pen, Box({50, h * 0.55f}, 15, h * 0.42f, 2), Filled(Hex(0xe8d6b0), 2.5f));
        // Capital and base are painted after the shaft to cover its ends. With h = 200 the shaft
        // runs from 26 to 194, the capital from 8 to 32 and the base from 184 to 200.
        Paint(job.pen, Box({50, h * 0.1f}, 20, h * 0.06f, 3), Filled(Hex(0xf4e8cc), 2.5f));
        Paint(job.pen, Box({50, h * 0.96f}, 21, h * 0.04f, 2), Filled(Hex(0xc9b58a), 2.5f));
        for (float x : {43.0f, 50.0f, 57.0f}) Paint(job.pen, Capsule({x, h * 0.2f}, {x, h * 0.9f}, 1.5f), Flat(Hex(0xc9b58a)));
        return;
    }
    // Cutscene skip indicator: fast-forward icon and the word.
    PaintPanel(job.pen, {50, h * 0.5f}, 48, h * 0.4f, Hex(0x2a1a5a), h * 0.3f);
    // With h = 25 the sign is centred at 16 with r = 10, which keeps it left of the word, whose
    // room starts at 60 - 32 = 28.
    DrawPauseIcon(job.pen, 5, {16, h * 0.5f}, h * 0.4f);
    DrawText(job.pen, job.fonts->bold, "SKIPPING...", {60, h * 0.52f}, 64, h * 0.5f, TitleText());
}

// ---- Cutscene pictures ----------------------------------------------------

void DrawBook(const Pen& pen, int open, bool original) {
    const float h = pen.designHeight;
    const Color cover = original ? Hex(0x8a5a2b) : Hex(0x6a4bd6);
    // open 0 is the closed cover; 1 to 4 are the spreads.
    if (open == 0) {
        Paint(pen, Box({50, h * 0.5f}, 30, h * 0.4f, 3), Filled(cover, 1.5f));
        Paint(pen, Box({50, h * 0.4f}, 18, h * 0.08f, 2), Filled(Hex(0xffd23f), 1.0f));
        Paint(pen, Star({50, h * 0.65f}, 5, 8, 3.5f), Filled(Hex(0xffd23f), 1.0f));
        return;
    }
    Paint(pen, Box({50, h * 0.52f}, 44, h * 0.38f, 3), Filled(cover, 1.5f));
    // The pages cover 9 to 49 and 51 to 91, so a 2-unit strip of the cover shows between them as
    // the spine.
    Paint(pen, Box({29, h * 0.5f}, 20, h * 0.34f, 2), Filled(Hex(0xfff8e6), 1.0f));
    Paint(pen, Box({71, h * 0.5f}, 20, h * 0.34f, 2), Filled(Hex(0xfff8e6), 1.0f));
    // Each page pair shows one step of the story: a lion, a roach, a robot, an alien.
    const Pen pic = pen.Translated(-21, h * 0.5f - 32).Scaled(0.32f, {50, 50});
    const Rig rig = PoseRig(PoseKind::Victory, 0, 1);
    // Spread 1 shows character 0, so open must have been checked against 0 before this point.
    DrawCharacter(pic, open - 1, rig);
    for (int i = 0; i < 6; ++i) Paint(pen, Capsule({56, h * 0.25f + i * h * 0.08f}, {86, h * 0.25f + i * h * 0.08f}, 0.7f), Flat(Hex(0x9a8fb0)));
    // The older book gets a thin brown tint over the whole spread. It has to be painted last so
    // that pages, picture and writing are all toned alike.
    if (original) Paint(pen, Box({50, h * 0.52f}, 44, h * 0.38f, 3), Flat(Hex(0xc98b4a, 0.2f)));
}

// Background first, then the subject, then the frame, so the frame covers anything that reaches
// the edge. Each case ends with break, not return, for that reason.
void DrawCutscene(const CellJob& job) {
    const Pen& pen = job.pen;
    const float h = pen.designHeight;
    PaintGradient(pen, Hex(0xffe6b8), Hex(0xffb37a));
    switch (job.slot) {
        case Texture::cutscene_animal1:
        case Texture::cutscene_animal2:
        case Texture::cutscene_animal3: {
            const int k = Offset(job.slot, Texture::cutscene_animal1);
            Rig rig = PoseRig(k == 2 ? PoseKind::Victory : PoseKind::Stand, 0, 1);
            rig.face = k == 0 ? Face::Sleepy : (k == 1 ? Face::Surprised : Face::Happy);
            // Figures are designed for a square 100 units high but this cell is shorter: with h =
            // 75 the figure moves up by 25, bringing its ground line to the bottom of the picture.
            DrawSamsonFigure(pen.Translated(0, h - 100), rig);
            break;
        }
        case Texture::cutscene_bag:
        case Texture::cutscene_bag_open: {
            const bool open = job.slot == Texture::cutscene_bag_open;
            Paint(pen, Polygon({{20, h * 0.9f}, {80, h * 0.9f}, {72, h * 0.35f}, {28, h * 0.35f}}), Filled(Hex(0x8a5a2b), 2));
            Paint(pen, Ring({50, h * 0.3f}, 12, 2.5f), Filled(Hex(0x5a3a1a), 1.0f));
            if (open) {
                for (int i = 0; i < 5; ++i)
                    Paint(pen, Sparkle({30.0f + i * 10, h * 0.2f - (i % 2) * 8}, 5), Filled(Hex(0xfff27a), 1.0f));
                // The dark opening is laid across the bag's top edge, which it can hide only
                // because the bag is already painted.
                Paint(pen, Ellipse({50, h * 0.36f}, 22, 5), Filled(Hex(0x2a1a0a), 1.0f));
            }
            break;
        }
        case Texture::cutscene_clothes:
            Paint(pen, Capsule({20, h * 0.2f}, {80, h * 0.2f}, 1.2f), Flat(ink::Outline));
            Paint(pen, Polygon({{30, h * 0.22f}, {46, h * 0.22f}, {50, h * 0.3f}, {46, h * 0.7f}, {26, h * 0.7f}, {24, h * 0.3f}}), Filled(Hex(0x2f6fd6), 2));
            Paint(pen, Polygon({{56, h * 0.22f}, {76, h * 0.22f}, {80, h * 0.5f}, {52, h * 0.5f}}), Filled(Hex(0xe23a3a), 2));
            Paint(pen, Box({66, h * 0.62f}, 12, h * 0.1f, 3), Filled(Hex(0x2f6fd6), 2));
            break;
        case Texture::cutscene_muscleman: {
            Rig rig = PoseRig(PoseKind::Victory, 0, 1);
            rig.face = Face::Smug;
            // Scaling about y = 100 keeps the ground line where it is, so he grows upwards and to
            // both sides.
            DrawSamsonFigure(pen.Translated(0, h - 100).Scaled(1.1f, {50, 100}), rig);
            for (int i = 0; i < 4; ++i) Paint(pen, Sparkle({14.0f + i * 24, 12.0f + (i % 2) * 10}, 5), Filled(ink::White, 1.0f));
            break;
        }
        default: {
            const int k = Offset(job.slot, Texture::cutscene_book1);
            const bool original = k >= 5;
            // The book slots count 0 to 4 for the newer book, closed cover included. The older one
            // starts at 5 and has no closed picture: k = 5 gives spread 1 and k = 8 gives spread
            // 4.
            const int open = original ? k - 4 : k;
            DrawBook(pen, open, original);
            break;
        }
    }
    Paint(pen, Subtract(Box({50, h * 0.5f}, 50, h * 0.5f), Box({50, h * 0.5f}, 47, h * 0.5f - 3, 3)), Filled(Hex(0x5b3b2a), 0.6f));
}

}  // namespace

// Chooses the drawing function and the cell size in pixels for one slot; the first matching branch
// wins. The cell size is written before any test, so after a false result art has still been
// changed and should not be used. The ranges depend on the order of the Texture enum, so a slot
// added in the middle of a run joins that branch.
bool HudArt(Texture slot, SlotArt* art) {
    // The wide default serves the branches that set no size, such as the stamps, the worded pause
    // buttons and the skipping sign.
    art->cellW = 512;
    art->cellH = 128;
    if (WordsOf(ButtonWords, std::size(ButtonWords), slot)) {
        art->draw = DrawButton;
        art->cellW = art->cellH = 384;
    } else if (WordsOf(BannerWords, std::size(BannerWords), slot)) {
        art->draw = DrawBanner;
        if (InRange(slot, Texture::worldname_bohemianrhapsody, Texture::worldname_slicin_sand)) art->cellW = 1024;
        if (slot == Texture::HUD_demovictory) art->cellH = 256;
        if (slot == Texture::HUD_rocks || slot == Texture::characterselect_readytorock) art->cellW = art->cellH = 512;
    } else if (InRange(slot, Texture::HUD_controller_recommended, Texture::HUD_tutorial_multiplayer_paper)) {
        art->draw = DrawTutorial;
        if (slot != Texture::HUD_controller_recommended) {
            // Blank sheets shown 4:3 behind the game's own text.
            art->cellW = 1024;
            art->cellH = 768;
        }
    } else if (InRange(slot, Texture::HUD_KeyCap_End, Texture::HUD_PadButton_End)) {
        // These widths must agree with the numbers passed to DrawCapPiece just below, which uses
        // them to convert pixels to units.
        art->cellW = slot == Texture::HUD_KeyCap_Middle ? 16 : 64;
        art->cellH = static_cast<int>(CapPixelsHigh);
        // Neither lambda captures anything, so both can become the same plain function pointer and
        // ?: can choose between them. A capture would stop this from compiling.
        art->draw = slot == Texture::HUD_KeyCap_Middle ? [](const CellJob& job) { DrawCapPiece(job, 16); }
                                                        : [](const CellJob& job) { DrawCapPiece(job, 64); };
    } else if (slot == Texture::HUD_disclaimer) {
        art->draw = DrawDisclaimer;
        art->cellW = 1024;
        art->cellH = 576;
    } else if (InRange(slot, Texture::savefile_1, Texture::savefile_3) || InRange(slot, Texture::progressbox_1, Texture::progressbox_3)) {
        art->draw = DrawSaveFile;
        // The progress box is shown 0.75 wide and 1 high: drawn in that shape.
        if (slot >= Texture::progressbox_1) {
            art->cellW = 384;
            art->cellH = 512;
        }
    } else if (InRange(slot, Texture::HUD_status_completed, Texture::HUD_status_locked)) art->draw = DrawStamp;
    else if (slot == Texture::HUD_mainmenu_previousworld || slot == Texture::HUD_mainmenu_nextworld) {
        art->cellW = art->cellH = 128;
        art->draw = [](const CellJob& job) {
            // The arrow is drawn pointing left, with its tip at x = 10; the next-world one is the
            // same shape mirrored about the middle.
            const Pen p = job.slot == Texture::HUD_mainmenu_nextworld ? job.pen.MirroredX(50) : job.pen;
            Paint(p, Polygon({{10, 50}, {58, 10}, {58, 32}, {90, 32}, {90, 68}, {58, 68}, {58, 90}}), Filled(Hex(0xffd23f), 3));
        };
    } else if (InRange(slot, Texture::HUD_PauseButton_Resume, Texture::HUD_PauseButton_HowToPlay_NoWord)) {
        art->draw = DrawPauseButton;
        if (slot >= Texture::HUD_PauseButton_Resume_NoWord) art->cellW = art->cellH = 128;
    } else if (InRange(slot, Texture::characterselect_chromeo, Texture::characterselect_styx) &&
               slot != Texture::characterselect_curtains && slot != Texture::characterselect_curtains_openingl &&
               slot != Texture::characterselect_curtains_openingl_repeating) {
        // The condition takes the three curtain slots out of the range so that they reach
        // DrawCurtain in the next branch. Slots with a row in BannerWords were claimed further up
        // and never get here.
        art->draw = DrawCharacterSelect;
        art->cellW = 256;
        art->cellH = 320;
    } else if (InRange(slot, Texture::characterselect_curtains, Texture::characterselect_curtains_openingl_repeating)) {
        art->draw = DrawCurtain;
        // The tile is a quarter of the curtain's width, which fits its two folds against eight.
        art->cellW = slot == Texture::characterselect_curtains_openingl_repeating ? 128 : 512;
        art->cellH = 512;
    } else if (InRange(slot, Texture::cutscene_animal1, Texture::cutscene_muscleman)) {
        art->draw = DrawCutscene;
        art->cellW = 512;
        art->cellH = 384;
    } else if (InRange(slot, Texture::chromeo_stick, Texture::suzie_trashtalk_stick)) {
        art->draw = DrawPortrait;
        art->cellW = art->cellH = 256;
    } else if (InRange(slot, Texture::LeslieSurprise, Texture::SusieQSassy)) {
        art->draw = DrawNpcSlot;
        art->cellW = art->cellH = 256;
    } else if (InRange(slot, Texture::VeskaryLogo, Texture::QuillfenLogo) || slot == Texture::ProfilePic) {
        art->draw = DrawLogo;
        art->cellW = slot == Texture::ProfilePic ? 256 : 1024;
        art->cellH = slot == Texture::ProfilePic ? 256 : 512;
    } else if (InRange(slot, Texture::HUD_character_chromeo_desperado, Texture::HUD_character_leslie_elssasser)) {
        art->draw = DrawIcon;
        art->cellW = art->cellH = 128;
    } else if (InRange(slot, Texture::Awesometer, Texture::NoteCounter) || slot == Texture::ReznorArrow ||
               slot == Texture::HUD_Heart) {
        art->draw = DrawMeterAndArrows;
        art->cellW = 128;
        // The meter and its liquid get the same tall cell so that the two pictures can be laid
        // over each other.
        art->cellH = slot == Texture::Awesometer || slot == Texture::AwesometerLiquid ? 512 : 128;
    } else if (slot == Texture::HUD_cursor_letsrock || slot == Texture::HUD_cursor_pointing) {
        art->draw = DrawCursor;
        art->cellW = art->cellH = 128;
    } else if (slot == Texture::HUD_level_end_pillar || slot == Texture::HUD_cutscene_skipping) {
        art->draw = DrawPillarAndSkip;
        if (slot == Texture::HUD_level_end_pillar) {
            art->cellW = 256;
            art->cellH = 512;
        }
    } else {
        // Lets the caller know that the slot does not belong to this group.
        return false;
    }
    return true;
}
