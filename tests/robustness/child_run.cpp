#include "tests/robustness/child_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace test {
namespace {

// Far longer than a child takes: only a hang gets here.
constexpr unsigned kChildTimeLimitSeconds = 300;

void WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0) return;
    bytes += written;
    size -= written;
  }
}

template <typename T>
void WriteValue(int fd, const T& value) {
  WriteAll(fd, &value, sizeof value);
}

void WriteResult(int fd, const ChildResult& result) {
  WriteValue(fd, result.number);
  WriteValue(fd, result.variables.size());
  for (const fake::Variable& variable : result.variables) {
    WriteValue(fd, variable.name.size());
    WriteAll(fd, variable.name.data(), variable.name.size() * sizeof(char16_t));
    WriteValue(fd, variable.vendor);
    WriteValue(fd, variable.attributes);
    WriteValue(fd, variable.data.size());
    WriteAll(fd, variable.data.data(), variable.data.size());
  }
}

class Reader {
 public:
  explicit Reader(std::vector<uint8_t> bytes) : bytes_{std::move(bytes)} {}

  bool Read(void* data, size_t size) {
    if (bytes_.size() - at_ < size) return ok_ = false;
    std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  template <typename T>
  T Value() {
    T value{};
    Read(&value, sizeof value);
    return value;
  }
  bool ok() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool ReadResult(std::vector<uint8_t> bytes, ChildResult& result) {
  Reader reader{std::move(bytes)};
  result.number = reader.Value<uint64_t>();
  result.variables.resize(std::min<size_t>(reader.Value<size_t>(), 1 << 16));
  for (fake::Variable& variable : result.variables) {
    variable.name.resize(std::min<size_t>(reader.Value<size_t>(), 1 << 12));
    reader.Read(variable.name.data(), variable.name.size() * sizeof(char16_t));
    variable.vendor = reader.Value<Guid>();
    variable.attributes = reader.Value<uint32_t>();
    variable.data.resize(std::min<size_t>(reader.Value<size_t>(), 1 << 24));
    reader.Read(variable.data.data(), variable.data.size());
  }
  return reader.ok();
}

}  // namespace

testing::AssertionResult RunInChild(const std::function<void(ChildResult&)>& body,
                                    ChildResult& result) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return testing::AssertionFailure() << "no pipe";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return testing::AssertionFailure() << "no fork";
  if (child == 0) {
    close(pipe_ends[0]);
    alarm(kChildTimeLimitSeconds);
    const testing::TestResult& checks =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int checks_before = checks.total_part_count();
    ChildResult handed_back = result;
    body(handed_back);
    bool failed = false;
    for (int i = checks_before; i < checks.total_part_count(); ++i)
      failed |= checks.GetTestPartResult(i).failed();
    if (!failed) WriteResult(pipe_ends[1], handed_back);
    close(pipe_ends[1]);
    std::fflush(nullptr);
    // Exiting the usual way lets the leak checker look at the child too.
    std::exit(failed ? EXIT_FAILURE : EXIT_SUCCESS);
  }
  close(pipe_ends[1]);
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status))
    return testing::AssertionFailure()
           << (WTERMSIG(status) == SIGALRM ? "the child hung" : "the child died of signal ")
           << WTERMSIG(status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return testing::AssertionFailure()
           << "the child failed (exit status " << WEXITSTATUS(status) << "), see its output above";
  if (!ReadResult(std::move(bytes), result))
    return testing::AssertionFailure() << "the child's result is damaged";
  return testing::AssertionSuccess();
}

}  // namespace test
