#pragma once
// ShareInterface: the platform service for offering a text to the device's share targets. Abstract; an implementation
// is handed to ShareDispatcher, which owns it. No data members.
//
//   Share(const char* a, const char* b, const char* c)      offer the texts (any may be null; the game passes null, message, null)

class ShareInterface {
public:
    virtual ~ShareInterface() = default;
    virtual void Share(const char* a, const char* b, const char* c) = 0;
};
