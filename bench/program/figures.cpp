/*
 * Drives whole programs through sessions and gathers start-up time, key latency, byte counts and
 * idle cost. The start-up and key measurements first learn each expected screen by waiting for
 * quiet, then repeat the same keys and wait for exactly those snapshots, so a timing ends on a
 * known picture and not on a silence. Programs take turns inside the loops, and results come back
 * in the order the programs were passed in. A screen that does not appear in time throws, which
 * drops the samples gathered so far.
 */
#include "bench/program/figures.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "bench/program/process.h"
#include "bench/program/stats.h"

namespace bench {
namespace {

// Quiet that marks a screen as finished while learning it.
constexpr double kLearnQuiet = 0.08;
// Quiet after a timed key, so that what the program writes after the screen
// is complete still counts for that key.
constexpr double kTrailQuiet = 0.03;
constexpr double kTimeout = 5;

double Sum(const std::vector<std::size_t>& v) {
  return static_cast<double>(std::accumulate(v.begin(), v.end(), std::size_t{0}));
}

}  // namespace

std::vector<Step> Repeat(const Step& step, int times) { return std::vector<Step>(static_cast<std::size_t>(times), step); }

// Non-empty text wins over the key: Typed() sets the key to Down only to fill the field.
void Take(Session& session, const Step& step) {
  if (step.text.empty()) session.Press(step.key);
  else session.Send(step.text);
}

double Samples::MedianMs() const { return MedianOf(seconds) * 1000; }

double Samples::BytesPerSample() const { return bytes.empty() ? 0 : Sum(bytes) / static_cast<double>(bytes.size()); }

// A ratio of totals, not a mean of ratios: 30 and 10 bytes over floors of 10 and 20 give 40 / 30 =
// 1.33. A zero floor gives 0 instead of a division by zero.
double Samples::PerFloor() const { return Sum(floor) > 0 ? Sum(bytes) / Sum(floor) : 0; }

std::vector<Samples> StartUp(const std::vector<Start>& programs, int runs) {
  // For each program one screen more than it has keys: screen k is what key k is pressed on, and
  // the last one ends the timing.
  std::vector<std::vector<Snapshot>> screens(programs.size());
  for (std::size_t p = 0; p < programs.size(); ++p) {
    Session learn(programs[p].options);
    learn.Settle(0.5, 10);
    screens[p].push_back(learn.Screen());
    for (const Step& key : programs[p].keys) {
      Take(learn, key);
      learn.Settle(0.5, 10);
      screens[p].push_back(learn.Screen());
    }
  }
  std::vector<Samples> samples(programs.size());
  for (int i = 0; i < runs; ++i) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const e2e::Options& options = programs[p].options;
      // The clock starts before the session is constructed, so launching the program is part of
      // the time.
      const auto start = Clock::now();
      Session s(options);
      for (std::size_t k = 0; k < screens[p].size(); ++k) {
        if (!s.WaitFor(screens[p][k], kTimeout))
          throw std::runtime_error(options.executable + " did not show its first screens again:\n" + Text(s.Screen()));
        if (k < programs[p].keys.size()) Take(s, programs[p].keys[k]);
      }
      samples[p].seconds.push_back(Since(start));
      if (samples[p].example.empty()) samples[p].example = s.OutputFrom(0);
      samples[p].bytes.push_back(s.Model().BytesFed());
      // A model that was fed nothing stands for the blank terminal, at the size the program ran
      // in.
      samples[p].floor.push_back(ChangedCellBytes(ScreenModel(options.rows, options.columns).Take(), screens[p].back()));
    }
  }
  return samples;
}

namespace {

// Returns the screen after each step, so targets[i] belongs to cycle[i].
std::vector<Snapshot> Learn(Session& session, const std::vector<Step>& cycle) {
  session.Settle(kLearnQuiet);
  const Snapshot start = session.Screen();
  std::vector<Snapshot> targets;
  for (const Step& step : cycle) {
    Take(session, step);
    session.Settle(kLearnQuiet);
    targets.push_back(session.Screen());
  }
  // Later cycles reuse these targets, so the last step must restore the starting screen. An empty
  // cycle is refused as well.
  if (targets.empty() || !(targets.back() == start))
    throw std::runtime_error("the keys do not lead back to the first screen:\n" + Text(session.Screen()));
  return targets;
}

void TimeStep(Session& session, const Step& step, const Snapshot& target, Samples& samples) {
  const Snapshot before = session.Screen();
  const std::size_t mark = session.Model().BytesFed();
  const auto sent = Clock::now();
  Take(session, step);
  if (!session.WaitFor(target, kTimeout))
    throw std::runtime_error("a key did not lead to its screen:\n" + Text(session.Screen()));
  const double latency = Since(sent);
  // The latency is already taken; this wait only lets trailing output count towards this key and
  // not the next one.
  session.Settle(kTrailQuiet);
  if (!(session.Screen() == target))
    throw std::runtime_error("the screen went on changing after it was complete:\n" + Text(session.Screen()));
  // Untimed steps are still checked against their screen, because the following step starts from
  // it.
  if (!step.timed) return;
  if (samples.example.empty()) samples.example = session.OutputFrom(mark);
  samples.seconds.push_back(latency);
  samples.bytes.push_back(session.Model().BytesFed() - mark);
  samples.floor.push_back(ChangedCellBytes(before, target));
}

}  // namespace

// With cycles of two and three steps the order is A0 B0 A1 B1 B2: a shorter cycle sits out the
// rest of the round.
std::vector<Samples> KeyLatency(const std::vector<KeyRun>& runs, int cycles) {
  std::vector<std::vector<Snapshot>> targets;
  std::size_t longest = 0;
  for (const KeyRun& run : runs) {
    targets.push_back(Learn(*run.session, run.cycle));
    longest = std::max(longest, run.cycle.size());
  }
  std::vector<Samples> samples(runs.size());
  for (int c = 0; c < cycles; ++c)
    for (std::size_t i = 0; i < longest; ++i)
      for (std::size_t k = 0; k < runs.size(); ++k)
        if (i < runs[k].cycle.size()) TimeStep(*runs[k].session, runs[k].cycle[i], targets[k][i], samples[k]);
  return samples;
}

std::vector<Idle> IdleCost(const std::vector<Session*>& sessions, double seconds) {
  for (Session* s : sessions) s->Settle(0.2);
  std::vector<long long> cpu;
  std::vector<long> sleeps;
  for (Session* s : sessions) {
    cpu.push_back(CpuNanoseconds(s->Pid()));
    sleeps.push_back(Sleeps(s->Pid()));
  }
  const auto start = Clock::now();
  while (Since(start) < seconds)
    for (Session* s : sessions) s->Pump(0.05);  // keeps the output drained so no program blocks on it
  // The loop stops only after a full round over the sessions and can overrun `seconds`, so rates
  // use the measured time.
  const double wall = Since(start);
  std::vector<Idle> idle;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const pid_t pid = sessions[i]->Pid();
    const long long now = CpuNanoseconds(pid);
    idle.push_back({cpu[i] < 0 || now < 0 ? -1 : now - cpu[i], wall,
                    static_cast<double>(Sleeps(pid) - sleeps[i]) / wall});
  }
  return idle;
}

}  // namespace bench
