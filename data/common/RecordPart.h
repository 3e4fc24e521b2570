// A part of a record that few records hold, made when first written: until then it reads as a
// default-made T, one shared by every record without the part, so thousands of records do not
// each carry fields they never fill. A copy of the record copies its part.
//
// Not guarded itself: the record's own rules say who may call Mutable, and when.
#pragma once

#include <memory>

template <class T>
class RecordPart {
public:
    RecordPart() = default;
    RecordPart(const RecordPart& other) { *this = other; }
    RecordPart& operator=(const RecordPart& other) {
        if (this != &other) part_ = other.part_ ? std::make_unique<T>(*other.part_) : nullptr;
        return *this;
    }
    RecordPart(RecordPart&&) noexcept = default;
    RecordPart& operator=(RecordPart&&) noexcept = default;

    // The part as written, or the defaults before its first write.
    const T& Get() const {
        static const T none;
        return part_ ? *part_ : none;
    }
    // The part to write, made at the first call.
    T& Mutable() {
        if (!part_) part_ = std::make_unique<T>();
        return *part_;
    }
    bool Made() const { return part_ != nullptr; }

private:
    std::unique_ptr<T> part_;
};
