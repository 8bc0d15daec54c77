#pragma once
// The fixture of the merged-draw tests: the game's renderer on a 480 x 360
// core context in a fresh game folder holding a white and a translucent
// texture (the subclass writes any others in WriteArt), with the effect
// clock fixed so animated effects draw the same picture every time.

#include <gtest/gtest.h>

#include <memory>

#include "Enums.h"
#include "GlContext.h"

class MergedDrawScene : public ::testing::Test {
public:
    static constexpr int Width = 480;
    static constexpr int Height = 360;
    static constexpr Texture Plain = Texture::DebugGround;  // white
    static constexpr Texture Faint = Texture::DebugSmoke;   // translucent yellow-green

    static const char* PathOf(Texture slot);

protected:
    void SetUp() override;
    void TearDown() override;
    virtual void WriteArt(RenderTestFolder& folder) {}

    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};
