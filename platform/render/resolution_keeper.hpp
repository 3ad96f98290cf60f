#pragma once
// Keeps a slow machine's driving frames near their rate: when frames run slow the 3D picture is drawn
// at fewer pixels (the UI keeps the window's), and when they run fast again it is given pixels back. Fed
// with the real time between frames; decides once per window of frames, so one long frame (a scene load,
// a program compiling) changes nothing. The renderer asks it only where a scene's settings turn it on.
namespace sy {

class ResolutionKeeper {
public:
    // One frame's real duration in seconds (from the last frame to this one).
    void frame(double seconds);
    // The share of the window's width and height the 3D picture is drawn at, min_scale to 1.
    float scale() const { return scale_; }
    // Full resolution and no history (a new scene).
    void reset();

    float min_scale = 0.5f;
    double slow_seconds = 1.0 / 40.0;  // frames longer than this on average: fewer pixels
    double fast_seconds = 1.0 / 55.0;  // shorter than this: more pixels, a step at a time
    double aim_seconds = 1.0 / 50.0;   // where a drop aims, as pixels cost in proportion to their number

private:
    static constexpr int kWindow = 12;           // frames per decision
    static constexpr double kHitch = 0.25;       // a frame this long is a hitch, not the machine's pace
    double sum_ = 0.0;
    int count_ = 0;
    int fast_windows_ = 0;
    int raise_after_ = 2;  // fast windows in a row before a raise; doubles when a raise was too much
    bool raised_last_ = false;
    float scale_ = 1.0f;
};

}  // namespace sy
