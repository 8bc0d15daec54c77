#pragma once
// A small, level-independent world for tests: every test starts with no
// objects, an empty object table and queues, the game unpaused and a fixed
// frame time. Object hooks are left as installed (display-free defaults
// unless a test installs the renderer's).

#include <gtest/gtest.h>

#include "objects/Object.h"

// Releases every object (and the screen quad's components) and resets the
// table, the queues and the game flags.
void ResetWorld();

// A plain rectangle object, white and opaque, with no components.
GameObject* MakeObject(double x, double y, double scaleX = 1.0, double scaleY = 1.0,
                       Layer layer = Layer::NormalLayerFront, Texture texture = Texture::BoundingBoxRectangle);

// Runs the end-of-frame object work n times with the given frame time.
void EndFrames(int n, float frameDelta = 1.0f / 60.0f);

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
};
