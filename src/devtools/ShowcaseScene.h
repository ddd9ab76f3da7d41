#pragma once

namespace gemfall {

// How much the showcase puts on stage; the defaults are what `--showcase`
// shows, benchmarks ask for more.
struct ShowcaseOptions {
    int figures = 30;
    // Thrown weapons circling with trails, and gems spinning in place.
    int weapons = 8;
    int gems = 10;
    // Particle bursts around the arena, and the fountain in its middle.
    int bursts = 4;
    bool fountain = true;
    bool panel = true;
};

// A developer's scene that puts every backend to work: an arena floor with
// walls and pillars, low-poly figures walking about and colliding, particles,
// trails, decals and sounds, and an interface panel with Korean and English
// text, a button, a slider, a text field and a scroll list.
void BuildShowcaseScene(const ShowcaseOptions& options);

// The panel of the showcase, on a canvas of its own.
void BuildShowcasePanel();

}  // namespace gemfall
