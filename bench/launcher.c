/* Start-up benchmark launcher (Linux, x86-64):
     launcher [--at-exit] RUNS WARMUP PROGRAM...
   Runs the programs in alternation, WARMUP rounds unrecorded and then RUNS
   rounds, each with standard output to /dev/null, and prints one line per
   recorded run: "ROUND PROGRAM_INDEX CPU_NS WALL_NS MAXRSS_KB FAULTS", CPU time
   being user plus system time from the kernel's accounting of the child.

   With --at-exit, it traces each program instead and prints
   "ROUND PROGRAM_INDEX RSS_KB": the memory the program's page tables map when
   it exits (the Rss of /proc/PID/smaps_rollup, read at ptrace's exit stop).
   That is the program's own, from execve on; the kernel's peak RSS counts
   pages from before execve too, and on kernels that keep RSS in per-CPU
   counters reads it approximately.

   The kernel's peak RSS of a child includes the pages it had before exec, which
   are its parent's. A launcher built on the C library would carry some 500 KiB
   of its own into every figure, as much as the smallest program measured. So
   this one uses no library at all: a few pages of code and stack, system calls
   made directly. */
#include <asm/unistd.h>
#include <fcntl.h>
#include <linux/ptrace.h>
#include <linux/resource.h>
#include <linux/time.h>

typedef unsigned long size_t;

static long sys(long n, long a, long b, long c, long d) {
  register long r10 __asm__("r10") = d;
  long result;
  __asm__ volatile("syscall" : "=a"(result) : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10) : "rcx", "r11", "memory");
  return result;
}

static long long now_ns(void) {
  struct timespec t;
  sys(__NR_clock_gettime, CLOCK_MONOTONIC, (long)&t, 0, 0);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long long parse(const char* text) {
  long long value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
  return value;
}

static char* append_number(char* out, long long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) *out++ = digits[--n];
  *out++ = ' ';
  return out;
}

/* The Rss line of /proc/PID/smaps_rollup, in KiB; -1 if it cannot be read. */
static long long rss_at_exit(long pid) {
  char path[48] = "/proc/";
  char* end = append_number(path + 6, pid) - 1; /* over the number's trailing space */
  for (const char* rest = "/smaps_rollup"; *rest != '\0';) *end++ = *rest++;
  *end = '\0';
  const long fd = sys(__NR_openat, AT_FDCWD, (long)path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  char text[4096];
  long got = 0;
  for (long n;
       got < (long)sizeof text - 1 && (n = sys(__NR_read, fd, (long)(text + got), (long)sizeof text - 1 - got, 0)) > 0;)
    got += n;
  sys(__NR_close, fd, 0, 0, 0);
  text[got < 0 ? 0 : got] = '\0';
  for (const char* line = text; *line != '\0';) {
    if (line[0] == 'R' && line[1] == 's' && line[2] == 's' && line[3] == ':') {
      line += 4;
      while (*line == ' ') ++line;
      return parse(line);
    }
    while (*line != '\0' && *line++ != '\n') {
    }
  }
  return -1;
}

/* Follows the traced child `pid` from its exec stop to its end: at its exit
   stop, reads what its page tables map. Returns that in KiB, or -1 when the
   child did not end with status 0 or the figure could not be read. */
static long long follow_to_exit(long pid) {
  long long rss = -1;
  int status = 0;
  if (sys(__NR_wait4, pid, (long)&status, 0, 0) != pid || (status & 0xff) != 0x7f) return -1; /* the exec stop */
  sys(__NR_ptrace, PTRACE_SETOPTIONS, pid, 0, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  sys(__NR_ptrace, PTRACE_CONT, pid, 0, 0);
  for (;;) {
    if (sys(__NR_wait4, pid, (long)&status, 0, 0) != pid) return -1;
    if ((status & 0x7f) == 0) return ((status >> 8) & 0xff) == 0 ? rss : -1; /* exited */
    if ((status & 0xff) != 0x7f) return -1;                                  /* killed */
    const int signal = (status >> 8) & 0xff;
    if (status >> 16 == PTRACE_EVENT_EXIT) rss = rss_at_exit(pid);
    sys(__NR_ptrace, PTRACE_CONT, pid, 0, signal == 5 /* SIGTRAP */ ? 0 : signal);
  }
}

static int same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

/* Prints one recorded run's line: its numbers, separated by spaces. */
static int print_line(const long long* numbers, int count) {
  char line[160];
  char* end = line;
  for (int k = 0; k < count; ++k) end = append_number(end, numbers[k]);
  end[-1] = '\n';
  return sys(__NR_write, 1, (long)line, end - line, 0) < 0 ? -1 : 0;
}

static void say(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  sys(__NR_write, 2, (long)text, (long)n, 0);
}

__attribute__((used)) int launch(long* stack);
int launch(long* stack) {
  int argc = (int)stack[0];
  char** argv = (char**)(stack + 1);
  char** envp = argv + argc + 1;
  const int at_exit = argc > 1 && same(argv[1], "--at-exit");
  argc -= at_exit;
  argv += at_exit;
  if (argc < 4) {
    say("usage: launcher [--at-exit] RUNS WARMUP PROGRAM...\n");
    return 2;
  }
  const long long runs = parse(argv[1]);
  const long long warmup = parse(argv[2]);
  const long devnull = sys(__NR_openat, AT_FDCWD, (long)"/dev/null", O_WRONLY | O_CLOEXEC, 0);
  if (devnull < 0) return 1;
  for (long long round = -warmup; round < runs; ++round) {
    for (int k = 3; k < argc; ++k) {
      char* child_argv[] = {argv[k], 0};
      const long long start = now_ns();
      const long pid = sys(__NR_fork, 0, 0, 0, 0);
      if (pid < 0) return 1;
      if (pid == 0) {
        if (at_exit) sys(__NR_ptrace, PTRACE_TRACEME, 0, 0, 0);
        sys(__NR_dup2, devnull, 1, 0, 0);
        sys(__NR_execve, (long)argv[k], (long)child_argv, (long)envp, 0);
        sys(__NR_exit, 127, 0, 0, 0);
      }
      if (at_exit) {
        const long long rss = follow_to_exit(pid);
        if (rss < 0) {
          say("launcher: a traced program failed, or its page tables could not be read: ");
          say(argv[k]);
          say("\n");
          return 1;
        }
        if (round < 0) continue;
        const long long numbers[] = {round, k - 3, rss};
        if (print_line(numbers, 3) < 0) return 1;
        continue;
      }
      int status = 0;
      struct rusage usage;
      if (sys(__NR_wait4, pid, (long)&status, 0, (long)&usage) != pid) return 1;
      const long long wall = now_ns() - start;
      if (status != 0) { /* exited with a status other than 0, or killed */
        say("launcher: a program failed: ");
        say(argv[k]);
        say("\n");
        return 1;
      }
      if (round < 0) continue;
      const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
      const long long numbers[] = {round, k - 3, cpu, wall, usage.ru_maxrss, usage.ru_minflt + usage.ru_majflt};
      if (print_line(numbers, 6) < 0) return 1;
    }
  }
  return 0;
}

void _start(void);
__asm__(
    ".globl _start\n"
    "_start:\n"
    "  xor %rbp, %rbp\n"
    "  mov %rsp, %rdi\n"
    "  and $-16, %rsp\n"
    "  call launch\n"
    "  mov %eax, %edi\n"
    "  mov $60, %eax\n" /* exit */
    "  syscall\n");
