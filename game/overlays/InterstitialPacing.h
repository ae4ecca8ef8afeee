#pragma once
// How often a retry from the result screen shows an interstitial ad. The counter
// is shared with the title and the challenge result screens (it lives in
// CommonGlobal); each retry moves it on by one step.
//
//   InterstitialPacing::Step(counter, loaded)   one retry: counter += 1 while it is 1 or less; then,
//                                               when an ad is loaded and counter >= 2, counter := 0 and
//                                               true (show the ad); else false (retry at once)
//
// With an ad always loaded and the counter at 0, every second retry shows one;
// with none loaded the counter rests at 2 and the next retry that finds one shows it.

class InterstitialPacing {
public:
    static bool Step(int& counter, bool loaded) {
        if (counter <= 1) counter += 1;
        if (loaded && counter >= 2) {
            counter = 0;
            return true;
        }
        return false;
    }
};
