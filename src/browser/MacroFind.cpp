#include "browser/MacroFind.h"

namespace
{

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Letters that no decomposition takes apart but that readers take for plain ones, as case folded (their
// capitals fold to them): "strasse" finds "Straße", "oeuvre" finds "Œuvre".
struct PlainLetters {
    char16_t letter;
    const char16_t* plain;
};
constexpr PlainLetters plainLetters[] = {
    {u'\u00DF', u"ss"}, // ß
    {u'\u00F8', u"o"},  // ø
    {u'\u0142', u"l"},  // ł
    {u'\u0111', u"d"},  // đ
    {u'\u00E6', u"ae"}, // æ
    {u'\u0153', u"oe"}, // œ
};

QString withPlainLetters(QString folded)
{
    for (const PlainLetters& letter : plainLetters)
        folded.replace(QChar(letter.letter), QString::fromUtf16(letter.plain));
    return folded;
}

} // namespace

MacroFind::MacroFind(const MacroItemTree& tree) : m_tree(tree)
{
    m_folded.reserve(tree.size());
    for (int i = 0; i < tree.size(); ++i) {
        const MacroItem& item = tree.node(i).item;
        m_folded.append(item.isSeparator() ? QString() : fold(item.name) + QChar(0) + fold(item.content));
    }
}

MacroFind::Result MacroFind::apply(const QString& text) const
{
    Result result;
    const int n = m_tree.size();
    result.macros = m_tree.macroCount();
    if (text.isEmpty()) {
        result.show = QList<ViewRows::Show>(n, ViewRows::Show::Shown);
        result.rows = ViewRows::rows(m_tree, result.show);
        result.macrosFound = result.macros;
        return result;
    }
    result.active = true;
    const QString needle = fold(text);
    QList<bool> passes(n, false);
    QList<bool> below(n, false); // a match somewhere below the node
    for (int i = 0; i < n; ++i)
        passes[i] = !m_folded.at(i).isEmpty() && m_folded.at(i).contains(needle);
    // Descendants follow their submenu, so one backward pass carries matches up.
    for (int i = n - 1; i >= 0; --i) {
        const int parent = m_tree.node(i).parent;
        if (parent >= 0 && (passes.at(i) || below.at(i)))
            below[parent] = true;
    }
    result.show = QList<ViewRows::Show>(n, ViewRows::Show::Hidden);
    QList<bool> inMatch(n, false); // inside a submenu that matches by its own text
    for (int i = 0; i < n; ++i) {
        const int parent = m_tree.node(i).parent;
        inMatch[i] = parent >= 0 && (inMatch.at(parent) || passes.at(parent));
        if (below.at(i))
            result.show[i] = ViewRows::Show::Open;
        else if (passes.at(i))
            result.show[i] = ViewRows::Show::Shown;
        if (m_tree.isMacro(i) && (passes.at(i) || inMatch.at(i)))
            ++result.macrosFound;
    }
    result.rows = ViewRows::rows(m_tree, result.show);
    return result;
}

bool MacroFind::matches(int i, const QString& text) const
{
    return !m_folded.at(i).isEmpty() && m_folded.at(i).contains(fold(text));
}

QString MacroFind::fold(const QString& text)
{
    if (isAscii(text))
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    // Marks go only from letters: "≠" decomposes to "=" and a stroke, and must not become "=".
    bool afterLetter = false;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const bool pair = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size() &&
                          decomposed.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1))
                                   : decomposed.at(i).unicode();
        const bool mark = QChar::isMark(code);
        if (!mark || !afterLetter)
            kept.append(QStringView(decomposed).mid(i, pair ? 2 : 1));
        if (!mark)
            afterLetter = QChar::isLetter(code);
        i += pair ? 1 : 0;
    }
    return withPlainLetters(kept.toCaseFolded());
}

QString MacroFind::countText(int found, int total)
{
    return QStringLiteral("%1 of %2 %3")
        .arg(found)
        .arg(total)
        .arg(total == 1 ? QStringLiteral("macro") : QStringLiteral("macros"));
}
