#pragma once
// MovieRewardInterface_Android: MovieRewardInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   Load()                                                  NativeControllerJni::movieRewardLoad()
//   IsLoading()                                             NativeControllerJni::movieRewardIsLoading()
//   IsLoaded()                                              NativeControllerJni::movieRewardIsLoaded()
//   Display()                                               NativeControllerJni::movieRewardDisplay()
//   IsClose()                                               NativeControllerJni::movieRewardIsClose()
//   IsReward()                                              NativeControllerJni::movieRewardIsReward()

#include "MovieRewardInterface.h"

class MovieRewardInterface_Android : public MovieRewardInterface {
public:
    void Load() override;
    bool IsLoading() override;
    bool IsLoaded() override;
    void Display() override;
    bool IsClose() override;
    bool IsReward() override;
};
