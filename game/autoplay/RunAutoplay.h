#pragma once
// The autoplay program: `treeline --autoplay [--headless] [options]` (options in
// AutoplayOptions.h). Plays one game with the AutoPlayer, headless as fast as it
// computes or in the window at the normal pace, and prints one line,
// "result: mode=M score=S best=B new_record=0|1 saved=0|1", preceded, when the
// best's play proof was sent, by its outcome on a line of its own ("play proof:
// verified", "play proof refused: REASON").
//
//   RunAutoplay(argc, argv)    0 once the result screen was shown, 1 when it never was
//                              (time limit), 2 for bad options

int RunAutoplay(int argc, char** argv);
