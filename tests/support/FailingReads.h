#pragma once
// A file that cannot be read to its end, for tests of what a reader keeps of
// it: while one of these lives, reading `path` through the operating system
// fails (EIO) once `bytes` bytes of it have been read, as a disk or a network
// folder does that fails part way. Other files read as ever.
//
//   FailingReads failing(listPath, 40);
//   LoadAccountSetList(app, list);   // the entries in the first 40 bytes stay
//
// It stands in for the C library's read() in the test program, so it sees every
// reader of the file (Qt's files included); one at a time.

#include <QString>

class FailingReads {
public:
    FailingReads(const QString& path, qint64 bytes);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    // How many reads it made fail so far.
    int failed() const;
};
