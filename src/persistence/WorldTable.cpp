/*
 * Finds a world by searching a fixed table whose row order is also the order in which the worlds
 * open.
 */
#include "persistence/WorldTable.h"

const WorldEntry kWorldTable[kWorldTableSize] = {
    {"NeonTreeSelect", "A Nice Start", "A Nice Start"},
    {"OctopusGardenSelect", "Deep Dive", "Deep Dive"},
    {"SlicinSandsSelect", "Beat The Heat", "Beat The Heat"},
    {"PlasticBeachSelect", "Unfinished2", "Trade Winds"},
    {"NeutralMilkHotelSelect", "Unfinished3", "Room Service"},
    {"IcicleTuskSelect", "Unfinished4", "Thin Ice"},
    {"ChocolateDiscoSelect", "Unfinished5", "Fondue Fever"},
    {"InterGalacticPlanetarySelect", "Unfinished6", "Low Gravity"},
};

// Only the level column is compared: "Unfinished2" gives 3, its title "Trade Winds" gives -1.
int WorldOfLevel(const std::string& level) {
    for (int world = 0; world < kWorldTableSize; ++world) {
        if (level == kWorldTable[world].level) return world;
    }
    return -1;
}

int WorldOpenedByWin(const std::string& level) {
    const int world = WorldOfLevel(level);
    // World 0 opens 1; for world 7, 7 + 1 is not below 8, so nothing opens.
    return world >= 0 && world + 1 < kWorldTableSize ? world + 1 : -1;
}
