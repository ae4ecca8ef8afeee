#pragma once
// MovieRewardDispatcher: holds the one MovieRewardInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   Load()                                                  forwards; nothing without an implementation
//   IsLoading()                                             forwards; false without an implementation
//   IsLoaded()                                              forwards; false without an implementation
//   Display()                                               forwards; nothing without an implementation
//   IsClose()                                               forwards; true without an implementation
//   IsReward()                                              forwards; false without an implementation

#include "MovieRewardInterface.h"

class MovieRewardDispatcher {
public:
    static MovieRewardDispatcher* getInstance();
    virtual ~MovieRewardDispatcher();

    void SetInterface(MovieRewardInterface* impl);
    virtual void Load();
    virtual bool IsLoading();
    virtual bool IsLoaded();
    virtual void Display();
    virtual bool IsClose();
    virtual bool IsReward();

private:
    MovieRewardDispatcher() = default;
    MovieRewardDispatcher(const MovieRewardDispatcher&) = delete;
    MovieRewardDispatcher& operator=(const MovieRewardDispatcher&) = delete;

    MovieRewardInterface* m_interface = nullptr;
};
