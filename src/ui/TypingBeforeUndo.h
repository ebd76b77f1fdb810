#pragma once

#include <QList>
#include <QString>

class SidePane;

// Undo and Redo show anew the file they change, which empties the fields of each side showing it: typing
// there is asked about first, with the question leaving the row asks.
class TypingBeforeUndo
{
public:
    // True when Undo or Redo may go on to change the file at path: no side of sides showing it holds
    // typing, or the user dropped it (Don't Save). False after Cancel, and after a Save that wrote the
    // file: that save is the newest change now, so the step the command named is no longer the next one.
    static bool mayChange(const QString& path, const QList<SidePane*>& sides);

private:
    // True when pane's fields hold what its shown item holds: typing taken back in the fields is no typing.
    static bool showsItemAsIs(SidePane& pane);
};
