#pragma once
// FirebaseInterface_Android: FirebaseInterface over the app's Java activity; each operation is one
// call into NativeControllerJni. No data members.
//
//   EventContentSelect(const char* contentType, const char* itemId) NativeControllerJni::firebaseEventContentSelect(contentType, itemId)
//   EventLevel(long level, const char* name)                NativeControllerJni::firebaseEventLevel(level, name)
//   EventTutorialBegin()                                    NativeControllerJni::firebaseEventTutorialBegin()
//   EventTutorialComplete()                                 NativeControllerJni::firebaseEventTutorialComplete()
//   EventSpendCurrency(const char* itemName, const char* currency, long value) NativeControllerJni::firebaseEventSpendCurrency(itemName, currency, value)

#include "FirebaseInterface.h"

class FirebaseInterface_Android : public FirebaseInterface {
public:
    void EventContentSelect(const char* contentType, const char* itemId) override;
    void EventLevel(long level, const char* name) override;
    void EventTutorialBegin() override;
    void EventTutorialComplete() override;
    void EventSpendCurrency(const char* itemName, const char* currency, long value) override;
};
