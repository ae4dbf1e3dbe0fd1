// Random keys, clicks and drags through the whole of setup, from a seed that a failure shows.
//
//   MONKEY_SEED=<seed> MONKEY_EVENTS=<count> TEST_TIME_LIMIT=<seconds> \
//     build/host/tests/robustness_tests --gtest_filter='Monkey.*'
//
// Without MONKEY_SEED the seed is fixed, so that the suite gives the same run every time;
// MONKEY_SEED=random draws a new one, which the run prints.
//
// No key or item is left out. Whatever ends setup (F10, a save and reset, Continue, a boot, a reset
// without saving) ends a phase: the next phase powers on again with what NVRAM kept, and the events
// go on. No event may crash, hang or upset a sanitizer, and a phase may change only the variables
// that setup writes. Each event has a generator of its own, seeded from the seed and its number, so
// the same seed and count give the same run.

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <random>

#include "engine/forms/model.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "tests/machine/machine.h"
#include "tests/robustness/child_run.h"
#include "toolkit/core/desktop.h"

namespace {

// About a minute of the test's time under the sanitizers.
constexpr uint64_t kDefaultEvents = 1500;
constexpr uint64_t kDefaultSeed = 20261229;
// Far longer than any event takes: only a hang gets here.
constexpr unsigned kEventTimeLimitSeconds = 60;
constexpr size_t kEventsShownOnFailure = 30;
// Of the count of saves, which a hook keeps after each save.
constexpr Guid kSaveCountGuid{"81C76078-BFDE-4368-9790-570914C01A65"};

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 0) : otherwise;
}

uint64_t SeedFromEnvironment() {
  const char* text = std::getenv("MONKEY_SEED");
  if (text && std::string_view{text} == "random")
    return std::random_device{}() | uint64_t{std::random_device{}()} << 32;
  return FromEnvironment("MONKEY_SEED", kDefaultSeed);
}

template <typename... Arguments>
std::string Text(StringView format, const Arguments&... arguments) {
  return fake::ToUtf8(Format(format, arguments...));
}

bool IsOptionName(StringView name, StringView prefix) {
  return name.size() == prefix.size() + 4 && name.starts_with(prefix) &&
         std::ranges::all_of(name.substr(prefix.size()),
                             [](char16_t c) { return c < 0x80 && std::isxdigit(c); });
}

struct VariableName {
  String name;
  Guid vendor;
};

// What setup writes: the variables of the forms and the engine's own, the boot and driver options
// and their orders, the language, the front end's favourites, change log and front-page layout, the
// legacy device order, the count of saves, and what the internet update keeps across the reset that
// turns the network stack on.
bool SetupWrites(const fake::Variable& variable, const std::vector<VariableName>& form_variables) {
  const StringView name = variable.name;
  const Guid& vendor = variable.vendor;
  if (std::ranges::any_of(form_variables, [&](const VariableName& form) {
        return form.name == name && form.vendor == vendor;
      }))
    return true;
  if (vendor == efi::kGlobalVariableGuid)
    return name == u"BootOrder" || name == u"DriverOrder" || name == u"PlatformLang" ||
           IsOptionName(name, u"Boot") || IsOptionName(name, u"Driver");
  if (vendor == kFrontEndVariableGuid)
    return name == u"MyFav" || name == u"CheckFavDelAll" || name == u"BiosEventLog";
  if (vendor == kFrontPageLayoutGuid) return name == u"FPLayoutOrder";
  if (vendor == kLegacyDevOrderGuid) return name == u"LegacyDevOrder";
  if (vendor == kBootManagerGuid) return name == u"DisabledDevs";
  if (vendor == kLumoUpdateGuid) return name == u"EnterLumoUpdate";
  if (vendor == kNetworkStackVariableGuid) return name == u"NetworkStackVar";
  return vendor == kSaveCountGuid && name == u"SetUpdateCountVar";
}

const fake::Variable* FindVariable(const std::vector<fake::Variable>& variables,
                                   const fake::Variable& wanted) {
  const auto found = std::ranges::find_if(variables, [&](const fake::Variable& variable) {
    return variable.name == wanted.name && variable.vendor == wanted.vendor;
  });
  return found != variables.end() ? &*found : nullptr;
}

class Monkey : public Machine {
 protected:
  size_t FailedChecks() const {
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    size_t failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i)
      failed += result.GetTestPartResult(i).failed();
    return failed;
  }

  bool SetupEnded() const {
    return WasReset() || !booted.empty() || !firmware.clock.TaskRunning() ||
           !toolkit::IsDesktopOpen();
  }

  gfx::IntPoint RandomPoint(std::mt19937_64& random) const {
    return {static_cast<int>(random() % firmware.display.Width()),
            static_cast<int>(random() % firmware.display.Height())};
  }

  // A shown text more often than not: that is where something happens.
  gfx::IntPoint RandomTarget(std::mt19937_64& random, std::string& described) const {
    const auto texts = ReadScreenTexts();
    if (texts.empty() || random() % 4 == 0) {
      const gfx::IntPoint point = RandomPoint(random);
      described += Text(u"(%d, %d)", point.x, point.y);
      return point;
    }
    const ScreenText& text = texts[random() % texts.size()];
    described += "\"" + fake::ToUtf8(text.text) + "\"";
    return text.middle;
  }

  // Does one event, and says what it was.
  std::string RandomEvent(std::mt19937_64& random) {
    static constexpr Key kKeys[] = {Key::Up,       Key::Down, Key::Left, Key::Right,  Key::PageUp,
                                    Key::PageDown, Key::Home, Key::End,  Key::Escape, Key::F1,
                                    Key::F2,       Key::F3,   Key::F5,   Key::F6,     Key::F7,
                                    Key::F8,       Key::F9,   Key::F10,  Key::F11,    Key::F12};
    static constexpr char16_t kCharacters[] = u"\r\r\r\t\b+- 0123456789abcdefxyz";
    static constexpr uint32_t kShiftStates[] = {0, 0, 0, 0, kShift, kControl};
    std::string described;
    const uint32_t shift = kShiftStates[random() % std::size(kShiftStates)];
    switch (random() % 20) {
      case 0 ... 4: {
        const Key key = kKeys[random() % std::size(kKeys)];
        Press(key, shift);
        return Text(u"key %x shift %x", static_cast<int>(key), shift);
      }
      case 5 ... 7: {
        const char16_t character = kCharacters[random() % (std::size(kCharacters) - 1)];
        Press(character, shift);
        return Text(u"character %x shift %x", static_cast<int>(character), shift);
      }
      case 8 ... 13: {
        described = "click ";
        Click(RandomTarget(random, described));
        return described;
      }
      case 14: {
        described = "right click ";
        RightClick(RandomTarget(random, described));
        return described;
      }
      case 15: {
        described = "double click ";
        DoubleClick(RandomTarget(random, described));
        return described;
      }
      case 16 ... 17: {
        described = "drag ";
        const gfx::IntPoint from = RandomTarget(random, described);
        described += " to ";
        Drag(from, RandomTarget(random, described));
        Settle();
        return described;
      }
      default: {
        const int steps = static_cast<int>(random() % 7) - 3;
        MoveTo(RandomPoint(random));
        Wheel(steps);
        return Text(u"wheel %d", steps);
      }
    }
  }

  // One power-on, from event `carry.number` on; hands back what NVRAM kept and where it stopped.
  void RunPhase(uint64_t seed, uint64_t events, test::ChildResult& carry) {
    if (carry.number > 0) {
      std::erase_if(firmware.runtime.variables, [](const fake::Variable& variable) {
        return variable.attributes & efi::kVariableNonVolatile;
      });
      std::ranges::copy(carry.variables, std::back_inserter(firmware.runtime.variables));
    }
    BootToSetup();
    ASSERT_TRUE(toolkit::IsDesktopOpen());
    const std::vector<fake::Variable> before = firmware.runtime.NonVolatile();
    std::vector<VariableName> form_variables;
    for (const engine::VariableRecord& record : engine::Forms().variables)
      form_variables.push_back({record.name, record.guid});

    std::deque<std::string> recent;
    const size_t failed_before = FailedChecks();
    uint64_t event = carry.number;
    while (event < events) {
      // Each event has a generator of its own, so that a phase can start anywhere.
      std::mt19937_64 random{seed ^ (event * 0x9E3779B97F4A7C15u)};
      alarm(kEventTimeLimitSeconds);
      recent.push_back(std::to_string(event) + ": " + RandomEvent(random));
      if (recent.size() > kEventsShownOnFailure) recent.pop_front();
      ++event;
      if (SetupEnded()) break;
      if (!firmware.keyboard.Idle()) ADD_FAILURE() << "Setup stopped reading keys.";
      if (FailedChecks() > failed_before) break;
    }
    if (FailedChecks() > failed_before) {
      std::string shown;
      for (const std::string& line : recent) shown += line + "\n";
      ADD_FAILURE() << "After these events:\n" << shown << firmware.console.Dump();
    }

    const std::vector<fake::Variable> after = firmware.runtime.NonVolatile();
    for (const auto& [from, to] : {std::pair{&before, &after}, {&after, &before}}) {
      for (const fake::Variable& variable : *from) {
        const fake::Variable* other = FindVariable(*to, variable);
        if (other && *other == variable) continue;
        EXPECT_TRUE(SetupWrites(variable, form_variables))
            << fake::ToUtf8(variable.name) << " " << Text(u"%g", variable.vendor)
            << (other             ? " changed"
                : from == &before ? " went"
                                  : " came")
            << " in events " << carry.number << " to " << event;
      }
    }
    carry.variables = after;
    carry.number = event;
  }
};

TEST_F(Monkey, RandomInputBreaksNothingAndChangesOnlyWhatSetupWrites) {
  const uint64_t seed = SeedFromEnvironment();
  const uint64_t events = FromEnvironment("MONKEY_EVENTS", kDefaultEvents);
  SCOPED_TRACE("MONKEY_SEED=" + std::to_string(seed) + " MONKEY_EVENTS=" + std::to_string(events));
  test::ChildResult carry;
  size_t phases = 0;
  while (carry.number < events) {
    const uint64_t start = carry.number;
    ASSERT_TRUE(
        test::RunInChild([&](test::ChildResult& result) { RunPhase(seed, events, result); }, carry))
        << "in the phase that began at event " << start;
    ASSERT_GT(carry.number, start);
    ++phases;
    std::printf("Power-on %zu: events %llu to %llu\n", phases,
                static_cast<unsigned long long>(start),
                static_cast<unsigned long long>(carry.number));
  }
  std::printf("Seed %llu: %llu events in %zu power-ons\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(events), phases);
}

}  // namespace
