#pragma once
// Upgrades the save set of an earlier release at start-up (run once by the logo
// scene, after the account caches exist).
//
//   SaveDataUpgrade::Run()    convert a legacy save set, then make the Lv99 record's first key;
//                             true when converted
//
// A legacy save set keeps the account, the volume and the ranking state in the
// player records (DataPlayer::m_format 0). The conversion copies the account into
// the Kestrin record and reloads DB_Login and DB_Player from it, moves the volume
// into the System record (and clears its first-run flag), and for the normal,
// danger and hard records - in that order - marks the record current, makes the
// submit key of its best result, and copies its ranking state into the
// RankingData record of the same Kind. Every changed record is saved. The legacy
// fields stay in the player records. The Lv99 record is not converted.
//
// First, a player record whose file exists but cannot be read (damaged) is not
// converted from what little could be read, nor written over later: its file is
// renamed "<name>.damaged" and the record starts fresh.
//
// Then, converted or not: when the Lv99 record's best result is 0 and its first
// key is empty, a key is made for result 0 and the record is saved.

class SaveDataUpgrade {
public:
    SaveDataUpgrade() = delete;

    static bool Run();
};
