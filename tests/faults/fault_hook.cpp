// A file-system fault hook for tests: a shared library that sits in front of the C library's open, write,
// fsync, close and rename and makes them fail the way a full disk, a failing disk or a read-only folder
// does. Only files whose path contains the armed text are touched; everything else passes straight on.
//
// Armed from the environment (for a whole process started with LD_PRELOAD):
//   SY_FAULT=write:ENOSPC[:BYTES]   write fails (after BYTES bytes of that file went through: a short write)
//   SY_FAULT=fsync:EIO | open:EROFS | close:EIO | rename:EACCES
//   SY_FAULT_PATH=text              only paths containing this text (default: every path)
// or in-process, when a test links the library, through sy_fault_arm() / sy_fault_clear().
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Replaces the C library's file calls with versions that consult one global armed fault, then
// either return -1 with the chosen errno or forward to the real function. The open calls see a
// path, so they decide whether a descriptor is affected and record it in g_tracked. write, fsync
// and close see only a number and rely on that table, while rename tests its destination path
// directly. A fault must therefore be armed before the file is opened if it is to hit later calls
// on that descriptor.
enum Op { kNone, kOpen, kWrite, kFsync, kClose, kRename };

struct Armed {
    std::atomic<int> op{kNone};
    std::atomic<int> err{0};
    // Bytes let through on each tracked descriptor before write starts to fail; the other
    // operations ignore it.
    std::atomic<long> after{0};
    char path[512] = {0};
    std::atomic<long> hits{0};
};
Armed g_armed;

// Descriptors from this number up are not tracked: their open can still fail, but their write,
// fsync and close pass straight on.
constexpr int kMaxFd = 4096;
std::atomic<long> g_tracked[kMaxFd];  // bytes written so far +1 for fds opened on an armed path; 0: untracked

int op_from(const char* s) {
    if (!std::strcmp(s, "open")) return kOpen;
    if (!std::strcmp(s, "write")) return kWrite;
    if (!std::strcmp(s, "fsync")) return kFsync;
    if (!std::strcmp(s, "close")) return kClose;
    if (!std::strcmp(s, "rename")) return kRename;
    return kNone;
}

int errno_from(const char* s) {
    if (!std::strcmp(s, "ENOSPC")) return ENOSPC;
    if (!std::strcmp(s, "EIO")) return EIO;
    if (!std::strcmp(s, "EROFS")) return EROFS;
    if (!std::strcmp(s, "EACCES")) return EACCES;
    if (!std::strcmp(s, "EDQUOT")) return EDQUOT;
    if (!std::strcmp(s, "EPERM")) return EPERM;
    // Any other text is read as a decimal number, so a word that is not listed above becomes 0.
    return std::atoi(s);
}

bool matches(const char* path) {
    if (g_armed.op.load() == kNone || !path) return false;
    // An empty path text matches every path; otherwise it may appear anywhere in the path, folder
    // names included.
    return g_armed.path[0] == 0 || std::strstr(path, g_armed.path) != nullptr;
}

template <class F>
F real(const char* name) {
    // RTLD_NEXT searches the libraries after this one. An ordinary lookup could find the
    // replacement defined here and recurse without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void arm_from_env() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* setting = std::getenv("SY_FAULT");
    if (!setting || !*setting) return;
    // strtok writes into its input, so it works on a copy and leaves the environment string
    // intact. "write:ENOSPC:100" splits into the operation, the error and a limit of 100; without
    // an error part nothing is armed.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s", setting);
    char* op = std::strtok(buf, ":");
    char* er = std::strtok(nullptr, ":");
    char* after = std::strtok(nullptr, ":");
    if (!op || !er) return;
    const char* path = std::getenv("SY_FAULT_PATH");
    std::snprintf(g_armed.path, sizeof g_armed.path, "%s", path ? path : "");
    g_armed.err = errno_from(er);
    g_armed.after = after ? std::atol(after) : 0;
    // Set last, because the hooks ignore the other settings while op is kNone.
    g_armed.op = op_from(op);
}

// The constructor runs when the library is loaded, so with LD_PRELOAD the fault is armed before
// the program's main(). It must stay below g_armed, which it fills in.
struct EnvArm {
    EnvArm() { arm_from_env(); }
} g_env_arm;

// Counts a hit only when it delivers a failure, so a shortened write that still succeeds is not in
// sy_fault_hits().
bool fail_now(int op, int& err) {
    if (g_armed.op.load() != op) return false;
    err = g_armed.err.load();
    ++g_armed.hits;
    return true;
}

int open_common(int (*open_fn)(int, const char*, int, ...), int dirfd, const char* path, int flags, mode_t mode) {
    // Files opened only for reading are never affected, even when their path matches.
    const bool writes = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
    const bool armed = writes && matches(path);
    int err = 0;
    if (armed && fail_now(kOpen, err)) {
        errno = err;
        return -1;
    }
    const int fd = open_fn(dirfd, path, flags, mode);
    // Written on every successful open, also for unaffected files, because descriptor numbers are
    // reused and an old entry must not carry over. The count starts afresh with each open, even of
    // the same file.
    if (fd >= 0 && fd < kMaxFd) g_tracked[fd] = armed ? 1 : 0;
    return fd;
}

using OpenAt = int (*)(int, const char*, int, ...);

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void sy_fault_arm(const char* op, int err, const char* path_part, long after_bytes) {
    std::snprintf(g_armed.path, sizeof g_armed.path, "%s", path_part ? path_part : "");
    g_armed.err = err;
    g_armed.after = after_bytes;
    g_armed.hits = 0;
    g_armed.op = op_from(op);
}

// Only switches the fault off. The hit count stays readable until the next arming, and descriptors
// already tracked stay so until closed, so a later fault can hit them whatever its path text.
__attribute__((visibility("default"))) void sy_fault_clear() { g_armed.op = kNone; }

__attribute__((visibility("default"))) long sy_fault_hits() { return g_armed.hits.load(); }

__attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    static OpenAt fn = real<OpenAt>("openat");
    return open_common(fn, AT_FDCWD, path, flags, mode);
}

__attribute__((visibility("default"))) int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    static OpenAt fn = real<OpenAt>("openat");
    return open_common(fn, AT_FDCWD, path, flags, mode);
}

__attribute__((visibility("default"))) int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    static OpenAt fn = real<OpenAt>("openat");
    return open_common(fn, dirfd, path, flags, mode);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* buf, size_t n) {
    static auto fn = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd >= 0 && fd < kMaxFd && g_tracked[fd].load() > 0 && g_armed.op.load() == kWrite) {
        // With a limit of 100 and 80 bytes written, the entry is 81, so done is 80 and allow is
        // 20. A write of 50 then passes 20 bytes and returns 20; the next one finds allow at 0 and
        // fails.
        const long done = g_tracked[fd].load() - 1;
        const long allow = g_armed.after.load() - done;
        if (allow <= 0) {
            int err = 0;
            fail_now(kWrite, err);
            errno = err;
            return -1;
        }
        const size_t part = static_cast<size_t>(allow) < n ? static_cast<size_t>(allow) : n;
        const ssize_t w = fn(fd, buf, part);
        // Adds what the real call wrote, which may be less than was asked for.
        if (w > 0) g_tracked[fd] += w;
        return w;
    }
    return fn(fd, buf, n);
}

__attribute__((visibility("default"))) int fsync(int fd) {
    static auto fn = real<int (*)(int)>("fsync");
    int err = 0;
    // The real fsync is skipped when the fault fires, but bytes already written stay in the file.
    if (fd >= 0 && fd < kMaxFd && g_tracked[fd].load() > 0 && fail_now(kFsync, err)) {
        errno = err;
        return -1;
    }
    return fn(fd);
}

__attribute__((visibility("default"))) int close(int fd) {
    static auto fn = real<int (*)(int)>("close");
    // The entry is cleared before the real close: afterwards another thread could be given the
    // same number, and a late clear would wipe its new entry.
    const bool tracked = fd >= 0 && fd < kMaxFd && g_tracked[fd].exchange(0) > 0;
    const int r = fn(fd);
    int err = 0;
    // The descriptor is really closed before the failure is reported, so nothing leaks and the
    // caller must not close it again.
    if (r == 0 && tracked && fail_now(kClose, err)) {
        errno = err;
        return -1;
    }
    return r;
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    static auto fn = real<int (*)(const char*, const char*)>("rename");
    int err = 0;
    // Only the destination is compared, so arm with the final name, not the temporary one. On
    // failure no file is moved and the source stays in place.
    if (matches(to) && fail_now(kRename, err)) {
        errno = err;
        return -1;
    }
    return fn(from, to);
}

}  // extern "C"
