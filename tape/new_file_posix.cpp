#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tape/new_file.h"

FILE* CreateNewFile(const std::string& path) {
    // O_EXCL refuses a link too, dangling or not, so nothing is written
    // through one.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int err = errno;
        close(fd);
        unlink(path.c_str());
        errno = err;
    }
    return file;
}
