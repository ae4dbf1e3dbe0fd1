#pragma once

#include <map>

#include "platform/base.h"

namespace fake {

// Makes any call fail, and counts calls. Services go by their member's name ("SetVariable", "Blt");
// those of files and consoles, whose names are too common, have a prefix ("File.Write"). An
// installation can also fail for one protocol alone ("InstallProtocolInterface 8A91B1E1-...").
class Faults {
 public:
  static constexpr size_t kAlways = SIZE_MAX;

  // Lets `skip` more calls through, then fails `count` of them.
  void Fail(std::string_view service, Status status, size_t skip = 0, size_t count = kAlways) {
    Service& entry = Find(service);
    entry = {entry.calls, status, skip, count};
  }

  void Mend(std::string_view service) { Fail(service, Status::Success, 0, 0); }
  size_t Calls(std::string_view service) { return Find(service).calls; }

  Status Call(std::string_view service) {
    Service& entry = Find(service);
    ++entry.calls;
    if (entry.skip > 0) {
      --entry.skip;
    } else if (entry.failures > 0) {
      --entry.failures;
      return entry.status;
    }
    return Status::Success;
  }

 private:
  struct Service {
    size_t calls = 0;
    Status status = Status::Success;
    size_t skip = 0;
    size_t failures = 0;
  };

  Service& Find(std::string_view name) {
    const auto found = services_.find(name);
    return found != services_.end() ? found->second : services_[std::string{name}];
  }

  std::map<std::string, Service, std::less<>> services_;
};

}  // namespace fake
