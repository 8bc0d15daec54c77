#include "LevelSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Art.h"
#include "ZoneFills.h"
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
    // Raw words as written in the source. They stay unchecked until BuildComponent passes them to
    // the engine's reader, so a bad field is reported only when an object is built from this spec.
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
    // Tiles only: "wrap" repeats the picture across each placed run in
    // whole copies near the picture's own shape; "skin" lays top, side and
    // corner pieces over the run's open edges; "ends" caps a run's two ends.
    bool wrap = false;
    Texture skinTop = Texture::Last, skinSide = Texture::Last, skinCorner = Texture::Last;
    Texture endLeft = Texture::Last, endRight = Texture::Last;
};

std::string Real(double value) {
    char text[32];
    // 17 significant digits bring a double back unchanged when it is read again. The longest
    // result has 24 characters, which fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

constexpr double kHalfTurn = 3.14159265358979323846;

// Width over height of one frame of the picture the art tool draws for a
// slot (1 for a slot without a picture).
double PictureAspect(Texture slot) {
    SlotArt art;
    if (!ArtFor(slot, &art) || art.cellW <= 0 || art.cellH <= 0) return 1.0;
    return static_cast<double>(art.cellW) / art.cellH;
}

// A word starting with '#' begins a comment, except the key in "tile #".
void DropComment(std::vector<std::string>& t) {
    // The exempt word is only the one right after "tile", so in "tile # # floor" the first '#' is
    // the key and the second begins the comment. Words from the stream are not empty, so reading
    // their first character is valid.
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
    // Both arguments are kept as references, so they must outlive the parser. The later build
    // steps also report through it into the same list.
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
        // Last, so that the level's own objects keep the identifiers they had without them.
        objects_.insert(objects_.end(), dressing_.begin(), dressing_.end());
        dressing_.clear();
    }

    std::vector<ObjectSpec>& Objects() { return objects_; }
    // The level is one of the developers' test levels, where debug pictures may show.
    bool Developer() const { return developer_; }
    const std::map<std::string, ObjectSpec>& Templates() const { return templates_; }

    void Error(const std::string& message) { errors_.push_back({line_, message}); }
    void ErrorAt(int line, const std::string& message) { errors_.push_back({line, message}); }
    // Lets a check stay silent when the newest error already concerns the same line. Source lines
    // count from 1, so -1 matches none of them.
    int LastErrorLine() const { return errors_.empty() ? -1 : errors_.back().line; }

private:
    template <class E>
    bool Spelling(const std::string& word, const char* enumName, E& value) {
        // The index in the enum's spelling table is used directly as the enum value, and a
        // negative index means the word is unknown. The target keeps its old value in that case.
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
        // The whole word has to be used up: "12px" stops at 'p', and "1.5" read into an int stops
        // at the dot, so both are errors. from_chars ignores the locale and takes no leading '+'.
        if (result.ec != std::errc() || result.ptr != end) {
            Error("'" + word + "' is not a number");
            return false;
        }
        return true;
    }

    // A Texture spelling, or "-" for none (Texture::Last).
    bool OptionalSpelling(const std::string& word, Texture& value) {
        if (word == "-") {
            value = Texture::Last;
            return true;
        }
        return Spelling(word, "Texture", value);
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
        // The keyword itself is one of the words, hence the extra one: "position 3 4" has three
        // words for two values.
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
        } else if (key == "developer") {
            if (Arity(t, 0)) developer_ = true;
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
        } else if (key == "wrap" && tileKey_) {
            if (Arity(t, 0)) o.wrap = true;
        } else if (key == "skin" && tileKey_) {
            if (Arity(t, 3)) {
                OptionalSpelling(t[1], o.skinTop);
                OptionalSpelling(t[2], o.skinSide);
                OptionalSpelling(t[3], o.skinCorner);
            }
        } else if (key == "ends" && tileKey_) {
            if (Arity(t, 2)) OptionalSpelling(t[1], o.endLeft) && OptionalSpelling(t[2], o.endRight);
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
            // Copies time and type as well, but those two are required words and are overwritten
            // just below.
            k = o.keys.back();
        }
        k.line = line_;
        if (!Number(t[1], k.time) || !Spelling(t[2], "KeyframeMovementType", k.type)) return;
        // Equal times are accepted; only a step back is an error. Keys at 0, 2, 2 pass, while 0,
        // 2, 1 does not.
        if (!o.keys.empty() && k.time < o.keys.back().time) Error("keys run forwards in time");
        // Checks that enough words remain before they are indexed. "at" is the first value's
        // index, so at - 1 is the field name. With "position 4" closing a five-word line, at is 4
        // and 4 + 2 exceeds 5, which is an error.
        auto values = [&](size_t at, size_t count) {
            if (at + count <= t.size()) return true;
            Error("'" + t[at - 1] + "' takes " + std::to_string(count) + " value(s)");
            return false;
        };
        for (size_t i = 3; i < t.size();) {
            // After this step i points at the field's first value, and the matching branch must
            // move it past exactly the values it read, or the next round would take a value for a
            // field name.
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
        // A row whose only word is "end" closes the grid, so those three letters cannot stand
        // alone as a row of tiles.
        if (t.size() == 1 && t[0] == "end") {
            inGrid_ = false;
            PlaceGrid();
            return;
        }
        // Leading blanks are dropped so a grid can be indented, which makes the first visible
        // character column 0. Empty columns at the left must therefore be written as '.'. A blank
        // line is kept as an empty row and still takes up one tile height. The line number is
        // stored for later errors.
        grid_.rows.push_back({line_, t.empty() ? std::string() : text.substr(text.find_first_not_of(" \t"))});
    }

    // Columns start up to but not including end. "AA.A" gives A over 0 to 2 and A over 3 to 4. The
    // placed flag marks a run already absorbed by one above it.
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
        DressGrid();
    }

    // The tile a grid cell holds, or null for an empty cell or one outside the grid.
    const ObjectSpec* TileAt(int row, int column) const {
        if (row < 0 || row >= static_cast<int>(grid_.rows.size()) || column < 0) return nullptr;
        const std::string& text = grid_.rows[row].second;
        if (column >= static_cast<int>(text.size())) return nullptr;
        const auto tile = tiles_.find(text[column]);
        return tile == tiles_.end() ? nullptr : &tile->second;
    }

    bool SolidAt(int row, int column) const {
        const ObjectSpec* tile = TileAt(row, column);
        return tile && tile->collidable && !tile->ghost;
    }

    // A scenery piece (it never collides) covering `columns` x `rows` cells
    // from the cell (row, column) rightwards and downwards, its picture
    // repeated once per cell.
    void AddPiece(const ObjectSpec& tile, Texture texture, int row, int column, int columns, int rows,
                  double rotation) {
        ObjectSpec piece;
        piece.line = grid_.rows[row].first;
        piece.layer = tile.layer;
        piece.texture = texture;
        for (int i = 0; i < 4; ++i) piece.color[i] = tile.color[i];
        piece.color[3] = 1;
        piece.collidable = false;
        piece.ghost = true;
        const int rowCount = static_cast<int>(grid_.rows.size());
        piece.width = columns * grid_.tileWidth;
        piece.height = rows * grid_.tileHeight;
        piece.x = grid_.x + (column + columns / 2.0) * grid_.tileWidth;
        piece.y = grid_.y + (rowCount - row - rows / 2.0) * grid_.tileHeight;
        piece.rotation = rotation;
        // A quarter turn swaps which way the picture runs.
        const bool across = std::fabs(std::sin(rotation)) < 0.5;
        const double tileW = across ? grid_.tileWidth : grid_.tileHeight;
        const double tileH = across ? grid_.tileHeight : grid_.tileWidth;
        if (!across) std::swap(piece.width, piece.height);
        if (columns * rows > 1) piece.components.push_back({piece.line, "TextureWrapEffect", {Real(tileW), Real(tileH)}});
        dressing_.push_back(piece);
    }

    // Lays each skinned tile's top pieces along the cells open above, its
    // corner pieces where an open top meets an open side, and its side
    // pieces down the cells open to the left or right; caps the ends of
    // each run of a tile with ends. Cells of any solid tile count as closed,
    // so a step standing on a floor gets no seam where they meet.
    void DressGrid() {
        const int rowCount = static_cast<int>(grid_.rows.size());
        for (int r = 0; r < rowCount; ++r) {
            const int width = static_cast<int>(grid_.rows[r].second.size());
            for (int c = 0; c < width;) {
                const ObjectSpec* tile = TileAt(r, c);
                if (!tile || tile->skinTop == Texture::Last || SolidAt(r - 1, c)) {
                    ++c;
                    continue;
                }
                int end = c + 1;  // the open top runs on over cells of the same tile
                while (end < width && TileAt(r, end) == tile && !SolidAt(r - 1, end)) ++end;
                int first = c, last = end;  // the cells the top piece spans
                const bool corners = tile->skinCorner != Texture::Last;
                if (corners && !SolidAt(r, c - 1)) AddPiece(*tile, tile->skinCorner, r, first++, 1, 1, 0);
                if (corners && last > first && !SolidAt(r, end)) AddPiece(*tile, tile->skinCorner, r, --last, 1, 1, -kHalfTurn / 2);
                if (last > first) AddPiece(*tile, tile->skinTop, r, first, last - first, 1, 0);
                c = end;
            }
        }
        // Sides: vertical runs of cells open to one side, below the open top.
        const int columns = [&] {
            size_t most = 0;
            for (const auto& row : grid_.rows) most = std::max(most, row.second.size());
            return static_cast<int>(most);
        }();
        for (int side = -1; side <= 1; side += 2) {
            for (int c = 0; c < columns; ++c) {
                for (int r = 0; r < rowCount;) {
                    const ObjectSpec* tile = TileAt(r, c);
                    auto open = [&](int row) {
                        return TileAt(row, c) == tile && !SolidAt(row, c + side) && SolidAt(row - 1, c);
                    };
                    if (!tile || tile->skinSide == Texture::Last || !open(r)) {
                        ++r;
                        continue;
                    }
                    int end = r + 1;
                    while (end < rowCount && open(end)) ++end;
                    // The picture's edge faces left; the right side is the same turned half round.
                    AddPiece(*tile, tile->skinSide, r, c, 1, end - r, side < 0 ? 0 : kHalfTurn);
                    r = end;
                }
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
        if (o.wrap) WrapRun(o);
        if (o.endLeft != Texture::Last || o.endRight != Texture::Last) CapRun(o, run, firstRow, rows);
        objects_.push_back(o);
    }

    // The picture repeats once per grid row down the run and in whole copies
    // across it, each copy as near the picture's own proportions as whole
    // copies allow.
    void WrapRun(ObjectSpec& o) const {
        const double aspect = PictureAspect(o.texture);
        const double across = std::max(1.0, std::round(o.width / (grid_.tileHeight * aspect)));
        o.components.push_back({o.line, "TextureWrapEffect", {Real(o.width / across), Real(grid_.tileHeight)}});
    }

    // A capped run (a platform) shows its middle picture between two end
    // pieces; the solid run itself is not drawn, so the ends' rounded
    // corners show the sky behind them.
    void CapRun(ObjectSpec& o, const Run& run, int firstRow, int rows) {
        const int first = static_cast<int>(run.start), count = static_cast<int>(run.end - run.start);
        const Texture middle = o.texture;
        o.color[3] = 0;
        ObjectSpec shown = o;
        shown.collidable = false;
        shown.ghost = true;
        shown.components.clear();
        if (count >= 2) {
            if (o.endLeft != Texture::Last) AddPiece(shown, o.endLeft, firstRow, first, 1, rows, 0);
            if (o.endRight != Texture::Last) AddPiece(shown, o.endRight, firstRow, first + count - 1, 1, rows, 0);
        }
        const int inner = count >= 2 ? count - 2 : count;
        if (inner > 0) {
            AddPiece(shown, middle, firstRow, count >= 2 ? first + 1 : first, inner, rows, 0);
            ObjectSpec& piece = dressing_.back();
            piece.components.clear();
            const double aspect = PictureAspect(middle);
            const double copies = std::max(1.0, std::round(piece.width / (grid_.tileHeight * aspect)));
            piece.components.push_back({piece.line, "TextureWrapEffect", {Real(piece.width / copies), Real(grid_.tileHeight)}});
        }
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
    bool developer_ = false;
    ObjectSpec current_;
    Grid grid_;
    std::map<char, ObjectSpec> tiles_;
    std::map<std::string, ObjectSpec> templates_;  // objects that spawners copy
    std::string templateName_;                     // the block defines this template; empty: none
    std::vector<ObjectSpec> objects_;
    std::vector<ObjectSpec> dressing_;  // scenery the grids' skins and ends add, placed after every other object
};

// Explicit identifiers first; the others take the lowest ones left, in source order.
void AssignIdentifiers(std::vector<ObjectSpec>& objects, SourceParser& parser) {
    std::set<int> taken;
    for (const ObjectSpec& o : objects) {
        // insert reports whether the number was new, so the second object claiming it gets the
        // error.
        if (o.id >= 0 && !taken.insert(o.id).second) {
            parser.ErrorAt(o.line, "identifier " + std::to_string(o.id) + " is used twice");
        }
    }
    int next = 0;
    // If 0 and 2 are claimed, the unnumbered objects get 1, 3, 4 and so on. next only moves
    // forward, so numbers handed out here need not be added to the set.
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
    // The engine's reader expects a separator after each field, the last one included, so "3 7" is
    // passed on as "3 , 7 , ".
    for (const std::string& field : c.fields) text += field + " , ";
    std::istringstream fields(text);
    ReadComponent(*record, fields);
    // Failure is tested first, because a stream that failed can also be at its end. After a good
    // read, anything but white space left over means the source gave too many fields.
    if (fields.fail()) {
        parser.ErrorAt(c.line, "too few or malformed fields for " + c.kind);
    } else if (!(fields >> std::ws).eof()) {
        parser.ErrorAt(c.line, "too many fields for " + c.kind);
    }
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
    // Index 1 is the frame switch. It is turned off when the object has a FramesChanger, so that
    // the path does not overwrite the frame that component sets.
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
            // Without a box of its own, the key still has to fill the five box fields, because the
            // reader expects a fixed number. They describe a box of the key's own size with no
            // offset or rotation.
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
            // The movement component holds these very keys, so copying it into them would nest the
            // path inside itself.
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
    // The host's own component fields may already name this object, and the check keeps it from
    // being listed twice.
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
    // Comes before the Spawner lookup, so objects that name no templates need no Spawner.
    if (o.spawns.empty()) return;
    auto* spawner = GetComponentData<SpawnerData>(object, ComponentType::Spawner);
    if (spawner == nullptr) {
        parser.ErrorAt(o.line, "'spawns' needs a Spawner component on the object");
        return;
    }
    // A level object starts at depth 0 and its templates at 1. A template at depth 8 may still
    // exist but may not spawn anything, which ends the recursion when a template names itself.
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
        // Nested templates are attached before the snapshot is taken, because the scratch object
        // is destroyed right after it and could not receive them later.
        AttachSpawns(scratch, found->second, parser, depth + 1);
        Snapshot copy = CopySnapshot(*scratch);
        // The scratch object's identifier becomes free again, so the copy must not keep claiming
        // it.
        copy->Id = -1;
        DestroyObject(scratch);
        spawner->templates.push_back(std::move(copy));
    }
}

// A parallax layer's camera looks at its own region of world space, far from
// the playfield; scenery placed among the level's blocks would never be seen.
void CheckSceneryRegion(const ObjectSpec& o, SourceParser& parser) {
    const Vec2d base = SceneryBaseOfLayer(o.layer);
    // A base at the origin means the layer has no distant region of its own, so there is nothing
    // to check.
    if (base.x == 0.0 && base.y == 0.0) return;
    // Tests the object's centre, not its edges. For a base x of 200000, centres strictly between
    // 150000 and 250000 pass, and y must pass in the same way.
    if (std::fabs(o.x - base.x) < kSceneryReach && std::fabs(o.y - base.y) < kSceneryReach) return;
    // A grid row places many objects from one line: one message is enough.
    if (parser.LastErrorLine() == o.line) return;
    char where[96];
    std::snprintf(where, sizeof where, " sits outside its camera's region around (%.0f, %.0f) and is never seen",
                  base.x, base.y);
    parser.ErrorAt(o.line, std::string("an object on ") + EnumSpellingOf("Layer", EnumValue(o.layer)) + where);
}

// How far a solid piece may stretch its picture: the shown copy's width over
// height against the picture's own, either way round.
constexpr double kMostStretch = 4.0;

bool IsDebugPicture(Texture slot) {
    return (EnumValue(slot) >= EnumValue(Texture::BoundingBoxRectangle) &&
            EnumValue(slot) <= EnumValue(Texture::DebugFinishLine)) ||
           slot == Texture::DebugButtonsInMapEditor;
}

// Debug pictures (framed boxes, labels) belong to the developers' test
// levels; a game level shows a zone with its own art or not at all.
void CheckDebugPicture(const ObjectSpec& o, SourceParser& parser) {
    // Camera nodes steer the camera and are never drawn.
    if (o.texture == Texture::DebugCamera) return;
    bool shown = o.color[3] != 0.0f && IsDebugPicture(o.texture);
    for (const KeySpec& k : o.keys) shown = shown || (k.color[3] != 0.0f && IsDebugPicture(k.texture));
    if (!shown || parser.LastErrorLine() == o.line) return;
    parser.ErrorAt(o.line, std::string("the debug picture ") + EnumSpellingOf("Texture", EnumValue(o.texture)) +
                               " shows in a game level (give the object its own picture or alpha 0, or mark "
                               "the level 'developer')");
}

// A drawn piece that players stand on shows its picture at most a few
// times wider (or taller) than drawn: a longer run repeats it with a
// TextureWrapEffect ("wrap" on a tile).
void CheckStretch(const ObjectSpec& o, SourceParser& parser) {
    if (!o.collidable || o.ghost || o.collision != CollisionLayer::Not_Specified || o.color[3] == 0.0f) return;
    if (o.width <= 0 || o.height <= 0) return;
    double shownW = o.width, shownH = o.height;
    for (const ComponentSpec& c : o.components) {
        if (c.kind != "TextureWrapEffect" || c.fields.size() != 2) continue;
        shownW = std::min(shownW, std::atof(c.fields[0].c_str()));
        shownH = std::min(shownH, std::atof(c.fields[1].c_str()));
    }
    if (shownW <= 0 || shownH <= 0) return;
    const double ratio = (shownW / shownH) / PictureAspect(o.texture);
    const double stretch = std::max(ratio, 1.0 / ratio);
    if (stretch <= kMostStretch || parser.LastErrorLine() == o.line) return;
    char message[160];
    std::snprintf(message, sizeof message,
                  "a solid %s piece %gx%g stretches its picture %.0f:1 (at most %.0f:1; repeat it with 'wrap' or a "
                  "TextureWrapEffect)",
                  EnumSpellingOf("Texture", EnumValue(o.texture)), o.width, o.height, stretch, kMostStretch);
    parser.ErrorAt(o.line, message);
}

// A zone's drawn fill, if the compiler may redraw it: a still, visible
// environment zone turned by whole quarter turns, drawn with nothing but
// its picture (and a TextureWrapEffect). effect: the EnvironmentEffect type.
bool IsRedrawableZone(const ObjectSpec& o, std::string* effect) {
    if (o.color[3] == 0.0f || !o.keys.empty() || o.host >= 0 || o.width <= 0 || o.height <= 0) return false;
    const double quarters = o.rotation / (kHalfTurn / 2);
    if (std::fabs(quarters - std::round(quarters)) > 1e-6) return false;
    bool zone = false;
    for (const ComponentSpec& c : o.components) {
        if (c.kind == "EnvironmentEffect" && !c.fields.empty()) {
            zone = true;
            *effect = c.fields[0];
        } else if (c.kind != "TextureWrapEffect") {
            return false;
        }
    }
    return zone;
}

// The picture size a zone's fill repeats at, along the object's own axes.
void ZoneTile(const ObjectSpec& o, double* width, double* height) {
    *width = o.width;
    *height = o.height;
    for (const ComponentSpec& c : o.components) {
        if (c.kind != "TextureWrapEffect" || c.fields.size() != 2) continue;
        *width = std::atof(c.fields[0].c_str());
        *height = std::atof(c.fields[1].c_str());
    }
}

// Zones of one kind that overlap or touch are drawn once, as pieces laid
// over their union (see ZoneFills.h); the zones themselves keep working
// unseen. Each piece repeats its picture a whole number of times each way,
// so the picture runs on unbroken from piece to piece. The pieces come after
// every other object, so identifiers stay as they were.
void MergeZones(std::vector<ObjectSpec>& objects) {
    std::vector<ZoneArea> areas;
    std::vector<size_t> source;  // object index of each area
    std::map<std::tuple<int, int, std::string>, int> groups;
    std::map<std::vector<double>, int> styles;
    for (size_t i = 0; i < objects.size(); ++i) {
        const ObjectSpec& o = objects[i];
        std::string effect;
        if (!IsRedrawableZone(o, &effect)) continue;
        const bool turned = std::fabs(std::sin(o.rotation)) > 0.5;
        const double w = turned ? o.height : o.width, h = turned ? o.width : o.height;
        double tileW = 0, tileH = 0;
        ZoneTile(o, &tileW, &tileH);
        const std::vector<double> look{o.color[0], o.color[1], o.color[2], o.color[3],
                                       std::remainder(o.rotation, 2 * kHalfTurn), tileW, tileH};
        const int group = groups.try_emplace({EnumValue(o.layer), EnumValue(o.texture), effect},
                                             static_cast<int>(groups.size())).first->second;
        const int style = styles.try_emplace(look, static_cast<int>(styles.size())).first->second;
        areas.push_back({group, style, o.x - w / 2, o.y - h / 2, o.x + w / 2, o.y + h / 2});
        source.push_back(i);
    }
    std::vector<bool> hidden;
    const std::vector<FillPiece> pieces = MergeZoneFills(areas, &hidden);
    std::vector<ObjectSpec> fills;
    for (const FillPiece& p : pieces) {
        const ObjectSpec& zone = objects[source[p.owner]];
        ObjectSpec piece;
        piece.line = zone.line;
        piece.layer = zone.layer;
        piece.texture = zone.texture;
        std::copy(std::begin(zone.color), std::end(zone.color), std::begin(piece.color));
        piece.frame = zone.frame;
        piece.rotation = zone.rotation;
        piece.collidable = false;
        piece.ghost = true;
        piece.x = (p.x0 + p.x1) / 2;
        piece.y = (p.y0 + p.y1) / 2;
        const bool turned = std::fabs(std::sin(zone.rotation)) > 0.5;
        piece.width = turned ? p.y1 - p.y0 : p.x1 - p.x0;
        piece.height = turned ? p.x1 - p.x0 : p.y1 - p.y0;
        double tileW = 0, tileH = 0;
        ZoneTile(zone, &tileW, &tileH);
        const double across = std::max(1.0, std::round(piece.width / tileW));
        const double down = std::max(1.0, std::round(piece.height / tileH));
        piece.components.push_back({zone.line, "TextureWrapEffect", {Real(piece.width / across), Real(piece.height / down)}});
        fills.push_back(piece);
    }
    for (size_t i = 0; i < areas.size(); ++i)
        if (hidden[i]) objects[source[i]].color[3] = 0;
    objects.insert(objects.end(), fills.begin(), fills.end());
}

// How far a backdrop may magnify its picture on a 1080-line screen: the
// world and background cameras show 20 units of height at their resting
// zoom, so a unit is 54 pixels there.
constexpr double kMostMagnification = 2.1;
constexpr double kScreenLines = 1080.0;
constexpr double kViewUnitsTall = 20.0;

// The main camera rests at the play zoom, or, steered by camera nodes, shows
// each node's height; the background cameras never zoom.
double ViewTall(const ObjectSpec& o, const std::vector<ObjectSpec>& objects) {
    if (o.layer >= Layer::Background1 && o.layer <= Layer::Background3) return kViewUnitsTall;
    double closest = 0;
    for (const ObjectSpec& node : objects) {
        if (node.texture != Texture::DebugCamera || node.height <= 0) continue;
        closest = closest > 0 ? std::min(closest, node.height) : node.height;
    }
    return closest > 0 ? closest : kViewUnitsTall;
}

bool IsBackdrop(const ObjectSpec& o) {
    if (o.layer >= Layer::Background1 && o.layer <= Layer::Background3) return true;
    const char* name = EnumSpellingOf("Texture", EnumValue(o.texture));
    return name != nullptr && std::string(name).find("Background") != std::string::npos &&
           !(o.layer >= Layer::Foreground1 && o.layer <= Layer::Foreground3);
}

// A backdrop fills much of the view; shown far larger than drawn it turns
// to hard, blocky pixels. Measured per shown copy of the picture (the whole
// object, or one repeat of its TextureWrapEffect) against one frame cell.
// viewTall: the units of height the object's camera shows at the level's
// closest view. A warning, not a refusal: the level still builds.
void CheckMagnification(const ObjectSpec& o, double viewTall, std::vector<SourceError>& warnings) {
    if (o.color[3] == 0.0f || !IsBackdrop(o) || IsDebugPicture(o.texture)) return;
    SlotArt art;
    if (!ArtFor(o.texture, &art) || art.cellW <= 0 || art.cellH <= 0) return;
    double shownW = std::fabs(o.width), shownH = std::fabs(o.height);
    for (const ComponentSpec& c : o.components) {
        if (c.kind != "TextureWrapEffect" || c.fields.size() != 2) continue;
        shownW = std::min(shownW, std::fabs(std::atof(c.fields[0].c_str())));
        shownH = std::min(shownH, std::fabs(std::atof(c.fields[1].c_str())));
    }
    const double perUnit = kScreenLines / viewTall;
    const double magnification = std::max(shownW * perUnit / art.cellW, shownH * perUnit / art.cellH);
    if (magnification <= kMostMagnification || (!warnings.empty() && warnings.back().line == o.line)) return;
    char message[200];
    std::snprintf(message, sizeof message,
                  "the backdrop %s shows its %dx%d picture %.1f times magnified on a 1080-line screen (at most "
                  "%.1f; draw it larger or repeat it smaller with a TextureWrapEffect)",
                  EnumSpellingOf("Texture", EnumValue(o.texture)), art.cellW, art.cellH, magnification,
                  kMostMagnification);
    warnings.push_back({o.line, message});
}

}  // namespace

bool BuildLevelFromSource(std::istream& source, LevelHeader& header, std::vector<SourceError>& errors,
                          std::vector<SourceError>* warnings) {
    ReleaseAllObjects();
    ResizeObjectTable(0);
    header = LevelHeader{};
    SourceParser parser(header, errors);
    parser.Parse(source);
    MergeZones(parser.Objects());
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
    if (!parser.Developer()) {  // test beds show plain boxes and labels as they are
        for (const ObjectSpec& o : parser.Objects()) {
            CheckDebugPicture(o, parser);
            CheckStretch(o, parser);
            if (warnings != nullptr) CheckMagnification(o, ViewTall(o, parser.Objects()), *warnings);
        }
    }
    return errors.empty();
}

bool CompileLevel(const std::string& sourcePath, const std::string& outputPath) {
    std::ifstream source(sourcePath);
    if (!source) {
        std::fprintf(stderr, "%s: cannot be opened\n", sourcePath.c_str());
        return false;
    }
    LevelHeader header;
    std::vector<SourceError> errors, warnings;
    const bool built = BuildLevelFromSource(source, header, errors, &warnings);
    for (const SourceError& w : warnings) {
        std::fprintf(stderr, "%s:%d: warning: %s\n", sourcePath.c_str(), w.line, w.message.c_str());
    }
    for (const SourceError& e : errors) {
        std::fprintf(stderr, "%s:%d: %s\n", sourcePath.c_str(), e.line, e.message.c_str());
    }
    const bool written = built && WriteLevelFile(outputPath, header);
    if (built && !written) std::fprintf(stderr, "%s: cannot be written\n", outputPath.c_str());
    ReleaseAllObjects();
    return written;
}
