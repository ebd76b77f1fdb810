/*
 * Builds and reads the text exchanged with the plister tool. It reads the feature words from its
 * version line, writes the JSON-lines standard input of a batch run, pulls the failing command and
 * its reason out of a batch's output, and lays out a command for display. appendJsonText escapes a
 * QString as JSON string content and hands non-ASCII code points to PlistCharacters::appendUtf8;
 * batchInput wraps every argument with it. For displayForm, layoutOf picks how each argument
 * position is printed, using the verb and, for insert, the third argument.
 */
#include "editing/PlisterCommands.h"

#include "model/PlistCharacters.h"
#include "platform/FileRef.h"

#include <QRegularExpression>

#include <string>

namespace
{

// Adds the quotes without escaping anything, so a quote inside text is shown unchanged.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Appends text to out as the content of a JSON string: the bytes QString::toUtf8() gives ('?' for a
// surrogate without its partner), with quotes, backslashes and control characters escaped.
void appendJsonText(std::string& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = p + text.size();
    for (; p != end; ++p) {
        const char16_t u = *p;
        // Printable ASCII, 0x7F included, goes in as one byte, except for the quote and the
        // backslash.
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            out += static_cast<char>(u);
        } else if (u < 0x80) {
            out += '\\';
            switch (u) {
            case u'"':
            case u'\\':
                out += static_cast<char>(u);
                break;
            case u'\n':
                out += 'n';
                break;
            case u'\t':
                out += 't';
                break;
            case u'\r':
                out += 'r';
                break;
            case u'\b':
                out += 'b';
                break;
            case u'\f':
                out += 'f';
                break;
            default:
                out += "u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            }
        } else if (QChar::isHighSurrogate(u) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
            PlistCharacters::appendUtf8(out, QChar::surrogateToUcs4(u, p[1]));
            ++p;
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate, whether a high one without a partner or a stray low one, becomes
            // '?'.
            out += '?';
        } else {
            // Any other unit up to U+FFFF is a code point of its own.
            PlistCharacters::appendUtf8(out, u);
        }
    }
}

// True only for a non-empty run of ASCII digits, which displayForm shows bare; every other key is
// shown quoted.
bool isIndexKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// How each argument of a command is shown.
enum class Shown { Bare, File, Quoted, Key };

// For insert, args[2] picks the layout. With string, a quoted value is at position 3 and the file
// at 4. With copy, files are at positions 3 and 5. Otherwise the file is at 3. An unknown verb
// gives an empty list.
QList<Shown> layoutOf(const QStringList& args)
{
    // value() yields an empty string past the end, so short argument lists are safe to test.
    const QString verb = args.value(0);
    const QString type = args.value(2);
    if (verb == QLatin1String("remove") || verb == QLatin1String("delete"))
        return {Shown::Bare, Shown::File, Shown::Bare};
    if (verb == QLatin1String("set"))
        return {Shown::Bare, Shown::Bare, Shown::Quoted, Shown::File, Shown::Bare};
    if (verb == QLatin1String("insert")) {
        if (type == QLatin1String("string"))
            return {Shown::Bare, Shown::Key, Shown::Bare, Shown::Quoted, Shown::File, Shown::Bare};
        if (type == QLatin1String("copy"))
            return {Shown::Bare, Shown::Key, Shown::Bare, Shown::File, Shown::Bare, Shown::File, Shown::Bare};
        return {Shown::Bare, Shown::Key, Shown::Bare, Shown::File, Shown::Bare};
    }
    return {};
}

} // namespace

QStringList PlisterCommands::versionFeatures(const QString& versionOutput)
{
    // "plister (Branwick) 0.3 batch if-sha256 end lock": the version, then the features.
    static const QString name = QStringLiteral("plister (Branwick) ");
    // Only the first line counts, and it is trimmed. For example, "plister (Branwick) 0.3 batch
    // end" loses its prefix, splits into words, and mid(1) drops the version word, leaving batch
    // and end.
    const QString line = versionOutput.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!line.startsWith(name))
        return {};
    return line.mid(name.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
}

QByteArray PlisterCommands::batchInput(const QList<QStringList>& commands, bool endLine)
{
    // Written directly, in the form QJsonDocument's compact output takes, which costs more than plister's
    // whole run for a batch of a few hundred commands; each argument is encoded straight into the input.
    size_t room = 0;
    for (const QStringList& args : commands) {
        for (const QString& arg : args)
            room += 3 + 3 * size_t(arg.size());
    }
    std::string input;
    input.reserve(room + 3 * size_t(commands.size()));
    for (const QStringList& args : commands) {
        input += '[';
        for (int i = 0; i < args.size(); ++i) {
            if (i > 0)
                input += ',';
            input += '"';
            appendJsonText(input, args[i]);
            input += '"';
        }
        input += "]\n";
    }
    if (endLine)
        input += "[\"end\"]\n";
    return QByteArray::fromStdString(input);
}

PlisterTool::Outcome PlisterCommands::batchFailure(const QString& output, int commandCount)
{
    // The reason is taken only from the first line, and only if that line has exactly this form; N
    // counts from 1.
    static const QRegularExpression failed(QStringLiteral("^plister: command (\\d+) failed: ([^\n]*)\n"));
    const QRegularExpressionMatch match = failed.match(output);
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    // A missing match reads as 0. For example, "plister: command 2 failed: no such key" with 3
    // commands gives "plister: no such key" and index 1, while a command number of 4 keeps the
    // whole output and blames no command.
    if (number < 1 || number > commandCount)
        return {output, -1, false};
    return {QStringLiteral("plister: ") + match.captured(2) + QLatin1Char('\n'), number - 1, false};
}

QString PlisterCommands::displayForm(const QString& toolPath, const QStringList& args)
{
    const QList<Shown> layout = layoutOf(args);
    QString text = FileRef::shellEscape(toolPath);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        text += QLatin1Char(' ');
        // Positions beyond the layout, including every position of an unknown verb, are shown
        // bare.
        switch (layout.value(i, Shown::Bare)) {
        case Shown::Bare:
            text += arg;
            break;
        case Shown::File:
            text += FileRef::shellEscape(arg);
            break;
        case Shown::Quoted:
            text += quoted(arg);
            break;
        case Shown::Key:
            text += isIndexKey(arg) ? arg : quoted(arg);
            break;
        }
    }
    return text;
}
