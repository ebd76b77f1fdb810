#pragma once

#include <string>
#include <utility>

// A fault the macro plist check found: what is wrong, as a phrase ("a DOCTYPE inside <key>"), and where, as
// an offset in the text being checked. No fault when the reason is empty.
struct PlistCheckFault {
    std::string reason;
    long long offset = -1; // -1 when not tied to a place

    bool found() const { return !reason.empty(); }
    // The fault reason, found at offset.
    static PlistCheckFault at(std::string reason, long long offset) { return {std::move(reason), offset}; }
};
