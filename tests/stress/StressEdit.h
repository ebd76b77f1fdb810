#pragma once

#include "StressTree.h"

#include <QString>

#include <random>

// What a stress worker needs to make one edit of its own items: the file as it read it, its number, the
// token that marks the names and contents this edit writes, and its random source.
struct StressEditInput {
    QString path;
    const StressTree& tree;
    QString prefix;  // "w3-": the start of every name the worker owns
    QString token;   // "[w3-t17]": unique to this attempt
    QString newName; // the name a created item gets: the prefix, a new item number and the token
    std::mt19937& random;

    // A random number in [0, bound).
    int pick(int bound) const { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
};

// One edit as its worker saw it end: made, refused because the file was no longer the one read, failed
// otherwise (with the tool's or Branwick's message), or not tried (nothing fit); and the items the file
// holds after it when it was made.
struct StressEdit {
    enum class Outcome { Done, Refused, Failed, Skipped };
    QString kind; // "save", "create", "delete", "move", "rename", "content", "insert"
    Outcome outcome = Outcome::Skipped;
    QString message;
    StressTree expected;
};
