#pragma once
// The ranking-account record (file "Kestrin").
//
//   VisitFields(record, visit)    visit every field in file order (used by MessagepackUtil)

#include <cstdint>
#include <string>

class DataKestrin {
public:
    virtual ~DataKestrin() = default;

    int32_t m_reserved = 0;
    std::string m_name;      // player name shown in the rankings
    std::string m_password;  // issued by the ranking service at registration
    std::string m_uuid;      // installation identifier the account was registered with
};

template <class Visitor>
void VisitFields(DataKestrin& r, Visitor& visit) {
    visit(r.m_reserved);
    visit(r.m_name);
    visit(r.m_password);
    visit(r.m_uuid);
}
