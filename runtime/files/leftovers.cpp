#include "runtime/files/leftovers.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {

namespace {

constexpr QStringView kMiddle = u".pyrax-";
constexpr qsizetype kRandomChars = 8;
constexpr qsizetype kSystemChars = 12;
// Heads are cut to this many characters, so that a temporary name stays
// within every file system's name limit.
constexpr qsizetype kHeadChars = 60;

QStringView EndingOf(TRunFileKind kind)
{
    return kind == TRunFileKind::rfkArchive ? u".zip.tmp" : u".tmp";
}

// One character of a name's random part, from [a-z0-9].
char RandomChar()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Each thread draws from a generator of its own, seeded once from the
    // system's: the shared one takes a lock on every draw, and the workers
    // that stage files all at once would queue for it.
    thread_local QRandomGenerator random = [] {
        std::array<quint32, 8> seed{};
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        return QRandomGenerator(seed.data(), seed.data() + seed.size());
    }();
    return kChars[random.bounded(36)];
}

// The start of a process in clock ticks since boot (field 22 of
// /proc/<pid>/stat); nothing when the process does not exist or has ended
// (a zombie has ended), or when /proc cannot tell.
struct TProcessProbe {
    bool Running = false;
    bool Known = false; // false: /proc could not tell whether it runs
    std::uint64_t Start = 0;
};

TProcessProbe ProbeProcess(const char* statPath)
{
    TProcessProbe probe;
    const int fd = ::open(statPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        probe.Known = errno == ENOENT || errno == ESRCH;
        return probe;
    }
    char buffer[1024];
    ssize_t size = 0;
    do
        size = ::read(fd, buffer, sizeof buffer - 1);
    while (size < 0 && errno == EINTR);
    ::close(fd);
    if (size <= 0)
        return probe;
    buffer[size] = 0;
    // The command name (field 2) may hold spaces and parentheses: the fields
    // that follow start after its last ')'.
    const char* cursor = std::strrchr(buffer, ')');
    if (!cursor)
        return probe;
    ++cursor;
    for (int field = 3; field <= 22; ++field) {
        while (*cursor == ' ')
            ++cursor;
        if (!*cursor)
            return probe;
        if (field == 3 && (*cursor == 'Z' || *cursor == 'X')) {
            probe.Known = true;
            return probe;
        }
        if (field == 22) {
            char* end = nullptr;
            probe.Start = std::strtoull(cursor, &end, 10);
            if (end == cursor)
                return probe;
            probe.Known = true;
            probe.Running = true;
            return probe;
        }
        while (*cursor && *cursor != ' ')
            ++cursor;
    }
    return probe;
}

// What a temporary name tells of the run that made it.
struct TRunOwner {
    QString System; // boot and process-namespace marker (12 hex digits); empty: no owner
    qint64 Pid = 0;
    std::uint64_t Start = 0;
};

// This system's marker: one boot of one machine, seen from one process
// namespace (a process id means something only there). Empty when it cannot
// be read; names then carry no owner and are never removed.
const QString& ThisSystemMarker()
{
    static const QString marker = [] {
        QFile bootFile(u"/proc/sys/kernel/random/boot_id"_s);
        if (!bootFile.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray boot = bootFile.readAll().trimmed();
        char ns[256];
        const ssize_t nsSize = ::readlink("/proc/self/ns/pid", ns, sizeof ns);
        if (boot.isEmpty() || nsSize <= 0)
            return QString();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(boot);
        hash.addData(QByteArrayView("/", 1));
        hash.addData(QByteArrayView(ns, nsSize));
        return QString::fromLatin1(hash.result().toHex().left(kSystemChars));
    }();
    return marker;
}

const QString& ThisOwnerPart()
{
    static const QString part = [] {
        if (ThisSystemMarker().isEmpty())
            return QString();
        const TProcessProbe self = ProbeProcess("/proc/self/stat");
        if (!self.Running)
            return QString();
        return ThisSystemMarker() + u'-' + QString::number(::getpid()) + u'-' + QString::number(self.Start);
    }();
    return part;
}

// ThisOwnerPart() in bytes (it is ASCII).
const QByteArray& ThisOwnerPartEncoded()
{
    static const QByteArray part = ThisOwnerPart().toLatin1();
    return part;
}

// How many bytes of the UTF-8 `head` hold at most its first kHeadChars
// characters (UTF-16 units, as a QString counts them), never one cut in two.
qsizetype HeadBytes(QByteArrayView head)
{
    qsizetype bytes = 0;
    qsizetype units = 0;
    while (bytes < head.size()) {
        const auto lead = static_cast<unsigned char>(head[bytes]);
        const qsizetype length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const qsizetype charUnits = length == 4 ? 2 : 1; // beyond the BMP: a surrogate pair
        if (units + charUnits > kHeadChars || bytes + length > head.size())
            break;
        bytes += length;
        units += charUnits;
    }
    return bytes;
}

bool IsRandomChar(QChar ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}

bool IsDigitsOnly(QStringView text)
{
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

bool IsHexOnly(QStringView text)
{
    for (const QChar ch : text)
        if (!((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f')))
            return false;
    return true;
}

// Parses a temporary name of `kind`. Names without an owner
// (".<head>.pyrax-<random><ending>") give an empty owner.
std::optional<TRunOwner> ParseRunFileName(QStringView name, TRunFileKind kind)
{
    const QStringView ending = EndingOf(kind);
    if (name.size() < 2 + kMiddle.size() + kRandomChars + ending.size() || !name.startsWith(u'.')
        || !name.endsWith(ending))
        return std::nullopt;
    QStringView rest = name.sliced(1).chopped(ending.size()); // "<head>.pyrax-[owner-]<random>"
    for (const QChar ch : rest.last(kRandomChars))
        if (!IsRandomChar(ch))
            return std::nullopt;
    rest.chop(kRandomChars);
    if (rest.endsWith(kMiddle))
        return rest.size() > kMiddle.size() ? std::optional<TRunOwner>(TRunOwner{}) : std::nullopt;
    // "<head>.pyrax-<system>-<pid>-<start>-"
    if (!rest.endsWith(u'-'))
        return std::nullopt;
    rest.chop(1);
    const qsizetype startDash = rest.lastIndexOf(u'-');
    if (startDash < 0)
        return std::nullopt;
    const QStringView start = rest.sliced(startDash + 1);
    rest.truncate(startDash);
    const qsizetype pidDash = rest.lastIndexOf(u'-');
    if (pidDash < 0)
        return std::nullopt;
    const QStringView pid = rest.sliced(pidDash + 1);
    rest.truncate(pidDash);
    if (!IsDigitsOnly(start) || !IsDigitsOnly(pid) || rest.size() < kSystemChars)
        return std::nullopt;
    const QStringView system = rest.last(kSystemChars);
    rest.chop(kSystemChars);
    if (!IsHexOnly(system) || !rest.endsWith(kMiddle) || rest.size() <= kMiddle.size())
        return std::nullopt;
    TRunOwner owner;
    owner.System = system.toString();
    owner.Pid = pid.toLongLong();
    owner.Start = start.toULongLong();
    return owner;
}

// The folders swept in this process, per kind of temporary file.
struct TSweptFolders {
    // Every worker asks for each file it stages; almost every answer is
    // "swept already", which readers find side by side.
    std::shared_mutex Mutex;
    QSet<QByteArray> Folders;
};

TSweptFolders& SweptFolders()
{
    static TSweptFolders swept;
    return swept;
}

// The key of `folder` for `kind`: one path form, however it was written.
QByteArray SweepKey(QByteArrayView folder, TRunFileKind kind)
{
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    QByteArray key;
    key.reserve(folder.size() + 1);
    key.append(kind == TRunFileKind::rfkArchive ? 'a' : 's');
    key.append(folder);
    return key;
}

// True the first time `folder` is claimed for `kind` in this process.
bool ClaimSweep(QByteArrayView folder, TRunFileKind kind)
{
    QByteArray key = SweepKey(folder, kind);
    TSweptFolders& swept = SweptFolders();
    {
        const std::shared_lock lock(swept.Mutex);
        if (swept.Folders.contains(key))
            return false;
    }
    const std::lock_guard lock(swept.Mutex);
    if (swept.Folders.contains(key))
        return false;
    swept.Folders.insert(std::move(key));
    return true;
}

// Lists `folder` and removes the dead runs' files of `kind` in it.
int SweepFolder(const QByteArray& folder, TRunFileKind kind)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
            continue;
        if (RemoveDeadRunFile(::dirfd(dir), entry->d_name, kind))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

int SweepOnce(QStringView folder, TRunFileKind kind)
{
    // The files of one folder mostly come one after another: a thread that
    // asked for this folder last time asks no one again.
    thread_local QString lastAsked[2];
    QString& last = lastAsked[kind == TRunFileKind::rfkArchive ? 1 : 0];
    if (folder.isEmpty() || folder == last)
        return 0;
    last = folder.toString();
    const QByteArray encoded = QFile::encodeName(last);
    return ClaimSweep(encoded, kind) ? SweepFolder(encoded, kind) : 0;
}

} // namespace

QByteArray NewRunFileNameEncoded(QByteArrayView head, TRunFileKind kind)
{
    // Built in place: every staged file gets one.
    const QByteArray& owner = ThisOwnerPartEncoded();
    const QByteArrayView middle = ".pyrax-";
    const QByteArrayView ending = kind == TRunFileKind::rfkArchive ? ".zip.tmp" : ".tmp";
    const QByteArrayView cut = head.first(HeadBytes(head));
    QByteArray name;
    name.reserve(1 + cut.size() + middle.size() + owner.size() + 1 + kRandomChars + ending.size());
    name.append('.').append(cut).append(middle);
    if (!owner.isEmpty())
        name.append(owner).append('-');
    for (qsizetype i = 0; i < kRandomChars; ++i)
        name.append(RandomChar());
    return name.append(ending);
}

QString NewRunFileName(QStringView head, TRunFileKind kind)
{
    return QString::fromUtf8(NewRunFileNameEncoded(head.toUtf8(), kind));
}

bool IsRunFileName(QStringView name, TRunFileKind kind)
{
    return ParseRunFileName(name, kind).has_value();
}

bool IsStagingFileName(QStringView name)
{
    return IsRunFileName(name, TRunFileKind::rfkStaged);
}

bool RemoveDeadRunFile(int folderFd, const char* name, TRunFileKind kind)
{
    if (name[0] != '.')
        return false;
    const std::optional<TRunOwner> owner = ParseRunFileName(QFile::decodeName(name), kind);
    // Only a name this system gave can be judged: the process id of another
    // machine, boot or namespace says nothing here.
    if (!owner || owner->System.isEmpty() || owner->System != ThisSystemMarker() || owner->Pid <= 0)
        return false;
    if (owner->Pid == ::getpid())
        return false;
    const QByteArray statPath = "/proc/" + QByteArray::number(owner->Pid) + "/stat";
    const TProcessProbe probe = ProbeProcess(statPath.constData());
    // Alive, or unknown: keep. A process with this id but another start is a
    // later one that reused the id: the owner is gone.
    if (!probe.Known || (probe.Running && probe.Start == owner->Start))
        return false;
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return ::unlinkat(folderFd, name, 0) == 0;
}

bool RemoveStagingLeftover(int folderFd, const char* name)
{
    return RemoveDeadRunFile(folderFd, name, TRunFileKind::rfkStaged);
}

QString StagingOwnerOfThisProcess()
{
    return ThisOwnerPart();
}

int SweepStagedLeftoversOnce(QStringView folder)
{
    return SweepOnce(folder, TRunFileKind::rfkStaged);
}

void NoteLeftoversSwept(QByteArrayView folder)
{
    (void)ClaimSweep(folder, TRunFileKind::rfkStaged);
}

int SweepUnfinishedArchivesOnce(QStringView folder)
{
    return SweepOnce(folder, TRunFileKind::rfkArchive);
}

} // namespace pyrax
