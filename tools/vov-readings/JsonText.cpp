#include "JsonText.h"

#include <cstddef>

namespace vov {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0; `consumed` is set to the
// number of bytes an ill-formed one stands for (at least 1).
std::size_t SequenceLength(std::string_view bytes, std::size_t at, std::size_t& consumed)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The second byte's range depends on the lead; the later ones are always 80..BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        consumed = 1;
        return 1;
    }
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;  // no overlong forms
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        consumed = 1;  // a continuation byte without a lead, C0, C1, F5..FF
        return 0;
    }
    std::size_t i = 1;
    for (; i < length && at + i < bytes.size(); ++i) {
        if (!InRange(byte(at + i), low, high)) {
            break;
        }
        low = 0x80;
        high = 0xBF;
    }
    consumed = i;
    return i == length ? length : 0;
}

void AppendEscaped(std::string& out, unsigned code)
{
    constexpr char Hex[] = "0123456789abcdef";
    out += "\\u00";
    out += Hex[(code >> 4) & 0xF];
    out += Hex[code & 0xF];
}

}  // namespace

std::string JsonString(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t consumed = 0;
        const std::size_t length = SequenceLength(bytes, at, consumed);
        if (length == 0) {
            out += Replacement;
        } else if (length == 1) {
            const char c = bytes[at];
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    AppendEscaped(out, static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
            }
        } else if (length == 2 && static_cast<unsigned char>(bytes[at]) == 0xC2 &&
                   static_cast<unsigned char>(bytes[at + 1]) <= 0x9F) {
            AppendEscaped(out, static_cast<unsigned char>(bytes[at + 1]));  // C1 controls
        } else {
            out.append(bytes.substr(at, length));
        }
        at += consumed;
    }
    out += '"';
    return out;
}

}  // namespace vov
