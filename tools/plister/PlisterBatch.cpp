/*
 * Runs a batch of plister commands from text holding one JSON array of strings per line. run
 * splits the text into lines and, when End::Required is given, first insists on an ["end"] line.
 * It then parses each line with LineReader and either handles the batch's own lines (end,
 * if-sha256) or passes the arguments to PlisterCommand::apply. All of these work on one
 * PlistWorkspace, so each command sees the earlier ones' edits. Any failure returns at once with
 * the 1-based line number. Files are written only by the single saveChanged after the last line.
 */
#include "PlisterBatch.h"

#include "PlistWorkspace.h"
#include "PlisterCommand.h"
#include "ShownText.h"
#include "model/PlistCharacters.h"

namespace
{

// Reads a JSON array of strings; the position is kept for messages.
class LineReader
{
public:
    // Keeps a reference to the line, not a copy, so the line must outlive the reader.
    explicit LineReader(const std::string& line) : m_line(line) {}

    // On a failed read, args may still hold the strings read before the fault.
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
        // Steps over the ']' that at() found; both ways out of the loop stop on it.
        ++m_pos;
        skipBlanks();
        // Only blanks may follow the array. For `["a"] x` the position ends at 6, so the error
        // names column 7.
        if (m_pos != m_line.size())
            return fail("text after the closing ]", error);
        return true;
    }

private:
    bool at(char c) const { return m_pos < m_line.size() && m_line[m_pos] == c; }

    void skipBlanks()
    {
        // A line feed is not a blank here because lines were already split on it. '\r' counts as a
        // blank, so CRLF line endings are accepted.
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
        // i and m_pos advance together, so on a bad digit m_pos still points at it and the
        // message's column names it.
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
            // The digits 0,0,e,9 build 0, 0, 14 and then 233, which is 0xE9.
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
        // A lone low surrogate is refused before the pair handling below.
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
            // For the pair D83D DE00: (0xD83D-0xD800)<<10 is 0xF400, plus 0x10000 is 0x1F400, plus
            // (0xDE00-0xDC00)=0x200 gives 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // A raw NUL byte is already refused as a control character, so this escape is the only way
        // one could arrive.
        if (code == 0)
            return fail("the character NUL, which no argument can hold,", error);
        PlistCharacters::appendUtf8(out, code);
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
            // Raw bytes below 0x20 are refused inside strings, tab included, even though a tab
            // outside a string is skipped as a blank.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character not written as an escape", error);
            if (c != '\\') {
                // A run of plain characters goes in at once.
                size_t end = m_pos + 1;
                // The run stops at a quote, a backslash or a control byte, which the next turn
                // handles. Bytes of 0x80 and above are copied unchanged.
                while (end < m_line.size() && m_line[end] != '"' && m_line[end] != '\\' &&
                       static_cast<unsigned char>(m_line[end]) >= 0x20)
                    ++end;
                out.append(m_line, m_pos, end - m_pos);
                m_pos = end;
                continue;
            }
            // A backslash at the very end of the line leaves the string unclosed.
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
                // Steps back so the reported column points at the escape letter rather than past
                // it.
                --m_pos;
                return fail("the unknown escape \\" + ShownText::of(std::string(1, escape)), error);
            }
        }
    }

    const std::string& m_line;
    std::size_t m_pos = 0;
};

// command 0 marks a failure that belongs to no single line: writing, or a missing ["end"] line.
PlisterBatch::Result failed(std::size_t command, std::string display, std::string reason, bool stale = false)
{
    return {false, {command, std::move(display), std::move(reason), stale}};
}

// The lines of text: a final line feed ends the last line and starts none.
std::vector<std::pair<std::size_t, std::size_t>> linesOf(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    // "a\nb\n" gives (0,1) and (2,1), and no third line. "a\n\nb" gives an empty middle line
    // (2,0), which later fails parsing. Empty text gives no lines at all.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(start, end - start);
        start = end + 1;
    }
    return lines;
}

bool isEndLine(const std::string& line)
{
    std::vector<std::string> args;
    std::string error;
    // Only an array of exactly one string "end" counts; ["end","x"] does not.
    return PlisterBatch::parseLine(line, args, error) && args == std::vector<std::string>{"end"};
}

// Whether an ["end"] line is among lines; it is the last one unless lines follow it, refused later.
bool hasEndLine(const std::string& text, const std::vector<std::pair<std::size_t, std::size_t>>& lines)
{
    // Searching from the back finds a final end line on the first try.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (isEndLine(text.substr(line->first, line->second)))
            return true;
    }
    return false;
}

} // namespace

PlisterBatch::Result PlisterBatch::run(const std::string& program, const std::string& text, End end,
                                       int lockTimeoutMs, const AtomicFile::Steps& steps)
{
    const std::vector<std::pair<std::size_t, std::size_t>> lines = linesOf(text);
    // This check runs before any file is opened or locked, so cut-off input touches nothing.
    if (end == End::Required && !hasEndLine(text, lines)) {
        return failed(0, {},
                      "the commands on standard input end before their [\"end\"] line; nothing was written");
    }
    PlistWorkspace workspace(lockTimeoutMs, steps);
    bool ended = false;
    std::size_t number = 0;
    for (const auto& [start, length] : lines) {
        const std::string line = text.substr(start, length);
        ++number;
        // Any line after ["end"] fails, an empty one included. A single final line feed adds no
        // line, so it is accepted.
        if (ended)
            return failed(number, ShownText::of(line), "a line after the [\"end\"] line");
        std::vector<std::string> args;
        std::string error;
        if (!parseLine(line, args, error))
            return failed(number, ShownText::of(line), error);
        // "[]" falls through to apply, which reports that no command was given.
        if (!args.empty() && (args[0] == "end" || args[0] == "if-sha256")) {
            const std::size_t expected = args[0] == "end" ? 0 : 2;
            // args is not empty here, so size()-1 cannot wrap.
            if (args.size() - 1 != expected) {
                return failed(number, PlisterCommand::displayForm(program, args),
                              args[0] + " takes " + std::to_string(expected) + " arguments, not " +
                                  std::to_string(args.size() - 1));
            }
            ended = args[0] == "end";
            if (ended)
                continue;
            // The file is locked and read now, and that lock stays held until the workspace is
            // destroyed at the end of run.
            if (auto expect = workspace.expect(args[1], args[2]); !expect)
                return failed(number, PlisterCommand::displayForm(program, args), expect.error, expect.stale);
            continue;
        }
        if (auto applied = PlisterCommand::apply(workspace, args); !applied)
            return failed(number, PlisterCommand::displayForm(program, args), applied.error);
    }
    // Reached only when every line succeeded. With End::Optional, a batch without ["end"] is still
    // written.
    if (auto saved = workspace.saveChanged(); !saved)
        return failed(0, {}, saved.error, saved.stale);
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
        // out starts as "[", so a comma goes before every argument but the first: {"a","b"} gives
        // ["a","b"].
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
