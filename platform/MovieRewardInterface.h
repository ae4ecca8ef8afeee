#pragma once
// MovieRewardInterface: the platform service for rewarded video ads. Abstract; an implementation
// is handed to MovieRewardDispatcher, which owns it. No data members.
//
//   Load()                                                  start loading one video
//   IsLoading()                                             true while a load runs
//   IsLoaded()                                              true once a video can be shown
//   Display()                                               play the loaded video
//   IsClose()                                               polled each frame after Display; true once the video screen has closed
//   IsReward()                                              read once after close: true only if watched to the end

class MovieRewardInterface {
public:
    virtual ~MovieRewardInterface() = default;
    virtual void Load() = 0;
    virtual bool IsLoading() = 0;
    virtual bool IsLoaded() = 0;
    virtual void Display() = 0;
    virtual bool IsClose() = 0;
    virtual bool IsReward() = 0;
};
