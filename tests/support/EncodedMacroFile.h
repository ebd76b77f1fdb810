#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>
#include <vector>

// A macro file in one encoding, as Branwick's reader and plister must both read it: its one item's name
// reads as the same text on both sides, or both refuse the file for the same reason. The one table of
// encodings both sides are held to.
struct EncodedMacroFile {
    const char* name;
    QByteArray bytes;
    QString itemName;    // the text the item's name reads as, when the file is read
    const char* refusal; // part of the reason both give for refusing the file; nullptr when it is read

    // Every row of the table: each encoding read, each refused, and faults in the ones read.
    static const std::vector<EncodedMacroFile>& table();
    // The row's name, as a test name.
    static std::string label(const EncodedMacroFile& file) { return file.name; }
};

// text in UTF-16, with or without a byte order mark.
QByteArray utf16(const QString& text, bool bigEndian, bool mark);

// Names a row in gtest's messages.
void PrintTo(const EncodedMacroFile& file, std::ostream* os);
