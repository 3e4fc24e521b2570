// Common base of the data records, so that owners can delete any record through one type.
#pragma once

class CBill {
public:
    CBill() = default;
    CBill(const CBill&) = default;
    CBill& operator=(const CBill&) = default;
    virtual ~CBill() = default;
};
