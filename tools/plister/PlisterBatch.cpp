#include "PlisterBatch.h"

#include "PlistWorkspace.h"
#include "PlisterCommand.h"
#include "XmlText.h"

namespace
{

// Reads a JSON array of strings; the position is kept for messages.
class LineReader
{
public:
    explicit LineReader(const std::string& line) : m_line(line) {}

    bool read(std::vector<std::string>& args, std::string& error)
    {
        args.clear();
        skipBlanks();
        if (!expect('[', error))
            return false;
        skipBlanks();
        if (!at(']')) {
            for (;;) {
                std::string arg;
                if (!readString(arg, error))
                    return false;
                args.push_back(std::move(arg));
                skipBlanks();
                if (at(']'))
                    break;
                if (!expect(',', error))
                    return false;
                skipBlanks();
            }
        }
        ++m_pos;
        skipBlanks();
        if (m_pos != m_line.size())
            return fail("text after the closing ]", error);
        return true;
    }

private:
    bool at(char c) const { return m_pos < m_line.size() && m_line[m_pos] == c; }

    void skipBlanks()
    {
        while (m_pos < m_line.size() &&
               (m_line[m_pos] == ' ' || m_line[m_pos] == '\t' || m_line[m_pos] == '\r'))
            ++m_pos;
    }

    bool fail(const std::string& what, std::string& error) const
    {
        error = "not a JSON array of strings: " + what + " at column " + std::to_string(m_pos + 1);
        return false;
    }

    bool expect(char c, std::string& error)
    {
        if (!at(c))
            return fail(std::string("expected ") + c, error);
        ++m_pos;
        return true;
    }

    bool readHex4(unsigned& value, std::string& error)
    {
        value = 0;
        for (int i = 0; i < 4; ++i, ++m_pos) {
            if (m_pos >= m_line.size())
                return fail("\\u needs four hex digits", error);
            const char c = m_line[m_pos];
            unsigned digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                return fail("\\u needs four hex digits", error);
            value = value * 16 + digit;
        }
        return true;
    }

    // A \u escape after the "\u": one code point, a surrogate pair taken together.
    bool readEscapedCodePoint(std::string& out, std::string& error)
    {
        unsigned code = 0;
        if (!readHex4(code, error))
            return false;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return fail("a low surrogate without a high one", error);
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (m_line.compare(m_pos, 2, "\\u") != 0)
                return fail("a high surrogate without a low one", error);
            m_pos += 2;
            if (!readHex4(low, error))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail("a high surrogate without a low one", error);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code == 0)
            return fail("the character NUL, which no argument can hold,", error);
        XmlText::appendUtf8(out, code);
        return true;
    }

    bool readString(std::string& out, std::string& error)
    {
        if (!expect('"', error))
            return false;
        for (;;) {
            if (m_pos >= m_line.size())
                return fail("a string without its closing \"", error);
            const char c = m_line[m_pos];
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character not written as an escape", error);
            if (c != '\\') {
                // A run of plain characters goes in at once.
                size_t end = m_pos + 1;
                while (end < m_line.size() && m_line[end] != '"' && m_line[end] != '\\' &&
                       static_cast<unsigned char>(m_line[end]) >= 0x20)
                    ++end;
                out.append(m_line, m_pos, end - m_pos);
                m_pos = end;
                continue;
            }
            if (++m_pos >= m_line.size())
                return fail("a string without its closing \"", error);
            const char escape = m_line[m_pos++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                if (!readEscapedCodePoint(out, error))
                    return false;
                break;
            default:
                --m_pos;
                return fail(std::string("the unknown escape \\") + escape, error);
            }
        }
    }

    const std::string& m_line;
    std::size_t m_pos = 0;
};

PlisterBatch::Result failed(std::size_t command, std::string display, std::string reason)
{
    return {false, {command, std::move(display), std::move(reason)}};
}

} // namespace

PlisterBatch::Result PlisterBatch::run(const std::string& program, const std::string& text)
{
    PlistWorkspace workspace;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        std::vector<std::string> args;
        std::string error;
        if (!parseLine(line, args, error))
            return failed(number, line, error);
        if (auto applied = PlisterCommand::apply(workspace, args); !applied)
            return failed(number, PlisterCommand::displayForm(program, args), applied.error);
    }
    if (auto saved = workspace.saveChanged(); !saved)
        return failed(0, {}, saved.error);
    return {true, {}};
}

bool PlisterBatch::parseLine(const std::string& line, std::vector<std::string>& args, std::string& error)
{
    return LineReader(line).read(args, error);
}

std::string PlisterBatch::formatLine(const std::vector<std::string>& args)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "[";
    for (const std::string& arg : args) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        for (const char c : arg) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
            }
        }
        out += '"';
    }
    return out + "]";
}
