#pragma once
// What the autoplay programs register before a game, as the desktop start-up
// does: the save-file store, the ranking client (to the given service), the
// desktop's rewarded and interstitial promotions; then the records of the current
// writable directory and the account they hold; verified scores as a launch has
// them (a seed ticket kept for the mode played unless offline, the kept best's
// proof sent after its submission).
//
//   AutoplayServices::Register(options)   register and load; the rewarded promotion (owned by its dispatcher)
//   AutoplayServices::Unregister()        drop the promotions, the ranking client and the tickets again
//   AutoplayServices::Interstitial()      the interstitial promotion while registered, else null
//   AutoplayServices::ReloadRecords()     the save records and the account caches as the files hold them,
//                                         no own ranks nor lists downloaded: as a new process starts
//                                         (Register does it too)

class HousePromotion;
struct AutoplayOptions;

class AutoplayServices {
public:
    static HousePromotion* Register(const AutoplayOptions& options);
    static void Unregister();
    static HousePromotion* Interstitial();
    static void ReloadRecords();
};
