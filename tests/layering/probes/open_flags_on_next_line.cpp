// The system's opening for writing, its flags on the line after the call.
#include <fcntl.h>
#include <unistd.h>

bool ProbeOpenForWriting(const char* path)
{
    const int fd = ::open(path,
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}
