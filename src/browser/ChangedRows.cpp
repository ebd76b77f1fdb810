#include "browser/ChangedRows.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace
{

// Longer scripts are not worth finding: past this many insertions and deletions every item between the
// common head and tail counts as touched.
constexpr int longestScript = 1000;

using Keys = std::vector<std::size_t>;

// What a shortest edit script from a to b does: the items of b it inserts, and the first item of a it
// deletes with the place in b where that item stood (-1 for none).
struct Script {
    std::vector<bool> inserted;
    int firstDeleted = -1;
    int firstDeletedAt = -1;
};

// A shortest edit script from a to b (Myers' algorithm, O((n + m) d)); false when it is longer than
// longestScript.
bool shortestScript(const Keys& a, const Keys& b, Script& script)
{
    const int n = int(a.size());
    const int m = int(b.size());
    const int most = std::min(n + m, longestScript);
    const int offset = most + 1;
    std::vector<int> v(std::size_t(2 * most + 3), 0);
    std::vector<std::vector<int>> trace; // v at the start of each round d, for k in [-d, d]
    int rounds = -1;
    for (int d = 0; d <= most && rounds < 0; ++d) {
        trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
        for (int k = -d; k <= d; k += 2) {
            int x = k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1]
                                                                                 : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && a[std::size_t(x)] == b[std::size_t(y)]) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                rounds = d;
                break;
            }
        }
    }
    if (rounds < 0)
        return false;
    script.inserted.assign(std::size_t(m), false);
    // Back from the end, one edit per round, across the items both hold in between.
    int x = n;
    int y = m;
    for (int d = rounds; d > 0; --d) {
        const std::vector<int>& at = trace[std::size_t(d)];
        const auto vAt = [&at, d](int k) { return at[std::size_t(k + d)]; };
        const int k = x - y;
        const int prevK = k == -d || (k != d && vAt(k - 1) < vAt(k + 1)) ? k + 1 : k - 1;
        const int prevX = vAt(prevK);
        const int prevY = prevX - prevK;
        if (y - prevY > x - prevX) {
            script.inserted[std::size_t(prevY)] = true;
        } else {
            script.firstDeleted = prevX;
            script.firstDeletedAt = prevY;
        }
        x = prevX;
        y = prevY;
    }
    return true;
}

} // namespace

ChangedRows::Outline ChangedRows::of(const MacroItemTree& tree)
{
    Outline outline;
    outline.keys.reserve(tree.size());
    outline.paths.reserve(tree.size());
    outline.depths.reserve(tree.size());
    outline.ends.reserve(tree.size());
    for (int i = 0; i < tree.size(); ++i) {
        const MacroItemTree::Node& node = tree.node(i);
        const MacroItem& item = node.item;
        const int depth = int(node.path.count(QLatin1Char(',')));
        // A submenu is touched by what happens to it, not by what happens inside it.
        const QString content = item.isFolder ? QString() : item.content;
        const QString shortcut = item.isFolder ? QString() : item.shortcut;
        outline.keys << qHashMulti(0, depth, item.isFolder, item.name, content, shortcut);
        outline.paths << node.path;
        outline.depths << depth;
        outline.ends << node.end;
    }
    return outline;
}

QStringList ChangedRows::between(const Outline& before, const Outline& after)
{
    const int n = int(before.keys.size());
    const int m = int(after.keys.size());
    int head = 0;
    while (head < n && head < m && before.keys.at(head) == after.keys.at(head))
        ++head;
    int tail = 0;
    while (tail < n - head && tail < m - head && before.keys.at(n - 1 - tail) == after.keys.at(m - 1 - tail))
        ++tail;
    const Keys a(before.keys.begin() + head, before.keys.end() - tail);
    const Keys b(after.keys.begin() + head, after.keys.end() - tail);

    std::vector<bool> touched(std::size_t(m), false);
    int removedAt = -1;   // where in after the first item taken away stood
    int removedLevel = 0; // and its level
    Script forward;
    Script backward;
    if (shortestScript(a, b, forward) &&
        shortestScript(Keys(a.rbegin(), a.rend()), Keys(b.rbegin(), b.rend()), backward)) {
        // Where several scripts are shortest (two rows swapped), the two directions pick different ones:
        // the items either inserts are touched.
        const int middle = int(b.size());
        for (int i = 0; i < middle; ++i)
            touched[std::size_t(head + i)] =
                forward.inserted[std::size_t(i)] || backward.inserted[std::size_t(middle - 1 - i)];
        if (forward.firstDeleted >= 0) {
            removedAt = head + forward.firstDeletedAt;
            removedLevel = before.depths.at(head + forward.firstDeleted);
        }
    } else {
        for (int i = head; i < m - tail; ++i)
            touched[std::size_t(i)] = true;
    }

    QStringList paths;
    for (int i = 0; i < m; ++i) {
        if (!touched[std::size_t(i)])
            continue;
        paths << after.paths.at(i);
        // A submenu touched with all it holds goes as one row.
        const int end = after.ends.at(i);
        if (std::all_of(touched.begin() + i + 1, touched.begin() + end, [](bool t) { return t; }))
            i = end - 1;
    }
    if (!paths.isEmpty() || removedAt < 0 || m == 0)
        return paths;
    if (removedAt < m)
        return {after.paths.at(removedAt)};
    // Taken from the end: the nearest item above at the level of the first item taken away, or higher.
    for (int i = m - 1; i >= 0; --i) {
        if (after.depths.at(i) <= removedLevel)
            return {after.paths.at(i)};
    }
    return {};
}
