/*
 * Turns an object's plain fields into one line of level text and back, and writes its component
 * list behind a count. Reader and writer go through the same fields in the same order, and values
 * are matched to fields by that order, so a change on one side needs the same change on the other.
 * Reading fills the given object directly, while writing leaves it untouched.
 */
#include "objects/ObjectRecord.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ENUM_MACRO.h"
#include "base/LevelText.h"
#include "objects/Component.h"
#include "objects/Object.h"

bool ReadObjectRecord(std::istream& in, GameObject& o) {
    std::uint32_t frame = 0;
    // The chain stops at the first value that fails, so the fields before it are already
    // overwritten while later ones keep their old contents.
    const bool read =
        ReadValue(in, o.Id) && ReadEnum(in, "Layer", o.Layer) && ReadEnum(in, "Texture", o.TextureSlot) &&
        ReadEnum(in, "CollisionType", o.CollisionType) && ReadEnum(in, "CollisionLayer", o.CollisionLayer) &&
        ReadValue(in, o.Position.x) && ReadValue(in, o.Position.y) && ReadValue(in, o.Scale.x) &&
        ReadValue(in, o.Scale.y) && ReadValue(in, o.Rotation) && ReadValue(in, o.Color.r) &&
        ReadValue(in, o.Color.g) && ReadValue(in, o.Color.b) && ReadValue(in, o.Color.a) && ReadValue(in, frame) &&
        ReadValue(in, o.HasCollisionBox) && ReadValue(in, o.CollisionOffset.x) && ReadValue(in, o.CollisionOffset.y) &&
        ReadValue(in, o.CollisionSize.x) && ReadValue(in, o.CollisionSize.y) && ReadValue(in, o.CollisionRotation) &&
        ReadValue(in, o.Collidable) && ReadValue(in, o.Ghost) && ReadValue(in, o.Networked);
    // The frame travels as an unsigned number: -1 is written as 4294967295, and this cast turns it
    // back into -1.
    o.AnimationFrame = static_cast<std::int32_t>(frame);
    return read;
}

void WriteObjectRecord(std::ostream& out, const GameObject& o) {
    WriteInt(out, o.Id);
    WriteSpelling(out, LayerEnumMacroRecord, o.Layer);
    WriteSpelling(out, TextureEnumMacroRecord, o.TextureSlot);
    WriteSpelling(out, CollisionTypeEnumMacroRecord, o.CollisionType);
    WriteSpelling(out, CollisionLayerEnumMacroRecord, o.CollisionLayer);
    for (double value : {o.Position.x, o.Position.y, o.Scale.x, o.Scale.y, o.Rotation}) WriteDouble(out, value);
    for (float value : {o.Color.r, o.Color.g, o.Color.b, o.Color.a}) WriteFloat(out, value);
    WriteUnsigned(out, static_cast<std::uint32_t>(o.AnimationFrame));
    WriteBool(out, o.HasCollisionBox);
    for (double value : {o.CollisionOffset.x, o.CollisionOffset.y, o.CollisionSize.x, o.CollisionSize.y,
                         o.CollisionRotation}) {
        WriteDouble(out, value);
    }
    WriteBool(out, o.Collidable);
    WriteBool(out, o.Ghost);
    WriteBool(out, o.Networked);
    out << '\n';
}

void WriteComponents(std::ostream& out, const GameObject& object) {
    // The entries are collected first because the count precedes them and must cover only those
    // WriteComponent accepted: three components with one refused give a count of 2 and two
    // entries.
    std::vector<std::string> written;
    for (const ComponentRecord& record : object.Components) {
        std::ostringstream fields;
        WriteSpelling(fields, ComponentTypeEnumMacroRecord, record.type);
        if (WriteComponent(fields, record)) written.push_back(fields.str());
    }
    WriteInt(out, static_cast<long long>(written.size()));
    out << '\n';
    for (const std::string& component : written) out << component << '\n';
}

