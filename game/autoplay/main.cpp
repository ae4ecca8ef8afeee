// treeline-autoplay: the autoplay player as a program of its own (the same as
// `treeline --autoplay [--headless] ...`).
#include "RunAutoplay.h"

int main(int argc, char** argv) { return RunAutoplay(argc, argv); }
