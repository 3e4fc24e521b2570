/*
 * Holds the payload of a drag in process memory and hands copies to callers that name the right
 * kind and, for Accept, the right token. Begin replaces token, kind and payload together under the
 * mutex, and End clears the token and payload. An empty token_ marks the slot idle.
 */
#include "app/core/DragSlot.h"

#include <random>

const char* DragFormatName(DragKind kind) {
    switch (kind) {
        case DragKind::kQuote:
            return "VelmarClipFormatQuote";
        case DragKind::kFolder:
            return "VelmarClipFormatFolder";
        case DragKind::kDialog:
            return "VelmarClipFormatDialog";
    }
    return "";
}

namespace {

// Each of the four words gives eight digits, lowest four bits first: 0x1234abcd adds "dcba4321".
std::string NewToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = random();
        for (int k = 0; k < 8; ++k, word >>= 4) token += kHex[word & 0xF];
    }
    return token;
}

}  // namespace

std::string CDragSlot::Begin(DragKind kind, DragPayload payload) {
    std::string token = NewToken();
    std::lock_guard lock(mutex_);
    token_ = token;
    kind_ = kind;
    payload_ = std::move(payload);
    return token;
}

std::optional<DragPayload> CDragSlot::Accept(DragKind kind, std::string_view token) const {
    std::lock_guard lock(mutex_);
    // Without the empty test, an empty token would match an idle slot.
    if (token_.empty() || token != token_ || kind != kind_) return std::nullopt;
    return payload_;
}

std::optional<DragPayload> CDragSlot::Peek(DragKind kind) const {
    std::lock_guard lock(mutex_);
    if (token_.empty() || kind != kind_) return std::nullopt;
    return payload_;
}

void CDragSlot::End(std::string_view token) {
    std::lock_guard lock(mutex_);
    if (token_.empty() || token != token_) return;
    // kind_ keeps its old value, which no reader considers while token_ is empty.
    token_.clear();
    payload_ = {};
}

bool CDragSlot::Live() const {
    std::lock_guard lock(mutex_);
    return !token_.empty();
}

CDragSlot& TheDragSlot() {
    static CDragSlot slot;
    return slot;
}
