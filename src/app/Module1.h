#pragma once

#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <array>

// Start-up and the settings found at start-up, fixed for the whole run
// (except rootcnt). Reached everywhere as Module1::name.
class Module1
{
public:
    static QString cr;                 // carriage return, line end of the drag payload
    static QString lf;                 // line feed
    static QString dq;                 // double quote
    static int editor;                 // 0 no diff viewer, 1 BBEdit, 2 TextWrangler
    static QString compcmd;            // the diff tool's path followed by one blank
    static QString appf;               // ~/Library/Application Support/Branwick
    static bool hasplister;            // plister was found at start-up
    static QString plister;            // path of the installed plister, or empty
    static FileRef macrosf;            // ~/Library/TeXShop/Macros
    static QStringList macroslst;      // base names of the installed macro files, in listing order
    static std::array<int, 2> rootcnt; // per browser: last top-level position (count - 1)

    // Download location and expected SHA-256 (hex) of the plister archive; build-time defaults.
    static QString plisterUrl;
    static QString plisterDigest;

    // Runs the start-up sequence; false when the program must end.
    static bool init();
    // Fills macroslst from the macros folder.
    static void GetMacroList();
    // Downloads and installs plister into appf; false after any failure (its message already shown).
    static bool instplister();

    // Puts every global back to its first value (tests start each run afresh).
    static void reset();
};
