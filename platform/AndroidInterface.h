#pragma once
// AndroidInterface: the platform service for the screen density. Abstract; an implementation
// is handed to AndroidDispatcher, which owns it. No data members.
//
//   GetDensity()                                            screen density factor

class AndroidInterface {
public:
    virtual ~AndroidInterface() = default;
    virtual float GetDensity() = 0;
};
