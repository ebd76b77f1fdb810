#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// One macro file before and after a change: its bytes (or that it did not exist) and its mode, so that
// the change can be taken back exactly, or a user action of several commands can be made all or nothing.
class FileChange
{
public:
    struct Result {
        bool ok = false;
        QString message;    // what to show the user when !ok
        QString rescuePath; // when the file could not be put back: the copy that keeps its earlier bytes
        explicit operator bool() const { return ok; }

        static Result success() { return {true, {}, {}}; }
        static Result failure(const QString& message) { return {false, message, {}}; }
    };

    // One state of the file: whether it exists, and if so its bytes and mode bits.
    struct State {
        bool exists = false;
        QByteArray bytes;
        unsigned int mode = 0;

        // Reads the file at path as it is now; fails when it exists but cannot be read.
        static Result read(const QString& path, State& out);
        // Makes the file at path hold this state, atomically, under the file's lock: written whole, or
        // removed when !exists. Refuses bytes that are not a valid macro plist, a file the user may not
        // write, and, given current, a file no longer in that state, leaving the file as it was.
        Result writeTo(const QString& path, const State* current = nullptr) const;
        // Puts this state, read from path before a change, back as writeTo does, even when its bytes are not
        // a valid macro plist: they are what the file held, so putting them back never leaves it worse.
        Result putBackTo(const QString& path) const;
        bool operator==(const State& other) const { return exists == other.exists && bytes == other.bytes; }
        bool operator!=(const State& other) const { return !(*this == other); }

    private:
        enum class Checked { MacroPlist, No };
        Result write(const QString& path, Checked checked, const State* current) const;
    };

    // One command of a user action: runs it and says whether it succeeded.
    using Step = std::function<Result()>;

    // Records the file at path as it is before the change.
    Result begin(const QString& path);
    // Records the file as the change left it.
    Result finish();
    // Puts the file back as begin() found it, byte for byte, even when those bytes fail the macro plist
    // check (a file already broken comes back as it was); when that fails, keeps the earlier bytes in a
    // rescue copy beside the file or, when its folder refuses it, in spareFolder (the temporary folder), and
    // names it in the result.
    Result restore(const QString& spareFolder) const;
    // Runs steps one after another on the file at path; at the first failure puts the file back as it
    // was (restore, with spareFolder) and reports the step's failure and how the file was restored. The
    // after state is not read: call finish() when it is wanted.
    Result runAll(const QString& path, const std::vector<Step>& steps, const QString& spareFolder);

    const QString& path() const { return m_path; }
    const State& before() const { return m_before; }
    const State& after() const { return m_after; }
    // True once finish() has recorded the after state.
    bool finished() const { return m_finished; }
    // True when the finished change left the file different from before.
    bool changed() const { return m_finished && m_before != m_after; }

private:
    // Writes the before bytes to a new file beside the target, else in spareFolder.
    QString writeRescueCopy(const QString& spareFolder, QString* why) const;

    QString m_path;
    State m_before;
    State m_after;
    bool m_finished = false;
};
