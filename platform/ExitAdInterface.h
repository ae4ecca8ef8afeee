#pragma once
// ExitAdInterface: the platform service for the exit offer shown on the back key. Abstract; an implementation
// is handed to ExitAdDispatcher, which owns it. No data members.
//
//   Display()                                               run the whole exit offer, quitting included

class ExitAdInterface {
public:
    virtual ~ExitAdInterface() = default;
    virtual void Display() = 0;
};
