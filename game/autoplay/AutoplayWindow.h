#pragma once
// The autoplay player in the desktop window, for a demonstration: the window
// opens, the game of the chosen mode plays itself at the normal pace with sound,
// and the window closes once the result panel has been shown for two seconds.
//
//   AutoplayWindow::Run(options, argc, argv)   0 once the result panel showed, 1 when the window closed
//                                              before, or could not open; prints the result line
//                                              (the window options of the desktop runner apply)

struct AutoplayOptions;

class AutoplayWindow {
public:
    static int Run(const AutoplayOptions& options, int argc, char** argv);
};
