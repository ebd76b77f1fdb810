#pragma once

#include "platform/DiffViewer.h"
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

    static DiffViewer diffViewer;            // the program Compare runs; invalid when none was found
    static QString supportFolder;            // ~/Library/Application Support/Branwick
    static bool hasPlister;                  // plister was found at start-up
    static QString plisterPath;              // path of the installed plister, or empty
    static std::optional<bool> plisterBatch; // whether plister runs batches; asked once, at first need
    // The feature words of plister's --version line ("batch", "if-sha256", "end"); asked once, at first need.
    static std::optional<QStringList> plisterFeatures;
    static FileRef macrosFolder;       // ~/Library/TeXShop/Macros
    static QStringList installedFiles; // base names of the installed macro files, in listing order

    // Download location and expected SHA-256 (hex) of the plister archive: the archive inside
    // Branwick.app when there is one, else the build-time defaults.
    static QString plisterUrl;
    static QString plisterDigest;

    // Puts every setting back to its first value (tests start each run afresh).
    static void reset();
};
