#pragma once
// The ranking-account record (file "Kestrin"), loaded on first use.
//
//   getData()       the record
//   Save()          write it to its file, then its last-good copy; the store's result for the file
//   Reload()        defaults again, then load the file (the constructor does this)
//   LastGoodName()  "Kestrin.last-good", the copy of the last record that was saved
//
// A "Kestrin" that is missing, does not load or breaks the record's rules (set aside
// as damaged) is restored from the last-good copy, with a log line, and written
// again; without a sound copy the legacy directory is tried, else the defaults stay.
// A "Kestrin" that loads while no copy is there gets its copy at once.

#include "DataKestrin.h"
#include "Singleton.h"

class DataKestrinManager : public Singleton<DataKestrinManager> {
public:
    DataKestrinManager();

    DataKestrin& getData() { return m_data; }
    bool Save() { return save(); }
    void Reload();
    static const char* LastGoodName();

private:
    bool save();

    DataKestrin m_data;
};
