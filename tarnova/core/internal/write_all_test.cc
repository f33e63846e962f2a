#include "tarnova/core/internal/write_all.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace tarnova::core::internal {
namespace {

std::atomic<int> alarms{0};

TEST(WriteAll, CompletesWritesThatSignalsInterrupt) {
  // A periodic signal without SA_RESTART lands while write blocks on a full
  // pipe, so write returns early (short count or EINTR) again and again. It
  // lands on the writing thread only: this one, the reader, blocks it (and
  // under qemu-i386 a thread that took a signal could not join another).
  struct sigaction action = {};
  action.sa_handler = [](int) { alarms.fetch_add(1); };
  struct sigaction previous = {};
  ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
  sigset_t alarm_only;
  ::sigemptyset(&alarm_only);
  ::sigaddset(&alarm_only, SIGALRM);
  sigset_t previous_mask;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &alarm_only, &previous_mask), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);

  std::string payload(8 << 20, '\0');
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7 + i / 4096);
  int error = -1;
  std::thread writer([&] {
    ::pthread_sigmask(SIG_UNBLOCK, &alarm_only, nullptr);
    error = write_all(fds[1], payload);
    ::close(fds[1]);
  });
  const itimerval every_200us{{0, 200}, {0, 200}};
  const int timer_set = ::setitimer(ITIMER_REAL, &every_200us, nullptr);

  std::string received;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) != 0) {
    if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
    if (received.size() % (256 << 10) < sizeof buffer) ::usleep(1000);  // fall behind now and then
  }
  writer.join();
  const itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::close(fds[0]);
  // An alarm that came after the writer ended is pending here: it goes to the
  // handler before the previous disposition is back.
  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);

  EXPECT_EQ(timer_set, 0);
  EXPECT_EQ(error, 0);
  EXPECT_GT(alarms.load(), 0);
  EXPECT_TRUE(received == payload) << "received " << received.size() << " of " << payload.size() << " bytes";
}

TEST(WriteAll, ReturnsTheErrorOfAFailedWrite) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  auto* previous = std::signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(write_all(fds[1], "line\n"), EPIPE);
  std::signal(SIGPIPE, previous);
  ::close(fds[1]);
  EXPECT_EQ(write_all(-1, "line\n"), EBADF);
}

TEST(WriteAll, WritingNothingSucceedsWithoutTouchingTheDescriptor) { EXPECT_EQ(write_all(-1, ""), 0); }

}  // namespace
}  // namespace tarnova::core::internal
