#include "editing/KeyChange.h"

#include "model/MacroShortcut.h"

KeyChange KeyChange::between(bool hasKey, const QString& was, const QString& now)
{
    // A pair that is not there reads as blank, so a blank text never adds one.
    if (MacroShortcut::sameStored(hasKey ? was : QString(), now))
        return {};
    if (now.trimmed().isEmpty())
        return {hasKey ? Kind::Remove : Kind::Keep, {}};
    return {hasKey ? Kind::Set : Kind::Add, now};
}
