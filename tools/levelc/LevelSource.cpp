#include "LevelSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ENUM_MACRO.h"
#include "levelobjects/SpawnerComponent.h"
#include "levels/LevelWrite.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "physics/KeyFrameComponent.h"
#include "render/Camera.h"

namespace {

struct ComponentSpec {
    int line;
    std::string kind;
    std::vector<std::string> fields;
};

// One keyframe of a path: the object as it is at that time on its host's clock.
struct KeySpec {
    int line = 0;
    double time = 0;
    KeyframeMovementType type = KeyframeMovementType::Linear;
    Texture texture = Texture::BoundingBoxRectangle;
    double x = 0, y = 0, width = 1, height = 1, rotation = 0;
    float color[4] = {1, 1, 1, 1};
    int frame = 0;
};

// One object to create; also the template that a tile key stands for.
struct ObjectSpec {
    int line = 0;
    int id = -1;  // -1: the lowest identifier no other object claims
    Layer layer = Layer::NormalLayerFront;
    Texture texture = Texture::BoundingBoxRectangle;
    double x = 0, y = 0, width = 1, height = 1, rotation = 0;
    float color[4] = {1, 1, 1, 1};
    int frame = 0;
    CollisionType shape = CollisionType::Rectangle;
    CollisionLayer collision = CollisionLayer::Not_Specified;
    bool hasBox = false;
    double box[5] = {0, 0, 1, 1, 0};  // offset x, y, width, height, rotation
    bool collidable = true;
    bool ghost = false;
    bool networked = false;
    std::vector<ComponentSpec> components;
    int host = -1;  // "follow": the KeyframedHost object whose clock drives the keys
    std::vector<KeySpec> keys;
    std::vector<std::string> spawns;  // templates handed to the object's Spawner, in order
};

// A word starting with '#' begins a comment, except the key in "tile #".
void DropComment(std::vector<std::string>& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i][0] == '#' && !(i == 1 && t[0] == "tile")) {
            t.resize(i);
            return;
        }
    }
}

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

class SourceParser {
public:
    SourceParser(LevelHeader& header, std::vector<SourceError>& errors) : header_(header), errors_(errors) {}

    void Parse(std::istream& in) {
        std::string text;
        while (std::getline(in, text)) {
            ++line_;
            if (!text.empty() && text.back() == '\r') text.pop_back();
            std::vector<std::string> t = Tokens(text);
            if (inGrid_) {
                GridRow(t, text);
                continue;
            }
            DropComment(t);
            if (t.empty()) {
                continue;
            } else if (block_) {
                BlockLine(t);
            } else {
                TopLine(t);
            }
        }
        if (block_ || inGrid_) Error("the file ends inside a block; 'end' is missing");
    }

    std::vector<ObjectSpec>& Objects() { return objects_; }
    const std::map<std::string, ObjectSpec>& Templates() const { return templates_; }

    void Error(const std::string& message) { errors_.push_back({line_, message}); }
    void ErrorAt(int line, const std::string& message) { errors_.push_back({line, message}); }
    int LastErrorLine() const { return errors_.empty() ? -1 : errors_.back().line; }

private:
    template <class E>
    bool Spelling(const std::string& word, const char* enumName, E& value) {
        const int index = EnumIndexOf(enumName, word.c_str());
        if (index < 0) {
            Error("'" + word + "' is not a " + enumName + " spelling");
            return false;
        }
        value = static_cast<E>(index);
        return true;
    }

    template <class T>
    bool Number(const std::string& word, T& value) {
        const char* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end) {
            Error("'" + word + "' is not a number");
            return false;
        }
        return true;
    }

    bool Flag(const std::string& word, bool& value) {
        if (word != "0" && word != "1") {
            Error("'" + word + "' is not 0 or 1");
            return false;
        }
        value = word == "1";
        return true;
    }

    bool Arity(const std::vector<std::string>& t, size_t values) {
        if (t.size() == values + 1) return true;
        Error("'" + t[0] + "' takes " + std::to_string(values) + " value(s)");
        return false;
    }

    void TopLine(const std::vector<std::string>& t) {
        const std::string& key = t[0];
        if (key == "music") {
            if (Arity(t, 1)) Spelling(t[1], "music", header_.track);
        } else if (key == "camera") {
            if (Arity(t, 1)) Spelling(t[1], "CameraType", header_.cameraType);
        } else if (key == "offscreen") {
            if (Arity(t, 1)) Spelling(t[1], "OffscreenHandlingType", header_.offscreenHandling);
        } else if (key == "smooth") {
            if (Arity(t, 1)) Flag(t[1], header_.cameraFlag);
        } else if (key == "object") {
            if (!Arity(t, 0)) return;
            current_ = ObjectSpec{};
            current_.line = line_;
            block_ = true;
            tileKey_ = 0;
        } else if (key == "template") {
            if (!Arity(t, 1)) return;
            if (templates_.count(t[1])) {
                Error("template '" + t[1] + "' is defined twice");
                return;
            }
            current_ = ObjectSpec{};
            current_.line = line_;
            current_.layer = Layer::Enemy;
            block_ = true;
            tileKey_ = 0;
            templateName_ = t[1];
        } else if (key == "tile") {
            if (!Arity(t, 1)) return;
            if (t[1].size() != 1 || t[1] == ".") {
                Error("a tile key is one character other than '.'");
                return;
            }
            current_ = ObjectSpec{};
            current_.line = line_;
            current_.layer = Layer::NormalLayerBack;
            block_ = true;
            tileKey_ = t[1][0];
        } else if (key == "grid") {
            if (!Arity(t, 4)) return;
            inGrid_ = Number(t[1], grid_.tileWidth) && Number(t[2], grid_.tileHeight) && Number(t[3], grid_.x) &&
                      Number(t[4], grid_.y);
            grid_.rows.clear();
            if (!inGrid_) Error("a grid needs: tile width, tile height, x, y");
        } else {
            Error("unknown statement '" + key + "'");
        }
    }

    void BlockLine(const std::vector<std::string>& t) {
        const std::string& key = t[0];
        ObjectSpec& o = current_;
        if (key == "end") {
            block_ = false;
            if (tileKey_) {
                tiles_[tileKey_] = o;
            } else if (!templateName_.empty()) {
                templates_[templateName_] = o;
                templateName_.clear();
            } else {
                objects_.push_back(o);
            }
        } else if (key == "id" && !tileKey_) {
            if (Arity(t, 1) && Number(t[1], o.id) && o.id < 0) Error("identifiers are 0 or more");
        } else if (key == "layer") {
            if (Arity(t, 1)) Spelling(t[1], "Layer", o.layer);
        } else if (key == "texture") {
            if (Arity(t, 1)) Spelling(t[1], "Texture", o.texture);
        } else if (key == "position" && !tileKey_) {
            if (Arity(t, 2)) Number(t[1], o.x) && Number(t[2], o.y);
        } else if (key == "scale" && !tileKey_) {
            if (Arity(t, 2)) Number(t[1], o.width) && Number(t[2], o.height);
        } else if (key == "rotation") {
            if (Arity(t, 1)) Number(t[1], o.rotation);
        } else if (key == "color") {
            if (Arity(t, 4)) {
                for (int i = 0; i < 4; ++i) Number(t[i + 1], o.color[i]);
            }
        } else if (key == "frame") {
            if (Arity(t, 1)) Number(t[1], o.frame);
        } else if (key == "shape") {
            if (Arity(t, 1)) Spelling(t[1], "CollisionType", o.shape);
        } else if (key == "collision") {
            if (Arity(t, 1)) Spelling(t[1], "CollisionLayer", o.collision);
        } else if (key == "box") {
            if (!Arity(t, 5)) return;
            o.hasBox = true;
            for (int i = 0; i < 5; ++i) Number(t[i + 1], o.box[i]);
        } else if (key == "collidable") {
            if (Arity(t, 1)) Flag(t[1], o.collidable);
        } else if (key == "ghost") {
            if (Arity(t, 1)) Flag(t[1], o.ghost);
        } else if (key == "networked") {
            if (Arity(t, 1)) Flag(t[1], o.networked);
        } else if (key == "follow" && !tileKey_) {
            if (Arity(t, 1) && Number(t[1], o.host) && o.host < 0) Error("a host identifier is 0 or more");
        } else if (key == "key" && !tileKey_) {
            KeyLine(t, o);
        } else if (key == "spawns") {
            if (Arity(t, 1)) o.spawns.push_back(t[1]);
        } else if (key == "component") {
            if (t.size() < 2) {
                Error("'component' needs a ComponentType spelling");
                return;
            }
            o.components.push_back({line_, t[1], std::vector<std::string>(t.begin() + 2, t.end())});
        } else {
            Error("unknown field '" + key + "'" + (tileKey_ ? " in a tile (the grid places tiles)" : ""));
        }
    }

    // "key TIME TYPE [position X Y] [scale W H] [rotation R] [color R G B A]
    // [alpha A] [texture T] [frame F]": each keyframe starts as the one
    // before it (the first as the object itself) with the named fields changed.
    void KeyLine(const std::vector<std::string>& t, ObjectSpec& o) {
        if (t.size() < 3) {
            Error("'key' needs a time and a KeyframeMovementType spelling");
            return;
        }
        KeySpec k;
        if (o.keys.empty()) {
            k.texture = o.texture;
            k.x = o.x, k.y = o.y, k.width = o.width, k.height = o.height, k.rotation = o.rotation;
            for (int i = 0; i < 4; ++i) k.color[i] = o.color[i];
            k.frame = o.frame;
        } else {
            k = o.keys.back();
        }
        k.line = line_;
        if (!Number(t[1], k.time) || !Spelling(t[2], "KeyframeMovementType", k.type)) return;
        if (!o.keys.empty() && k.time < o.keys.back().time) Error("keys run forwards in time");
        auto values = [&](size_t at, size_t count) {
            if (at + count <= t.size()) return true;
            Error("'" + t[at - 1] + "' takes " + std::to_string(count) + " value(s)");
            return false;
        };
        for (size_t i = 3; i < t.size();) {
            const std::string& field = t[i++];
            const size_t need = field == "position" || field == "scale" ? 2 : field == "color" ? 4 : 1;
            if (!values(i, need)) return;
            if (field == "position") {
                Number(t[i], k.x) && Number(t[i + 1], k.y);
                i += 2;
            } else if (field == "scale") {
                Number(t[i], k.width) && Number(t[i + 1], k.height);
                i += 2;
            } else if (field == "rotation") {
                Number(t[i++], k.rotation);
            } else if (field == "color") {
                for (int c = 0; c < 4; ++c) Number(t[i + c], k.color[c]);
                i += 4;
            } else if (field == "alpha") {
                Number(t[i++], k.color[3]);
            } else if (field == "texture") {
                Spelling(t[i++], "Texture", k.texture);
            } else if (field == "frame") {
                Number(t[i++], k.frame);
            } else {
                Error("unknown key field '" + field + "'");
                return;
            }
        }
        o.keys.push_back(k);
    }

    // Each run of one key along a row becomes a single object spanning it.
    void GridRow(const std::vector<std::string>& t, const std::string& text) {
        if (t.size() == 1 && t[0] == "end") {
            inGrid_ = false;
            PlaceGrid();
            return;
        }
        grid_.rows.push_back({line_, t.empty() ? std::string() : text.substr(text.find_first_not_of(" \t"))});
    }

    struct Run {
        size_t start, end;
        char key;
        bool placed;
    };

    // Runs of one key along each row; a run with the same key and extent in
    // the rows below joins them, so walls and thick floors are one rectangle.
    void PlaceGrid() {
        std::vector<std::vector<Run>> runs;
        for (const auto& row : grid_.rows) {
            std::vector<Run> rowRuns;
            const std::string& text = row.second;
            for (size_t start = 0; start < text.size();) {
                size_t end = start + 1;
                while (end < text.size() && text[end] == text[start]) ++end;
                if (text[start] != '.' && text[start] != ' ' && text[start] != '\t') {
                    rowRuns.push_back({start, end, text[start], false});
                }
                start = end;
            }
            runs.push_back(rowRuns);
        }
        const int rowCount = static_cast<int>(runs.size());
        for (int r = 0; r < rowCount; ++r) {
            for (Run& run : runs[r]) {
                if (run.placed) continue;
                int lastRow = r;
                for (bool joined = true; joined && lastRow + 1 < rowCount;) {
                    joined = false;
                    for (Run& below : runs[lastRow + 1]) {
                        if (!below.placed && below.key == run.key && below.start == run.start && below.end == run.end) {
                            below.placed = joined = true;
                            ++lastRow;
                            break;
                        }
                    }
                }
                PlaceRun(run, r, lastRow, rowCount);
            }
        }
    }

    void PlaceRun(const Run& run, int firstRow, int lastRow, int rowCount) {
        const int rowLine = grid_.rows[firstRow].first;
        const auto tile = tiles_.find(run.key);
        if (tile == tiles_.end()) {
            ErrorAt(rowLine, std::string("no tile is defined for '") + run.key + "'");
            return;
        }
        ObjectSpec o = tile->second;
        o.line = rowLine;
        const int rows = lastRow - firstRow + 1;
        o.width = static_cast<double>(run.end - run.start) * grid_.tileWidth;
        o.height = rows * grid_.tileHeight;
        o.x = grid_.x + (static_cast<double>(run.start + run.end) / 2.0) * grid_.tileWidth;
        // Row 0 is the top row; y grows upwards from the grid's bottom edge.
        o.y = grid_.y + (rowCount - firstRow - rows / 2.0) * grid_.tileHeight;
        objects_.push_back(o);
    }

    struct Grid {
        double tileWidth = 1, tileHeight = 1, x = 0, y = 0;
        std::vector<std::pair<int, std::string>> rows;
    };

    LevelHeader& header_;
    std::vector<SourceError>& errors_;
    int line_ = 0;
    bool block_ = false;
    char tileKey_ = 0;  // the block defines this tile key; 0: an object
    bool inGrid_ = false;
    ObjectSpec current_;
    Grid grid_;
    std::map<char, ObjectSpec> tiles_;
    std::map<std::string, ObjectSpec> templates_;  // objects that spawners copy
    std::string templateName_;                     // the block defines this template; empty: none
    std::vector<ObjectSpec> objects_;
};

// Explicit identifiers first; the others take the lowest ones left, in source order.
void AssignIdentifiers(std::vector<ObjectSpec>& objects, SourceParser& parser) {
    std::set<int> taken;
    for (const ObjectSpec& o : objects) {
        if (o.id >= 0 && !taken.insert(o.id).second) {
            parser.ErrorAt(o.line, "identifier " + std::to_string(o.id) + " is used twice");
        }
    }
    int next = 0;
    for (ObjectSpec& o : objects) {
        if (o.id >= 0) continue;
        while (taken.count(next)) ++next;
        o.id = next++;
    }
}

// The engine's own reader reads the fields, so they mean what they mean in a level file.
void BuildComponent(GameObject* object, const ComponentSpec& c, SourceParser& parser) {
    const int kind = EnumIndexOf("ComponentType", c.kind.c_str());
    if (kind < 0 || static_cast<ComponentType>(kind) == ComponentType::ArchType) {
        parser.ErrorAt(c.line, "'" + c.kind + "' is not a component kind a level can hold");
        return;
    }
    ComponentRecord* record = AddComponent(object, static_cast<ComponentType>(kind));
    if (!record) {
        parser.ErrorAt(c.line, "'" + c.kind + "' cannot be constructed");
        return;
    }
    std::string text;
    for (const std::string& field : c.fields) text += field + " , ";
    std::istringstream fields(text);
    ReadComponent(*record, fields);
    if (fields.fail()) {
        parser.ErrorAt(c.line, "too few or malformed fields for " + c.kind);
    } else if (!(fields >> std::ws).eof()) {
        parser.ErrorAt(c.line, "too many fields for " + c.kind);
    }
}

std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The KeyframedMovement fields of an object's keys, as a level file holds
// them: every keyframe a full snapshot of the object without components.
ComponentSpec MovementOf(const ObjectSpec& o) {
    ComponentSpec c{o.keys.front().line, "KeyframedMovement", {}};
    std::vector<std::string>& f = c.fields;
    for (const std::string& v : {std::string("0"), std::to_string(o.host), std::to_string(o.id)}) f.push_back(v);
    // Texture, frame, colour, position, rotation, scale; a FramesChanger
    // keeps the frame to itself.
    bool ownFrames = false;
    for (const ComponentSpec& other : o.components) ownFrames = ownFrames || other.kind == "FramesChanger";
    for (int i = 0; i < 6; ++i) f.push_back(i == 1 && ownFrames ? "0" : "1");
    f.push_back(std::to_string(o.keys.size()));
    for (const KeySpec& k : o.keys) {
        f.push_back(EnumSpellingOf("KeyframeMovementType", EnumValue(k.type)));
        f.push_back(Real(k.time));
        f.push_back(std::to_string(o.id));
        f.push_back(EnumSpellingOf("Layer", EnumValue(o.layer)));
        f.push_back(EnumSpellingOf("Texture", EnumValue(k.texture)));
        f.push_back(EnumSpellingOf("CollisionType", EnumValue(o.shape)));
        f.push_back(EnumSpellingOf("CollisionLayer", EnumValue(o.collision)));
        for (double v : {k.x, k.y, k.width, k.height, k.rotation}) f.push_back(Real(v));
        for (float v : k.color) f.push_back(Real(v));
        f.push_back(std::to_string(k.frame));
        f.push_back(o.hasBox ? "1" : "0");
        if (o.hasBox) {
            for (double v : o.box) f.push_back(Real(v));
        } else {
            for (double v : {0.0, 0.0, k.width, k.height, 0.0}) f.push_back(Real(v));
        }
        for (bool b : {o.collidable, o.ghost, o.networked}) f.push_back(b ? "1" : "0");
        f.push_back("0");  // no components
    }
    return c;
}

// A key is a snapshot of the whole object, and the object takes the key's
// components when the key becomes current: each key gets copies of the
// object's own, so a keyframed zone or hazard keeps working along its path.
void GiveKeysTheComponents(GameObject* object) {
    auto* movement = GetComponentData<KeyframedMovementData>(object, ComponentType::KeyframedMovement);
    if (movement == nullptr) return;
    for (Keyframe& key : movement->Keyframes) {
        for (const ComponentRecord& from : object->Components) {
            if (from.type == ComponentType::KeyframedMovement || from.type == ComponentType::KeyframedHost) continue;
            if (ComponentRecord* to = AddComponent(key.Object.get(), from.type)) CopyComponent(*to, from, -1, -1);
        }
    }
}

// A follower joins its host's list, so a loop restarts it with the others.
void JoinHost(const ObjectSpec& o, SourceParser& parser) {
    auto* host = GetComponentData<KeyframedHostData>(GetObject(o.host), ComponentType::KeyframedHost);
    if (host == nullptr) {
        parser.ErrorAt(o.line, "object " + std::to_string(o.host) + " has no KeyframedHost to follow");
        return;
    }
    if (std::find(host->Followers.begin(), host->Followers.end(), o.id) == host->Followers.end()) {
        host->Followers.push_back(o.id);
    }
}

// useId: the object takes its assigned identifier; otherwise any free one.
GameObject* BuildObject(const ObjectSpec& o, SourceParser& parser, bool useId = true) {
    GameObject* object = CreateObject(o.texture, o.layer, o.frame, o.shape, useId, o.id, o.collision, o.x, o.y,
                                      o.width, o.height, o.color[0], o.color[1], o.color[2], o.color[3], o.rotation);
    if (o.hasBox) {
        object->HasCollisionBox = true;
        object->CollisionOffset = {o.box[0], o.box[1]};
        object->CollisionSize = {o.box[2], o.box[3]};
        object->CollisionRotation = o.box[4];
    }
    object->Collidable = o.collidable;
    object->Ghost = o.ghost;
    object->Networked = o.networked;
    for (const ComponentSpec& c : o.components) BuildComponent(object, c, parser);
    if (!o.keys.empty()) {
        BuildComponent(object, MovementOf(o), parser);
        GiveKeysTheComponents(object);
    }
    return object;
}

// Templates may spawn templates (a SleepyHead carries its spit); deeper
// than this is a template that spawns itself.
constexpr int kMaxTemplateDepth = 8;
// How far (units, in x and in y) scenery may sit from its parallax camera's base.
constexpr double kSceneryReach = 50000.0;

// Hands the named templates to the object's first Spawner, each built as an
// inert copy that the spawner owns.
void AttachSpawns(GameObject* object, const ObjectSpec& o, SourceParser& parser, int depth) {
    if (o.spawns.empty()) return;
    auto* spawner = GetComponentData<SpawnerData>(object, ComponentType::Spawner);
    if (spawner == nullptr) {
        parser.ErrorAt(o.line, "'spawns' needs a Spawner component on the object");
        return;
    }
    if (depth >= kMaxTemplateDepth) {
        parser.ErrorAt(o.line, "templates spawn each other too deeply (a template spawning itself?)");
        return;
    }
    for (const std::string& name : o.spawns) {
        const auto found = parser.Templates().find(name);
        if (found == parser.Templates().end()) {
            parser.ErrorAt(o.line, "no template is defined as '" + name + "'");
            continue;
        }
        // Built after every level object has its identifier, so the
        // scratch object takes one only for the moment it exists.
        GameObject* scratch = BuildObject(found->second, parser, false);
        AttachSpawns(scratch, found->second, parser, depth + 1);
        Snapshot copy = CopySnapshot(*scratch);
        copy->Id = -1;
        DestroyObject(scratch);
        spawner->templates.push_back(std::move(copy));
    }
}

// A parallax layer's camera looks at its own region of world space, far from
// the playfield; scenery placed among the level's blocks would never be seen.
void CheckSceneryRegion(const ObjectSpec& o, SourceParser& parser) {
    const Vec2d base = SceneryBaseOfLayer(o.layer);
    if (base.x == 0.0 && base.y == 0.0) return;
    if (std::fabs(o.x - base.x) < kSceneryReach && std::fabs(o.y - base.y) < kSceneryReach) return;
    // A grid row places many objects from one line: one message is enough.
    if (parser.LastErrorLine() == o.line) return;
    char where[96];
    std::snprintf(where, sizeof where, " sits outside its camera's region around (%.0f, %.0f) and is never seen",
                  base.x, base.y);
    parser.ErrorAt(o.line, std::string("an object on ") + EnumSpellingOf("Layer", EnumValue(o.layer)) + where);
}

}  // namespace

bool BuildLevelFromSource(std::istream& source, LevelHeader& header, std::vector<SourceError>& errors) {
    ReleaseAllObjects();
    ResizeObjectTable(0);
    header = LevelHeader{};
    SourceParser parser(header, errors);
    parser.Parse(source);
    AssignIdentifiers(parser.Objects(), parser);
    if (!errors.empty()) return false;
    for (const ObjectSpec& o : parser.Objects()) {
        if (!o.keys.empty() && o.host < 0) parser.ErrorAt(o.line, "keys need a host to 'follow'");
        if (o.host >= 0 && o.keys.size() < 2) parser.ErrorAt(o.line, "a path needs two keys or more");
        CheckSceneryRegion(o, parser);
    }
    if (!errors.empty()) return false;
    std::vector<GameObject*> built;
    for (const ObjectSpec& o : parser.Objects()) built.push_back(BuildObject(o, parser));
    for (const ObjectSpec& o : parser.Objects()) {
        if (o.host >= 0) JoinHost(o, parser);
    }
    for (size_t i = 0; i < built.size(); ++i) AttachSpawns(built[i], parser.Objects()[i], parser, 0);
    return errors.empty();
}

bool CompileLevel(const std::string& sourcePath, const std::string& outputPath) {
    std::ifstream source(sourcePath);
    if (!source) {
        std::fprintf(stderr, "%s: cannot be opened\n", sourcePath.c_str());
        return false;
    }
    LevelHeader header;
    std::vector<SourceError> errors;
    const bool built = BuildLevelFromSource(source, header, errors);
    for (const SourceError& e : errors) {
        std::fprintf(stderr, "%s:%d: %s\n", sourcePath.c_str(), e.line, e.message.c_str());
    }
    const bool written = built && WriteLevelFile(outputPath, header);
    if (built && !written) std::fprintf(stderr, "%s: cannot be written\n", outputPath.c_str());
    ReleaseAllObjects();
    return written;
}
