#pragma once

#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <optional>

// The settings found at start-up, fixed for the whole run.
class AppContext
{
public:
    // Line ends and the quote of the texts Branwick exchanges with TeXShop and outside programs.
    static inline const QString carriageReturn = QStringLiteral("\r");
    static inline const QString lineFeed = QStringLiteral("\n");
    static inline const QString doubleQuote = QStringLiteral("\"");

    static int diffViewer;                   // 0 no diff viewer, 1 BBEdit, 2 TextWrangler
    static QString diffCommand;              // the diff tool's path followed by one blank
    static QString supportFolder;            // ~/Library/Application Support/Branwick
    static bool hasPlister;                  // plister was found at start-up
    static QString plisterPath;              // path of the installed plister, or empty
    static std::optional<bool> plisterBatch; // whether plister runs batches; asked once, at first need
    static FileRef macrosFolder;             // ~/Library/TeXShop/Macros
    static QStringList installedFiles;       // base names of the installed macro files, in listing order

    // Download location and expected SHA-256 (hex) of the plister archive; build-time defaults.
    static QString plisterUrl;
    static QString plisterDigest;

    // Puts every setting back to its first value (tests start each run afresh).
    static void reset();
};
