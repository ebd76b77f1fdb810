/*
 * Returns the main window's instructions as one string: three paragraphs, each opening with a
 * bullet, joined by single carriage returns rather than line feeds.
 */
#include "ui/WindowInstructions.h"

QString WindowInstructions::text()
{
    // A lone carriage return parts the paragraphs, so a caller showing the text where only line
    // feeds break lines must convert it first.
    const QString cr(QChar(13));
    return QStringLiteral(
               "\u2022 This program allows you to copy macros (or folders of macros) from one plist file to "
               "another. The left side shows macros installed in ~/Library/TeXShop/Macros, which are "
               "loaded into TeXShop's Macros menu. The right side can be made to show the content of any "
               "other .plist.") +
           cr +
           QStringLiteral(
               "\u2022 You may drag and drop from one side to the other. Dropped items are placed at the "
               "end of the list.") +
           cr +
           QStringLiteral(
               "\u2022 If you install plister, you may edit Name and Content (eg, copy and paste), delete "
               "and rearrange items provided you have write permission for that file. Other editing "
               "requires the TeXShop Macro Editor.");
}
