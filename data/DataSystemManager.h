#pragma once
// The settings record (file "System"), loaded on first use.
//
//   getData()    the record
//   Save()       write it to its file; the store's result
//   Reload()     defaults again, then load the file (the constructor does this)

#include "DataSystem.h"
#include "Singleton.h"

class DataSystemManager : public Singleton<DataSystemManager> {
public:
    DataSystemManager();

    DataSystem& getData() { return m_data; }
    bool Save() { return save(); }
    void Reload();

private:
    bool save();

    DataSystem m_data;
};
