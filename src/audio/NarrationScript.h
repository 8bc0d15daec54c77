#pragma once
// The opening cutscene's narration: the script the sound tool voices at
// build time and the game shows as subtitles, with the pacing both share.
// Uses: nothing.

#include <cstddef>

// Silence after every line, in which the camera moves on to the next picture.
constexpr int kNarrationBreakMs = 7000;
// The voice's speed in words per minute.
constexpr int kNarrationWordsPerMinute = 140;
// Written by the sound tool beside the banks (in the sound folder): where
// each line is really heard, one "start end" row of seconds per line.
constexpr const char* kNarrationTimingFile = "narration.timing";

// The thirteen lines fill about 138 s of the cutscene's 160, and the
// pictures are timed to them.
inline constexpr const char* kNarrationScript[] = {
    "Far beyond the edge of every map lies the land of Quillfen.",
    "Eight worlds float there, side by side, each humming its own song.",
    "The Neon Trees glow all night long. The Shifting Sands never sit still.",
    "In the Octopus Garden the flowers wave back, and the Chocolate Disco never closes.",
    "But one morning the music stopped.",
    "The notes were scattered, the eggs were stolen, and the balloons drifted away.",
    "Four unlikely heroes heard the silence.",
    "Samson, the lion with scissors for claws.",
    "Styx, the cockroach who can drill through anything.",
    "Chromeo, the desperado built of chrome.",
    "And Reznor, who came from somewhere else entirely.",
    "Collect the notes. Pop the balloons. Bring the music home.",
    "Quillfen is waiting.",
};
inline constexpr std::size_t kNarrationLineCount = sizeof kNarrationScript / sizeof kNarrationScript[0];
