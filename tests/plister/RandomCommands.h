#pragma once

#include "PlistModel.h"

#include <QString>
#include <QStringList>

#include <random>

// Random valid plister commands over two files, each applied to its model as it is made, so that later
// commands address what earlier ones left. Files are named by placeholders {A} and {B} (and {A2}, a
// second name of {A}), replaced by real paths when run.
class RandomCommands
{
public:
    RandomCommands(PlistModel::Value& a, PlistModel::Value& b, std::mt19937& random);
    // One command, its change made to the models.
    QStringList next();

private:
    PlistModel::Value& model(int file) { return file == 0 ? m_a : m_b; }
    QString name(int file);
    QStringList removal(int file);
    QStringList setString(int file);
    QStringList insertDict(int file);
    QStringList insertKey(int file);
    QStringList insertSubmenu(int file);
    QStringList copy(int from, int to);
    int pick(int count);
    // A random item of file in path; false when the file has none.
    bool pickItem(int file, PlistModel::Path& path);

    PlistModel::Value& m_a;
    PlistModel::Value& m_b;
    std::mt19937& m_random;
};
