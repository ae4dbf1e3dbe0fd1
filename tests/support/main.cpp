// Runs every test in a process of its own. The driver's state lasts from power-on to boot, so a
// new process is the honest way to start afresh; it also lets the tests run side by side.

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

namespace {

// Long enough for the slowest test on a busy machine: only a hang gets here.
constexpr unsigned kTimeLimitSeconds = 600;

struct Child {
  std::string name;
  FILE* output;
};

bool MatchesAny(const std::string& name, const std::string& patterns) {
  std::istringstream list{patterns};
  for (std::string pattern; std::getline(list, pattern, ':');) {
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> SelectedTests() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const size_t dash = filter.find('-');
  const std::string wanted = dash == 0 ? "*" : filter.substr(0, dash);
  const std::string unwanted = dash == std::string::npos ? "" : filter.substr(dash + 1);

  std::vector<std::string> names;
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      std::string name = std::string{suite.name()} + "." + suite.GetTestInfo(t)->name();
      if (MatchesAny(name, wanted) && !MatchesAny(name, unwanted)) names.push_back(std::move(name));
    }
  }
  return names;
}

unsigned FromEnvironment(const char* name, unsigned otherwise) {
  const char* text = std::getenv(name);
  return text ? std::atoi(text) : otherwise;
}

int RunHere() {
  alarm(FromEnvironment("TEST_TIME_LIMIT", kTimeLimitSeconds));
  return RUN_ALL_TESTS();
}

pid_t Start(const Child& child) {
  std::fflush(nullptr);
  const pid_t id = fork();
  if (id != 0) return id;
  dup2(fileno(child.output), STDOUT_FILENO);
  dup2(fileno(child.output), STDERR_FILENO);
  GTEST_FLAG_SET(filter, child.name);
  std::exit(RunHere());
}

// Waits for one child, and shows its output if it failed.
bool Finish(std::map<pid_t, Child>& running) {
  int status = 0;
  const Child child = running.extract(wait(&status)).mapped();
  if (status != 0) {
    std::fseek(child.output, 0, SEEK_SET);
    for (int c; (c = std::fgetc(child.output)) != EOF;) std::putchar(c);
    const bool hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    std::printf("%s: %s\n\n", hung ? "TIMED OUT" : "FAILED", child.name.c_str());
  }
  std::fclose(child.output);
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::vector<std::string> names = SelectedTests();
  if (names.size() <= 1 || GTEST_FLAG_GET(list_tests)) return RunHere();

  const unsigned jobs = FromEnvironment("TEST_JOBS", 4);
  std::map<pid_t, Child> running;
  size_t passed = 0;
  for (const std::string& name : names) {
    if (running.size() >= jobs) passed += Finish(running);
    const Child child{name, std::tmpfile()};
    running[Start(child)] = child;
  }
  while (!running.empty()) passed += Finish(running);

  std::printf("%zu passed, %zu failed\n", passed, names.size() - passed);
  return passed == names.size() ? EXIT_SUCCESS : EXIT_FAILURE;
}
