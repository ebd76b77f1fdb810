#include "model/PlistTextDecoder.h"

#include "model/PlistCharacters.h"

using Fault = PlistCheckFault;
using Offset = long long;
using C = PlistCharacters;

PlistCheckFault PlistTextDecoder::decode(std::string_view bytes)
{
    m_sourceSize = Offset(bytes.size());
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    using namespace std::string_view_literals;
    if (starts("\x00\x00\xFE\xFF"sv) || starts("\xFF\xFE\x00\x00"sv) || starts("\x00\x00\x00<"sv) ||
        starts("<\x00\x00\x00"sv))
        return Fault::at("UTF-32 text, which plist readers need not read", 0);
    if (starts("\xFE\xFF"sv) || starts("\xFF\xFE"sv)) {
        const Fault problem = decodeUtf16(bytes, starts("\xFE\xFF"sv));
        m_view = m_text;
        return problem;
    }
    if (starts("\x00<"sv) || starts("<\x00"sv))
        return Fault::at("UTF-16 text without a byte order mark", 0);

    const bool bom = starts("\xEF\xBB\xBF"sv);
    const std::string_view declared = declaredEncoding(bytes.substr(bom ? 3 : 0));
    const auto declaredAs = [&](std::string_view name) { return C::equalsIgnoringCase(declared, name); };
    if (!bom && (declaredAs("ISO-8859-1") || declaredAs("latin1"))) {
        const Fault problem = decodeLatin1(bytes);
        m_view = m_text;
        return problem;
    }
    if (!bom && declaredAs("US-ASCII")) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return Fault::at("a byte above 127 in text declared US-ASCII", Offset(i));
        }
    } else if (!declared.empty() && !declaredAs("UTF-8")) {
        // pugixml would read such a file as UTF-8 while other readers convert it: they would disagree.
        return Fault::at("the encoding " + C::excerpt(declared) + ", which Branwick does not read", -1);
    }
    m_shift = bom ? 3 : 0;
    m_view = bytes.substr(size_t(m_shift));
    return C::checkUtf8(m_view, m_shift);
}

long long PlistTextDecoder::sourceOffset(long long at) const
{
    if (at < 0)
        return -1;
    if (at >= Offset(m_view.size()))
        return m_sourceSize;
    return m_origin.empty() ? at + m_shift : m_origin[size_t(at)];
}

std::string_view PlistTextDecoder::declaredEncoding(std::string_view text)
{
    if (text.substr(0, 5) != "<?xml")
        return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t i = declaration.find("encoding");
    if (i == std::string_view::npos)
        return {};
    i += 8;
    while (i < declaration.size() && (C::isSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const size_t end = declaration.find(declaration[i], i + 1);
    if (end == std::string_view::npos)
        return {};
    return declaration.substr(i + 1, end - i - 1);
}

PlistCheckFault PlistTextDecoder::append(uint32_t c, long long at)
{
    Fault problem = C::characterFault(c, at);
    if (problem.found())
        return problem;
    const size_t before = m_text.size();
    C::appendUtf8(m_text, c);
    m_origin.insert(m_origin.end(), m_text.size() - before, at);
    return {};
}

PlistCheckFault PlistTextDecoder::decodeUtf16(std::string_view bytes, bool bigEndian)
{
    m_origin.reserve(bytes.size());
    const auto unitAt = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    if (bytes.size() % 2 != 0)
        return Fault::at("UTF-16 text with an odd number of bytes", Offset(bytes.size()) - 1);
    for (size_t i = 2; i < bytes.size();) {
        uint32_t c = unitAt(i);
        size_t n = 2;
        if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= bytes.size()) {
            const uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                n = 4;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return Fault::at("an unpaired UTF-16 surrogate", Offset(i));
        Fault problem = append(c, Offset(i));
        if (problem.found())
            return problem;
        i += n;
    }
    const std::string_view declared = declaredEncoding(m_text);
    if (!declared.empty() && !C::equalsIgnoringCase(declared, "UTF-16"))
        return Fault::at("UTF-16 text that declares the encoding " + C::excerpt(declared), -1);
    return {};
}

PlistCheckFault PlistTextDecoder::decodeLatin1(std::string_view bytes)
{
    m_origin.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        Fault problem = append(static_cast<unsigned char>(bytes[i]), Offset(i));
        if (problem.found())
            return problem;
    }
    return {};
}
