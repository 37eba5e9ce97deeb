// Framing and value reading of the relay protocol. Bodies are never escaped: the mark alone
// separates messages, so splitting is a byte search for it.
#include "wire.h"

#include "sys_text.h"

#include <climits>

// Reads only, so one buffer can be walked message by message. The search for the next mark starts
// behind the tag, so a message's own first byte never ends it: from ">ab>cd" at 0 the tag is ">a",
// the body "b", and *at becomes 3, where the next message begins.
int SplitMessageAt(const std::string& buffer, size_t* at, std::string& tag, std::string& body) {
    const size_t start = *at;
    if (buffer.size() <= start + kWireTagLength) return 0;
    size_t end = buffer.find(kWireMark, start + kWireTagLength);
    if (end == std::string::npos) return 0;  // the last message waits for the next receive
    tag.assign(buffer, start, kWireTagLength);
    body.assign(buffer, start + kWireTagLength, end - start - kWireTagLength);
    *at = end;
    return 1;
}

int SplitNextMessage(std::string& buffer, std::string& tag, std::string& body) {
    size_t at = 0;
    if (!SplitMessageAt(buffer, &at, tag, body)) return 0;
    buffer.erase(0, at);
    return 1;
}

std::string ToWireText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == kWireMark)
            out += "＞";
        else
            out += c;
    }
    return out;
}

// Values past INT_MAX are held at INT_MAX + 1 while the digits run on. So "-2147483648" reads
// INT_MIN exactly, any longer negative also reads INT_MIN, and a positive that large reads
// INT_MAX.
int ReadWireInt(const char* text) {
    if (!text) return 0;
    // The blanks skipped are those of isspace in the C locale: space and tab through carriage
    // return.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    int negative = 0;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;  // saturate, keep reading
    }
    if (negative) return (int)-value;
    return value > INT_MAX ? INT_MAX : (int)value;
}

int ReadWireDigit(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

std::string CutAtCharStart(const std::string& text, size_t maxBytes) {
    return text.substr(0, SjisClampLength(text.data(), text.size(), maxBytes));
}

int HasControlByte(const std::string& text) {
    for (char c : text)
        if ((unsigned char)c < 0x20) return 1;
    return 0;
}
