/*
 * Replaces read() for the whole test program and fails reads of one armed file past a byte limit.
 * The constructor stores the file's canonical path and limit in shared globals and then sets the
 * flag. Each read() compares the descriptor's /proc target with that path and its offset with the
 * limit. The destructor clears the flag.
 */
#include "support/FailingReads.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);

ReadFn realRead()
{
    static const ReadFn fn = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
    return fn;
}

// The armed file (its canonical path) and its limit; empty when none is armed.
std::string armedPath;
qint64 armedBytes = 0;
std::atomic<bool> armed{false};
std::atomic<int> failures{0};

bool isArmedFile(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // readlink does not terminate its text, so only its n bytes are compared; a failed lookup
    // counts as another file.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    return std::string(target, size_t(n)) == armedPath;
}

}  // namespace

// Every read() of the test program comes here first.
extern "C" ssize_t read(int fd, void* buf, size_t count)
{
    if (armed.load() && isArmedFile(fd)) {
        const off_t at = lseek(fd, 0, SEEK_CUR);
        if (at >= 0 && at >= armedBytes) {
            failures.fetch_add(1);
            errno = EIO;
            return -1;
        }
        // Trims a read that would cross the limit. At offset 30 with a limit of 40, a 100-byte
        // read asks for 10 bytes, and the next read, at 40, fails.
        if (at >= 0 && qint64(count) > armedBytes - at)
            count = size_t(armedBytes - at);
    }
    return realRead()(fd, buf, count);
}

FailingReads::FailingReads(const QString& path, qint64 bytes)
{
    realRead();
    armedPath = QFileInfo(path).canonicalFilePath().toStdString();
    armedBytes = bytes;
    failures = 0;
    armed = true;
}

FailingReads::~FailingReads()
{
    armed = false;
}

int FailingReads::failed() const
{
    return failures.load();
}
