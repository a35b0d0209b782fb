// Runs a command and prints its peak resident memory, for systems without
// GNU time:  quillstash-bench-maxrss COMMAND [ARGUMENT...]
// The command's own output goes where this program's goes; the peak, in KiB,
// goes to stderr as "maxrss_kib N". The exit status is the command's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quillstash-bench-maxrss COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) < 0) return 2;
  std::fprintf(stderr, "maxrss_kib %ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
