/*
 * Gives the encoding tests one shared table of macro files. Each row pairs a file's bytes with
 * either the text its single item's name must read as or part of the reason the file must be
 * refused. withItemNamed wraps raw name bytes in a fixed plist, and utf16() turns whole texts into
 * UTF-16 bytes. table() builds every row once, on its first call. PrintTo lets gtest show a row by
 * its name alone.
 */
#include "support/EncodedMacroFile.h"

namespace
{

// A macro file with declaration, holding one item named by name's bytes in the file's encoding.
QByteArray withItemNamed(const QByteArray& declaration, const QByteArray& name)
{
    // The name bytes go in unescaped, so the caller must pass them already in the declared
    // encoding and already XML-escaped. The declaration may be empty, which gives a file with no
    // XML declaration at all.
    return declaration +
           "\n<plist version=\"1.0\"><dict><key>name</key><string>Macros</string><key>submenu</key><array>"
           "<dict><key>name</key><string>" +
           name + "</string><key>content</key><string>x</string></dict></array></dict></plist>\n";
}

const QString utf16Name = QStringLiteral("caf\u00e9 \u201cq\u201d \u20ac \U0001D11E & <");
// The UTF-8 bytes are decoded to a QString so that utf16() can write the whole file in either byte
// order. The name uses entities where a raw character would break the XML, and the rows expect
// utf16Name, which has those entities resolved.
const QString utf16Text = QString::fromUtf8(withItemNamed(
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac "
                                                   "\xf0\x9d\x84\x9e &amp; &lt;"));
// This is the same text with only the declared encoding changed. It is kept as text so that a row
// can write it out as UTF-16.
const QString utf8DeclaredInUtf16 =
    QString(utf16Text).replace(QStringLiteral("UTF-16"), QStringLiteral("UTF-8"));

} // namespace

// Each QChar is written as one 16-bit unit. A character beyond U+FFFF is already two surrogate
// units in a QString, so it comes out as four bytes.
QByteArray utf16(const QString& text, bool bigEndian, bool mark)
{
    QByteArray out;
    // The mark is the two bytes FE FF for big endian and FF FE for little endian.
    if (mark)
        out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        // Worked example: QChar 0x00E9 gives the bytes 00 E9 when big endian and E9 00 when little
        // endian.
        out += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                         : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return out;
}

const std::vector<EncodedMacroFile>& EncodedMacroFile::table()
{
    // This function-local static is built on the first call and shared by every later call. Rows
    // with a null refusal must read as itemName, and rows with a refusal leave itemName empty.
    static const std::vector<EncodedMacroFile> rows = {
        {"Utf8", withItemNamed("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "caf\xc3\xa9 \xe2\x82\xac"),
         QStringLiteral("caf\u00e9 \u20ac"), nullptr},
        {"Utf8WithoutDeclaration", withItemNamed("", "\xc3\x84"), QStringLiteral("\u00c4"), nullptr},
        {"Utf8WithMark",
         "\xEF\xBB\xBF" + withItemNamed("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "caf\xc3\xa9"),
         QStringLiteral("caf\u00e9"), nullptr},
        {"Windows1252",
         withItemNamed("<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
                       "caf\xe9 \x93q\x94 \x80 \x96 \x85 \x8a\x9f \xff"),
         QStringLiteral("caf\u00e9 \u201cq\u201d \u20ac \u2013 \u2026 \u0160\u0178 \u00ff"), nullptr},
        {"Cp1252SingleQuotes", withItemNamed("<?xml version='1.0' encoding='CP1252'?>", "\x91x\x92 \x81"),
         QStringLiteral("\u2018x\u2019 \u0081"), nullptr},
        {"Iso88591",
         withItemNamed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "caf\xe9 \x93 \xa0\xff"),
         QStringLiteral("caf\u00e9 \u0093 \u00a0\u00ff"), nullptr},
        {"Latin1", withItemNamed("<?xml version=\"1.0\" encoding=\"latin1\"?>", "\xc4\xd6\xdc"),
         QStringLiteral("\u00c4\u00d6\u00dc"), nullptr},
        {"UsAscii", withItemNamed("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "plain"),
         QStringLiteral("plain"), nullptr},
        {"Utf16LittleEndian", utf16(utf16Text, false, true), utf16Name, nullptr},
        {"Utf16BigEndian", utf16(utf16Text, true, true), utf16Name, nullptr},

        {"Utf16WithoutMark", utf16(utf16Text, false, false), {}, "UTF-16 text without a byte order mark"},
        {"Utf8DeclaredInUtf16",
         utf16(utf8DeclaredInUtf16, true, true),
         {},
         "UTF-16 text that declares the encoding UTF-8"},
        {"Utf16DeclaredIn8Bits",
         withItemNamed("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "x"),
         {},
         "the encoding UTF-16"},
        {"Latin1BehindUtf8Mark",
         "\xEF\xBB\xBF" + withItemNamed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "caf\xe9"),
         {},
         "the encoding ISO-8859-1 declared behind a UTF-8 byte order mark"},
        {"ShiftJis",
         withItemNamed("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "\x82\xa0"),
         {},
         "the encoding Shift_JIS"},
        {"MacRoman",
         withItemNamed("<?xml version=\"1.0\" encoding=\"macintosh\"?>", "caf\x8e"),
         {},
         "the encoding macintosh"},
        {"AsciiWithHighByte",
         withItemNamed("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "caf\xe9"),
         {},
         "a byte above 127 in text declared US-ASCII"},
        {"Utf32", QByteArray("\xFF\xFE\x00\x00<\x00\x00\x00", 8), {}, "UTF-32 text"},
        {"Utf16LoneSurrogate",
         utf16(QString(utf16Text).replace(QStringLiteral("caf"), QChar(0xD800)), false, true),
         {},
         "an unpaired UTF-16 surrogate"},
        {"Utf16OddLength", utf16(utf16Text, true, true) + "x", {}, "UTF-16 text with an odd number of bytes"},
    };
    // The vector is returned by reference, so tests can hold rows from it for the whole run.
    return rows;
}

// Prints only the row name, so gtest's messages do not dump the raw bytes.
void PrintTo(const EncodedMacroFile& file, std::ostream* os)
{
    *os << file.name;
}
