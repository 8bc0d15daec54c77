/*
 * Writes a lesson on a sign and keeps its control names suited to the nearest player's device.
 * Each update first makes sure the text labels exist, then finds the device, and rewrites the rows
 * only if it differs from the one they were written for. The labels depend on the object pools, so
 * a change in PoolReleaseCount makes the update create them anew. Only the lesson is copied, read
 * or written; labels and device are rebuilt at run time.
 */
#include "levelobjects/SignComponent.h"

#include <limits>

#include "base/Input.h"
#include "base/LevelText.h"
#include "physics/PhysicsComponent.h"
#include "objects/Object.h"
#include "players/Player.h"

namespace {

// Rows on the board, in the sign's own size: glyph height and row pitch as
// fractions of the sign's height, the top row this far above its centre.
constexpr double kGlyphShare = 0.085;
constexpr double kRowPitchShare = 0.105;
constexpr double kTopRowShare = 0.2;
constexpr float kGlyphSpacing = 0.1f;
constexpr Color4f kTitleColor{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color4f kRowColor{1.0f, 1.0f, 1.0f, 1.0f};
// The glyphs stand one layer in front of the board.
constexpr int kGlyphLayerStep = 1;

// Creates the labels empty; UpdateSignBehaviour fills them in. For a sign 10 high the glyphs are
// 0.85 in size and the rows stand at 2.0, 0.95 and -0.1 from its centre.
void MakeRows(SignData& sign, const GameObject* object) {
    const double glyph = object->Scale.y * kGlyphShare;
    const auto layer = static_cast<Layer>(EnumValue(object->Layer) - kGlyphLayerStep);
    for (int r = 0; r < kSignRows; ++r) {
        const Vec2d at{object->Position.x, object->Position.y + object->Scale.y * (kTopRowShare - kRowPitchShare * r)};
        CreateTextLabel(&sign.rows[r], "", layer, 0.0f, at, {glyph, glyph}, r == 0 ? kTitleColor : kRowColor,
                        kGlyphSpacing);
    }
    sign.rowsMade = true;
    sign.rowsRelease = PoolReleaseCount;
    // Matches neither the keyboard (-1) nor a controller (0 to 3), so the update that follows is
    // sure to write the text into the new labels.
    sign.device = -100;
}

}  // namespace

std::vector<std::string> SignText(SignLesson lesson, int device) {
    const auto key = [device](InputActions a) { return ControlName(a, device); };
    switch (lesson) {
        case SignLesson::Run: return {"RUN", "Hold " + key(InputActions::Run1), "and move"};
        case SignLesson::Jump: return {"JUMP", "Press " + key(InputActions::Jump1), "hold it: higher"};
        case SignLesson::WallClimb:
            return {"WALL CLIMB", "Jump at the wall", "hold " + key(InputActions::Jump1)};
        case SignLesson::Attack: return {"ATTACK", "Press " + key(InputActions::Action), "break the block"};
        case SignLesson::GroundPound:
            return {"GROUND POUND", "In the air", "press " + key(InputActions::Down1)};
        case SignLesson::Last: break;
    }
    // Last and unknown values give three empty rows, the same count as a real lesson.
    return {"", "", ""};
}

int NearestPlayerDevice(const GameObject* sign) {
    // Stays the answer when no slot passes the checks below.
    int device = kKeyboardDevice;
    double best = std::numeric_limits<double>::max();
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        const GameObject* player = SlotObject(slot);
        if (player == nullptr || !PlayerSlots[slot].joined) continue;
        const double dx = player->Position.x - sign->Position.x, dy = player->Position.y - sign->Position.y;
        // Squared distances order the same way as real ones, so no root is needed. The strict
        // comparison lets the lower slot win a tie.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            device = PlayerSlots[slot].device;
        }
    }
    return device;
}

void UpdateSignBehaviour(ComponentRecord& behaviour, GameObject* object) {
    if (behaviour.data == nullptr || object == nullptr) return;
    SignData& sign = RecordData<SignData>(behaviour);
    // A changed release count means the glyph objects went with the pools, so the old labels can
    // no longer be used.
    if (!sign.rowsMade || sign.rowsRelease != PoolReleaseCount) MakeRows(sign, object);
    const int device = NearestPlayerDevice(object);
    // Spares the rewriting of all glyphs on frames where the nearest device is the same.
    if (device == sign.device) return;
    sign.device = device;
    const std::vector<std::string> text = SignText(sign.lesson, device);
    // Rows beyond the text are blanked, so nothing from an earlier lesson text stays on the board.
    for (int r = 0; r < kSignRows; ++r) SetTextLabelText(&sign.rows[r], r < static_cast<int>(text.size()) ? text[r] : "");
}

bool ConstructSign(ComponentRecord& record) { return ConstructRecordData<SignData>(record); }
// The rows' glyphs are ordinary objects that go with the pools.
void DestroySign(ComponentRecord& record) { DestroyRecordData<SignData>(record); }
void CopySign(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (source.data == nullptr || target.data == nullptr) return;
    // Copies the lesson alone. Copying the labels too would leave two signs referring to the same
    // glyphs.
    RecordData<SignData>(target).lesson = static_cast<const SignData*>(source.data)->lesson;
}
void ReadSign(ComponentRecord& record, std::istream& in) {
    // Run stands in before the read, and the range check below returns to it, so SignText gets a
    // lesson it has rows for.
    SignLesson lesson = SignLesson::Run;
    ReadEnum(in, "SignLesson", lesson);
    // An unknown lesson reads as -1: the sign teaches running.
    if (EnumValue(lesson) < 0 || lesson >= SignLesson::Last) lesson = SignLesson::Run;
    RecordData<SignData>(record).lesson = lesson;
}
void WriteSign(std::ostream& out, const SignData& data) { WriteSpelling(out, SignLessonEnumMacroRecord, data.lesson); }
