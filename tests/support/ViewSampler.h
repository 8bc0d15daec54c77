#pragma once
// Looks at what the real main loop draws, a frame now and then: the frame
// is drawn at one of the aspect ratios the game snaps to (in turn), and the
// scene is read back to find the share of the view that nothing covered
// (the clear colour, alpha 0) and to check that every text glyph shown lies
// inside the view and clear of other labels on its row. After a sample the
// game's own view comes back (the cameras rebuilt for it), so play goes on
// as it would have; between samples the frames run without rasterising, so
// whole levels stay quick.
// QUILLFEN_VIEW_SHOTS=DIR also writes each sampled frame there as a PNG.

#include <functional>
#include <string>
#include <vector>

class ViewSampler {
public:
    enum class Ratios { All, FourThirds, Wide };
    // every: frames between samples, in turn at the ratios given;
    // voidShare: the largest uncovered share allowed.
    explicit ViewSampler(int every, Ratios ratios = Ratios::All, double voidShare = 0.01);
    ~ViewSampler();
    ViewSampler(const ViewSampler&) = delete;
    ViewSampler& operator=(const ViewSampler&) = delete;

    // Where the frames come from, for the messages ("Deep Dive", "main menu").
    std::string where;
    // False for frames whose black the design asks for (studio cards).
    std::function<bool()> judged = [] { return true; };

    // Around one UpdateSystem call.
    void BeforeFrame();
    void AfterFrame();

    int Samples() const { return samples_; }
    // One line per fault: what, where, frame, ratio, camera position.
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    void Judge();
    int every_;
    Ratios ratios_;
    double voidShare_;
    int frame_ = 0;
    int samples_ = 0;
    bool sampling_ = false;
    double restoreWidth_ = 0;
    double restoreHeight_ = 0;
    std::vector<std::string> faults_;
};

// The text glyphs on the HUD layers that show, checked against the view of
// the aspect ratio in use; one line per fault.
std::vector<std::string> TextFitFaults();
