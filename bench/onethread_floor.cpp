// The floor a batch replacement can hope for on one thread: walks a folder,
// reads every regular file once and writes back each one that changes, through
// a temporary file beside it and a rename. No checks, no backup, no sync: what
// is left is the least I/O the job needs, and the command-line benchmark
// (bench/cmdline_bench.sh) times the program against it.
//
//   onethread_floor <folder> <search> <replacement>
//
// Every occurrence of the bytes <search> becomes <replacement>. Prints the
// number of files read and written to standard error.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TCounts {
    long Read = 0;
    long Written = 0;
    long Failed = 0;
};

// Reads the file `fd` whose status is `status` whole into `bytes`.
bool ReadWhole(int fd, const struct stat& status, std::string& bytes)
{
    if (!S_ISREG(status.st_mode))
        return false;
    bytes.resize(static_cast<size_t>(status.st_size) + 1);
    size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        total += static_cast<size_t>(n);
        // A short read at the known size is the end (as the program assumes too).
        if (n == 0 || total == static_cast<size_t>(status.st_size))
            break;
        if (total == bytes.size())
            bytes.resize(bytes.size() * 2);
    }
    bytes.resize(total);
    return true;
}

// The replaced text, or false when nothing is found.
bool ReplaceAll(const std::string& bytes, std::string_view search, std::string_view replacement, std::string& out)
{
    size_t at = bytes.find(search);
    if (at == std::string::npos)
        return false;
    out.clear();
    out.reserve(bytes.size() + bytes.size() / 16);
    size_t from = 0;
    while (at != std::string::npos) {
        out.append(bytes, from, at - from);
        out.append(replacement);
        from = at + search.size();
        at = bytes.find(search, from);
    }
    out.append(bytes, from, std::string::npos);
    return true;
}

bool WriteBack(int folderFd, const char* name, const std::string& bytes, mode_t mode)
{
    const std::string temp = std::string(".") + name + ".floor-tmp";
    const int fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode & 07777);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlinkat(folderFd, temp.c_str(), 0);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || ::renameat(folderFd, temp.c_str(), folderFd, name) != 0) {
        ::unlinkat(folderFd, temp.c_str(), 0);
        return false;
    }
    return true;
}

void WalkFolder(int folderFd, std::string_view search, std::string_view replacement, TCounts& counts)
{
    DIR* folder = ::fdopendir(folderFd);
    if (!folder) {
        ::close(folderFd);
        ++counts.Failed;
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (entry->d_type == DT_DIR)
            folders.emplace_back(entry->d_name);
        else if (entry->d_type == DT_REG)
            files.emplace_back(entry->d_name);
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    const int fd = ::dirfd(folder);
    std::string bytes;
    std::string edited;
    for (const std::string& name : files) {
        const int file = ::openat(fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (file < 0) {
            ++counts.Failed;
            continue;
        }
        struct stat status {};
        const bool read = ::fstat(file, &status) == 0 && ReadWhole(file, status, bytes);
        ::close(file);
        if (!read) {
            ++counts.Failed;
            continue;
        }
        ++counts.Read;
        if (!ReplaceAll(bytes, search, replacement, edited))
            continue;
        if (WriteBack(fd, name.c_str(), edited, status.st_mode))
            ++counts.Written;
        else
            ++counts.Failed;
    }
    for (const std::string& name : folders) {
        const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (sub >= 0)
            WalkFolder(sub, search, replacement, counts);
    }
    ::closedir(folder);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: %s <folder> <search> <replacement>\n", argv[0]);
        return 2;
    }
    const int root = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    TCounts counts;
    WalkFolder(root, argv[2], argv[3], counts);
    std::fprintf(stderr, "%ld read, %ld written, %ld failed\n", counts.Read, counts.Written, counts.Failed);
    return counts.Failed == 0 ? 0 : 1;
}
