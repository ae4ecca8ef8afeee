#pragma once
// The ranking-account record (file "Kestrin"), loaded on first use.
//
//   getData()    the record
//   Save()       write it to its file; the store's result
//   Reload()     defaults again, then load the file (the constructor does this)

#include "DataKestrin.h"
#include "Singleton.h"

class DataKestrinManager : public Singleton<DataKestrinManager> {
public:
    DataKestrinManager();

    DataKestrin& getData() { return m_data; }
    bool Save() { return save(); }
    void Reload();

private:
    bool save();

    DataKestrin m_data;
};
