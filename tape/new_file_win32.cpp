#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "tape/new_file.h"

FILE* CreateNewFile(const std::string& path) {
    // The C library's fopen here knows no "x" mode; _O_EXCL does the same.
    const int fd =
        _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        const int err = errno;
        _close(fd);
        _unlink(path.c_str());
        errno = err;
    }
    return file;
}
