/*
 * Turns a whole file's bytes into UTF-8 text: byte order marks and the XML declaration pick the
 * encoding, then UTF-16, ISO-8859-1 and windows-1252 are converted into m_text while UTF-8 and
 * US-ASCII are used in place through m_view, past any BOM. Under Rules::Characters, append()
 * checks each converted character and records its source offset in m_origin, one entry per output
 * byte. For text used in place, m_shift alone maps offsets. sourceOffset() reads that mapping
 * back, so it follows decode().
 */
#include "model/PlistTextDecoder.h"

#include "model/PlistCharacters.h"

#include <initializer_list>
#include <utility>

using Fault = PlistCheckFault;
using Offset = long long;
using C = PlistCharacters;

namespace
{

// windows-1252's characters for the bytes 0x80 to 0x9F, where it differs from ISO-8859-1; the five bytes
// it leaves undefined stay the C1 controls of their value, as web browsers and other readers take them.
constexpr uint16_t windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// True when name equals any of names in any letter case; an empty list gives false.
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (const std::string_view candidate : names) {
        if (C::equalsIgnoringCase(name, candidate))
            return true;
    }
    return false;
}

} // namespace

PlistCheckFault PlistTextDecoder::decode(std::string_view bytes, Rules rules)
{
    // Every field is reset, so a reused decoder keeps no text or mapping from an earlier call.
    m_rules = rules;
    m_text.clear();
    m_origin.clear();
    m_shift = 0;
    m_view = {};
    m_sourceSize = Offset(bytes.size());
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    using namespace std::string_view_literals;
    // UTF-32 is tested first because its little-endian mark "\xFF\xFE\x00\x00" also begins with
    // the UTF-16 little-endian mark.
    if (starts("\x00\x00\xFE\xFF"sv) || starts("\xFF\xFE\x00\x00"sv) || starts("\x00\x00\x00<"sv) ||
        starts("<\x00\x00\x00"sv))
        return Fault::at("UTF-32 text, which plist readers need not read", 0);
    // m_view is set even when a fault comes back, and then shows the text converted before it.
    if (starts("\xFE\xFF"sv) || starts("\xFF\xFE"sv)) {
        const Fault problem = decodeUtf16(bytes, starts("\xFE\xFF"sv));
        m_view = m_text;
        return problem;
    }
    // A '<' beside a zero byte is how "<?xml" starts in UTF-16 that has no mark.
    if (starts("\x00<"sv) || starts("<\x00"sv))
        return Fault::at("UTF-16 text without a byte order mark", 0);

    const bool bom = starts("\xEF\xBB\xBF"sv);
    // No declaration, or one without an encoding, gives an empty name, which eightBitNamed reads
    // as UTF-8.
    const std::string_view declared = declaredEncoding(bytes.substr(bom ? 3 : 0));
    const Eight encoding = eightBitNamed(declared);
    // Read as UTF-8, as some readers would, such a file would be read differently by others.
    if (encoding == Eight::Unknown)
        return Fault::at("the encoding " + C::excerpt(declared) + ", which Branwick and plister do not read",
                         -1);
    // A UTF-8 BOM fixes the encoding, so a declaration that names any other encoding contradicts
    // it; the fault carries offset -1.
    if (bom && encoding != Eight::Utf8)
        return Fault::at("the encoding " + C::excerpt(declared) + " declared behind a UTF-8 byte order mark",
                         -1);
    if (encoding == Eight::Latin1 || encoding == Eight::Windows1252) {
        const Fault problem = decodeSingleByte(bytes, encoding);
        m_view = m_text;
        return problem;
    }
    // US-ASCII is a subset of UTF-8, so once no byte is 0x80 or above the bytes are used in place
    // like UTF-8 below.
    if (encoding == Eight::Ascii) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return Fault::at("a byte above 127 in text declared US-ASCII", Offset(i));
        }
    }
    // The BOM's length lets offsets in the view map back by addition, e.g. view offset 5 is source
    // offset 8.
    m_shift = bom ? 3 : 0;
    m_view = bytes.substr(size_t(m_shift));
    return rules == Rules::Characters ? C::checkUtf8(m_view, m_shift) : Fault();
}

PlistCheckFault PlistTextDecoder::decodeInPlace(std::string& bytes)
{
    PlistTextDecoder decoder;
    const Fault problem = decoder.decode(bytes, Rules::Encoding);
    if (problem.found())
        return problem;
    // A view that does not point into m_text is the caller's own string, so only the BOM has to be
    // cut off; converted text replaces the bytes instead.
    if (decoder.m_view.data() != decoder.m_text.data())
        bytes.erase(0, size_t(decoder.m_shift));
    else
        bytes = std::move(decoder.m_text);
    return {};
}

long long PlistTextDecoder::sourceOffset(long long at) const
{
    if (at < 0)
        return -1;
    if (at >= Offset(m_view.size()))
        return m_sourceSize;
    // Converted text looks up each byte, e.g. Latin-1 0xE9 at offset 0 becomes two UTF-8 bytes
    // that both map to 0; text in place just adds m_shift.
    return m_origin.empty() ? at + m_shift : m_origin[size_t(at)];
}

std::string_view PlistTextDecoder::declaredEncoding(std::string_view text)
{
    if (text.substr(0, 5) != "<?xml")
        return {};
    // Without "?>" the search covers the whole text.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t i = declaration.find("encoding");
    if (i == std::string_view::npos)
        return {};
    // Skips the 8 letters of "encoding"; spaces and '=' in any mix are then passed, so encoding =
    // 'UTF-8' gives UTF-8, and an unclosed quote gives empty.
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

PlistTextDecoder::Eight PlistTextDecoder::eightBitNamed(std::string_view name)
{
    // An empty name means nothing was declared, and XML then reads the text as UTF-8.
    if (name.empty() || isOneOf(name, {"UTF-8", "utf8"}))
        return Eight::Utf8;
    if (isOneOf(name, {"US-ASCII", "ascii"}))
        return Eight::Ascii;
    if (isOneOf(name, {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "latin1", "latin-1", "l1"}))
        return Eight::Latin1;
    if (isOneOf(name, {"windows-1252", "cp1252", "x-cp1252"}))
        return Eight::Windows1252;
    return Eight::Unknown;
}

PlistCheckFault PlistTextDecoder::append(uint32_t c, long long at)
{
    // Under Rules::Encoding characters are added unchecked and no origins are kept.
    if (m_rules == Rules::Encoding) {
        C::appendUtf8(m_text, c);
        return {};
    }
    Fault problem = C::characterFault(c, at);
    if (problem.found())
        return problem;
    const size_t before = m_text.size();
    C::appendUtf8(m_text, c);
    // Each UTF-8 byte of c gets the same origin, e.g. U+20AC adds three bytes that all record at.
    m_origin.insert(m_origin.end(), m_text.size() - before, at);
    return {};
}

PlistCheckFault PlistTextDecoder::decodeUtf16(std::string_view bytes, bool bigEndian)
{
    m_text.reserve(bytes.size());
    if (m_rules == Rules::Characters)
        m_origin.reserve(bytes.size());
    const auto unitAt = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // The fault points at the last, unpaired byte.
    if (bytes.size() % 2 != 0)
        return Fault::at("UTF-16 text with an odd number of bytes", Offset(bytes.size()) - 1);
    // Starts after the two-byte mark, so i is already a source offset.
    for (size_t i = 2; i < bytes.size();) {
        uint32_t c = unitAt(i);
        size_t n = 2;
        // A high surrogate joins the next unit only when that unit is within bytes and is a low
        // surrogate.
        if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= bytes.size()) {
            const uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // E.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                n = 4;
            }
        }
        // A lone low surrogate, or a high one not followed by a low one, is still in the surrogate
        // range here.
        if (c >= 0xD800 && c <= 0xDFFF)
            return Fault::at("an unpaired UTF-16 surrogate", Offset(i));
        Fault problem = append(c, Offset(i));
        if (problem.found())
            return problem;
        i += n;
    }
    // The declaration is read from the converted text; none, or "UTF-16" in any case, is accepted,
    // while "UTF-16LE" is refused.
    const std::string_view declared = declaredEncoding(m_text);
    if (!declared.empty() && !C::equalsIgnoringCase(declared, "UTF-16"))
        return Fault::at("UTF-16 text that declares the encoding " + C::excerpt(declared), -1);
    return {};
}

PlistCheckFault PlistTextDecoder::decodeSingleByte(std::string_view bytes, Eight encoding)
{
    m_text.reserve(bytes.size() + bytes.size() / 8);
    if (m_rules == Rules::Characters)
        m_origin.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        // Only windows-1252's 0x80 to 0x9F differ; every other byte, in both encodings, is the
        // code point of its own value, e.g. 0x80 gives U+20AC but 0xE9 gives U+00E9.
        const bool high = encoding == Eight::Windows1252 && byte >= 0x80 && byte <= 0x9F;
        Fault problem = append(high ? windows1252High[byte - 0x80] : byte, Offset(i));
        if (problem.found())
            return problem;
    }
    return {};
}
