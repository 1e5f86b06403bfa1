#pragma once

#include <cstdio>
#include <string>

namespace App {

// What the command line asks of the desktop program.
struct AppOptions {
    int width = 540;  // window size in window units (portrait); 540 x 960 by default
    int height = 960;
    std::string dataDir;     // empty: the default data folder
    long frames = 0;         // 0: run until the window closes; N: N frames of 1/60 s as fast as possible, then quit
    std::string screenshot;  // PNG of the last frame (with frames)
    bool autoplay = false;   // a scripted player plays the game through pointer input
    std::string clipsDir;    // where "Save clip" writes; empty: the user's pictures folder
    // Pixels cut from each edge by an emulated phone's notch and rounded
    // corners; none by default.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    } safeArea;
    std::string os;  // the system description the game is told; empty: the real one
    bool help = false;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the command line is good
    bool Ok() const { return error.empty(); }
};

// Reads argv[1..argc). A bad option or value, an option given twice, or a path or text value that
// begins with '-' (most likely a forgotten value followed by the next option) gives a one-line error.
ParsedOptions ParseOptions(int argc, const char* const* argv);
void PrintUsage(std::FILE* out);

}  // namespace App
