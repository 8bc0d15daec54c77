/*
 * Raising the notice only sets a shared countdown; the per-frame step builds the label when it
 * finds none and destroys it when the time runs out.
 */
#include "persistence/SaveNotice.h"

#include "objects/TextLabel.h"

const char* const kSaveFailedNoticeText = "PROGRESS COULD NOT BE SAVED";

namespace {

constexpr float kNoticeSeconds = 4.0f;
constexpr double kNoticeY = -0.8;       // HUD units, above the bottom edge
constexpr double kNoticeGlyph = 0.06;   // HUD units
constexpr Color4f kNoticeColor = {1.0f, 0.35f, 0.3f, 1.0f};

float NoticeTimeLeft = 0.0f;  // seconds
TextLabel NoticeLabel;

}  // namespace

// Raising it again while it shows restarts the full time and keeps the same label.
void ShowSaveFailedNotice() { NoticeTimeLeft = kNoticeSeconds; }

bool SaveFailedNoticeShown() { return NoticeTimeLeft > 0.0f; }

void UpdateSaveFailedNotice(float seconds) {
    if (NoticeTimeLeft <= 0.0f) return;
    NoticeTimeLeft -= seconds;
    if (NoticeTimeLeft <= 0.0f) {
        NoticeTimeLeft = 0.0f;
        DestroyTextLabel(&NoticeLabel);
        return;
    }
    if (NoticeLabel.glyphs.empty()) {
        CreateTextLabel(&NoticeLabel, kSaveFailedNoticeText, Layer::Hud1, 0.0f, {0.0, kNoticeY},
                        {kNoticeGlyph, kNoticeGlyph}, kNoticeColor, 0.0f);
        // A shadow keeps it readable over any picture.
        AddComponentToGlyphs(&NoticeLabel, ComponentType::BlurredBackDropShadowEffect);
    }
}

// The glyphs are dropped, not destroyed, because their objects are already gone. The countdown
// keeps its value, so a notice still running gets a fresh label at the next update.
void ForgetSaveFailedNotice() {
    NoticeLabel.glyphs.clear();
    NoticeLabel.text.clear();
}
