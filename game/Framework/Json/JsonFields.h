// The field list a record gives the JSON mapper: each member's JSON name and pointer, in the
// order the member is written. One list serves both reading and writing, so the two cannot drift.
//
// A record declares `static constexpr auto fields() { return std::tuple{JsonField("a", &R::a), ...}; }`;
// a record that extends another joins the base's list first with std::tuple_cat.
#pragma once

#include <tuple>

template <typename Owner, typename Value> struct JsonField {
    const char* name;
    Value Owner::*member;

    constexpr JsonField(const char* fieldName, Value Owner::*fieldMember) : name(fieldName), member(fieldMember) {}
};

/// A record type the mapper can read and write: it lists its fields.
template <typename T>
concept JsonRecord = requires
{
    T::fields();
};
