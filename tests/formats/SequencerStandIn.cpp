// Preloaded into a host that will not start without ALSA's MIDI sequencer (Qtractor) on a machine
// without one (no sound hardware, no /dev/snd/seq): answers for the sequencer device as an empty
// one would. The host gets a client with no other clients or ports around it; the events it
// sends are read and dropped, and none ever arrive. Nothing else is touched.

#include <sound/asequencer.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* sequencerDevice = "/dev/snd/seq";
// Which descriptors are the stand-in's: a host may open the sequencer more than once. Each is the
// write end of a pipe, which poll never finds readable.
std::array<std::atomic<bool>, 4096> standIns{};

bool isStandIn(int fd)
{
    return fd >= 0 && static_cast<std::size_t>(fd) < standIns.size() && standIns[fd].load();
}

bool isSequencer(const char* path)
{
    return path != nullptr && std::strcmp(path, sequencerDevice) == 0;
}

int openSequencer()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    if (static_cast<std::size_t>(ends[1]) >= standIns.size())
    {
        close(ends[0]);
        close(ends[1]);
        errno = EMFILE;
        return -1;
    }
    // The events the host sends are read and dropped, so that its writes never block.
    std::thread(
        [reader = ends[0]]
        {
            char events[4096];
            while (read(reader, events, sizeof events) > 0)
            {
            }
        })
        .detach();
    standIns[ends[1]].store(true);
    return ends[1];
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

// ALSA's library opens the device with open, or __open_2 where it is fortified.
extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    if (isSequencer(path))
        return openSequencer();
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return real(path, flags, mode);
}

// The C library's name for it is a reserved identifier: given as the symbol's name instead.
extern "C" int fortifiedOpen(const char* path, int flags) __asm__("__open_2");
extern "C" int fortifiedOpen(const char* path, int flags)
{
    static const auto real = next<int (*)(const char*, int)>("__open_2");
    return isSequencer(path) ? openSequencer() : real(path, flags);
}

// The number may next be a real file's.
extern "C" int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    if (isStandIn(fd))
        standIns[fd].store(false);
    return real(fd);
}

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    static const auto real = next<int (*)(int, unsigned long, void*)>("ioctl");
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (!isStandIn(fd))
        return real(fd, request, argument);
    switch (request)
    {
    case SNDRV_SEQ_IOCTL_PVERSION:
        *static_cast<int*>(argument) = SNDRV_SEQ_VERSION;
        return 0;
    case SNDRV_SEQ_IOCTL_CLIENT_ID:
        *static_cast<int*>(argument) = 128; // the first number the kernel gives a user client
        return 0;
    // No other client, port or subscriber to list.
    case SNDRV_SEQ_IOCTL_QUERY_NEXT_CLIENT:
    case SNDRV_SEQ_IOCTL_QUERY_NEXT_PORT:
    case SNDRV_SEQ_IOCTL_QUERY_SUBS:
        errno = ENOENT;
        return -1;
    // Ports, queues, tempo and names: taken as asked.
    default:
        return 0;
    }
}
