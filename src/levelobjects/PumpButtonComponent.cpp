/*
 * Relays health changes from the button to the balloon it names, and shows the button pressed for
 * a short time after each. The update consumes the button's own pending change, looks the balloon
 * up by id each time, and derives the animation frame from the time since the last hit.
 */
#include "levelobjects/PumpButtonComponent.h"

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"

void UpdatePumpButtonBehaviour(ComponentRecord& behaviour, GameObject* object) {
    if (behaviour.data == nullptr) return;
    PumpButtonData& button = RecordData<PumpButtonData>(behaviour);
    button.pressTimer += FrameDelta;
    if (auto* health = GetComponentData<HealthData>(object, ComponentType::Health)) {
        const int change = health->lastChange;
        // Consumed here so that one hit is relayed once.
        health->lastChange = 0;
        // Gains are relayed as well as losses; it is the balloon that ignores gains.
        if (change != 0) {
            button.pressTimer = 0.0;
            GameObject* balloon = GetObject(button.balloonId);
            // The id may find nothing or some other object, so the PumpBalloon component is
            // checked before its health is touched.
            if (balloon != nullptr && FindComponent(balloon, ComponentType::PumpBalloon) != nullptr) {
                if (auto* balloonHealth = GetComponentData<HealthData>(balloon, ComponentType::Health)) {
                    ChangeHealthWithoutLatch(*balloonHealth, change);
                }
            }
            // Reads the frame left by the previous update, so it must come before the assignment
            // below. Hits on a button that already shows pressed stay silent.
            if (object->AnimationFrame == 0) PlayObjectSoundEffect(object, soundFX::Action_Cursor_Select);
        }
    }
    object->AnimationFrame = button.pressTimer <= kButtonPressedSeconds ? 1 : 0;
    object->Moved = true;
}

bool ConstructPumpButton(ComponentRecord& record) { return ConstructRecordData<PumpButtonData>(record); }
void DestroyPumpButton(ComponentRecord& record) { DestroyRecordData<PumpButtonData>(record); }
void CopyPumpButton(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<PumpButtonData>(target, source);
}

// The order of the two values matches WritePumpButton.
void ReadPumpButton(ComponentRecord& record, std::istream& in) {
    PumpButtonData& button = RecordData<PumpButtonData>(record);
    ReadValue(in, button.pressTimer);
    ReadValue(in, button.balloonId);
}

void WritePumpButton(std::ostream& out, const PumpButtonData& button) {
    WriteDouble(out, button.pressTimer);
    WriteInt(out, button.balloonId);
}
