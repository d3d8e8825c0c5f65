#pragma once

// The band between the directory list and the browser (upper splitter bar, browser toolbar,
// lower splitter bar), in twips of the window. Dragging the upper bar moves the band and
// trades height between the list and the browser; neither may get down to 50 twips.
struct PaneBand {
    int listHeight = 2535;
    int frameUpTop = 4200;
    int frame1Top = 4280;
    int frameDownTop = 5000;
    int browserTop = 5040;
    int browserHeight = 3660;

    static constexpr int minimumHeight = 50;

    // One drag step with the pointer `y` twips below the upper bar's top (negative above it).
    // A step that would leave the list or the browser 50 twips high or less changes nothing;
    // returns whether the band moved.
    bool dragStep(int y);
};
