#include "OutsideReplacer.h"

#include "platform/AtomicFile.h"

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Every writer replaces the file by a new one, so a file of the same identity is the one read.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size;
}

} // namespace

OutsideReplacer::OutsideReplacer(std::string path, int intervalMs)
    : m_path(std::move(path)), m_intervalMs(intervalMs), m_thread([this] {
          while (!m_stopping) {
              if (replaceOnce())
                  ++m_replaced;
              std::this_thread::sleep_for(std::chrono::milliseconds(m_intervalMs));
          }
      })
{
}

OutsideReplacer::~OutsideReplacer()
{
    stop();
}

int OutsideReplacer::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_replaced;
}

bool OutsideReplacer::replaceOnce() const
{
    const std::string copy = m_path + ".outside-copy";
    struct stat read {
    };
    std::string bytes;
    if (::stat(m_path.c_str(), &read) != 0 || !AtomicFile::read(m_path, bytes))
        return false;
    if (!AtomicFile::write(copy, bytes))
        return false;
    struct stat now {
    };
    const AtomicFile::Steps steps = AtomicFile::systemSteps();
    bool replaced = false;
    if (::stat(m_path.c_str(), &now) == 0 && sameFile(read, now) && steps.exchange(copy, m_path) == 0) {
        // What came out is the file read, or a writer's new one, which goes straight back in place.
        struct stat out {
        };
        replaced = ::stat(copy.c_str(), &out) == 0 && out.st_ino == read.st_ino;
        if (!replaced)
            steps.exchange(copy, m_path);
    }
    ::unlink(copy.c_str());
    return replaced;
}
