#pragma once
// The eight worlds in world-map order, each with its map's backdrop level
// and its one level; a win in a world's level opens the world after it.
// Uses: persistence.

#include <string>

constexpr int kWorldTableSize = 8;

struct WorldEntry {
    const char* selectLevel;  // the world map's backdrop level
    const char* level;        // the world's one level (its file name)
    const char* title;        // the level's name as the map shows it
};
extern const WorldEntry kWorldTable[kWorldTableSize];

// The world (0 to 7) whose level is named level; -1 for any other level.
int WorldOfLevel(const std::string& level);
// The world a win in level opens; -1 when it opens none (the last world's
// level, or a level of no world).
int WorldOpenedByWin(const std::string& level);
