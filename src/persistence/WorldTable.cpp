#include "persistence/WorldTable.h"

const WorldEntry kWorldTable[kWorldTableSize] = {
    {"NeonTreeSelect", "A Nice Start"},
    {"OctopusGardenSelect", "Deep Dive"},
    {"SlicinSandsSelect", "Beat The Heat"},
    {"PlasticBeachSelect", "Unfinished2"},
    {"NeutralMilkHotelSelect", "Unfinished3"},
    {"IcicleTuskSelect", "Unfinished4"},
    {"ChocolateDiscoSelect", "Unfinished5"},
    {"InterGalacticPlanetarySelect", "Unfinished6"},
};

int WorldOfLevel(const std::string& level) {
    for (int world = 0; world < kWorldTableSize; ++world) {
        if (level == kWorldTable[world].level) return world;
    }
    return -1;
}

int WorldOpenedByWin(const std::string& level) {
    const int world = WorldOfLevel(level);
    return world >= 0 && world + 1 < kWorldTableSize ? world + 1 : -1;
}
