#pragma once
// Upgrades the save set of an earlier release at start-up (run once by the logo
// scene, after the account caches exist).
//
//   SaveDataUpgrade::Run()               convert a legacy save set, then make the Lv99 record's first key;
//                                        true when converted
//   SaveDataUpgrade::KeptAccountName()   "Kestrin.earlier": where a legacy account that differs from the
//                                        current one is kept (a Kestrin record of its own)
//
// A legacy save set keeps the account, the volume and the ranking state in the
// player records (DataPlayer::m_format 0). The conversion:
//   - takes the account (name, password, uuid) into the Kestrin record only where
//     that holds none, and reloads DB_Login and DB_Player from it. A current account
//     is never replaced: when the legacy record holds a different one, the current
//     one stays and the legacy one is kept in KeptAccountName(), with a log line.
//     Account fields that are empty or break their form are never written;
//   - moves the volume into the System record (and clears its first-run flag);
//   - for the normal, danger and hard records, copies the ranking state into the
//     RankingData record of the same Kind, makes the submit key of the best result
//     and marks the record current.
// Only the fields the legacy file really holds are carried over (a record cut
// short, or holding only its format, leaves the rest where they are). The legacy
// fields stay in the player records. The Lv99 record is not converted.
//
// Order of the writes: every write can be made again with the same result, and the
// normal record, whose legacy format starts the conversion, is marked current by the
// last one. A run killed at any point therefore leaves either the legacy save set,
// converted again at the next start, or the whole converted one. A failed write
// stops the conversion there (it runs again at the next start).
//
// First, a player record whose file exists but cannot be read (damaged) is not
// converted from what little could be read, nor written over later: its file is
// kept aside as "<name>.bad-<UTC time>" (the newest 3 such copies are kept) and the
// record starts fresh.
//
// Then, converted or not: when the Lv99 record's best result is 0 and its first
// key is empty, a key is made for result 0 and the record is saved.

class SaveDataUpgrade {
public:
    SaveDataUpgrade() = delete;

    static bool Run();
    static const char* KeptAccountName();
};
