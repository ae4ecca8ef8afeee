#pragma once
// CommonInterface: the platform service for opening a web page outside the game. Abstract; an implementation
// is handed to CommonDispatcher, which owns it. No data members.
//
//   UrlOpen(const char* url)                                open url in the browser or store app

class CommonInterface {
public:
    virtual ~CommonInterface() = default;
    virtual void UrlOpen(const char* url) = 0;
};
